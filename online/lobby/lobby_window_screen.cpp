/*
 * Builds the lobby window and drives it while it is open. Create_Lobby_Panel resets the window's
 * state and builds the board, during which Lobby_Panel_Init fills the lists and picks the lower
 * view. From then on Lobby_Input_Callback takes in waiting messages, refreshes the lists, watches
 * the connection and routes input. To end the window it stores a result in the root control, which
 * Exit_Lobby_Panel later acts on.
 */
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "control/text/text_tables.h"
#include "engine/base/engine_clock.h"
#include "online/chat/lobby_inbox.h"
#include "online/client/lobby_client.h"
#include "online/lists/lobby_lists.h"
#include "online/lobby/lobby_window.h"
#include "online/lobbylists/lobby_create_panes.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/ui_hooks.h"

// The engine time of the last list refresh. While taken is 0 the stamp is not valid, and the input
// callback sets it before using it.
LobbyRefreshState Lobby_Refresh;

namespace {

// Texts of the information pane's counters.
constexpr i32 LOBBY_TEXT_WINS = 4322;
constexpr i32 LOBBY_TEXT_LOSSES = 4323;
constexpr i32 LOBBY_TEXT_DRAWS = 4324;
constexpr i32 LOBBY_TEXT_GAMES = 4336;
constexpr i32 LOBBY_TEXT_POINTS = 4335;
constexpr i32 LOBBY_TEXT_RANK = 4350;
constexpr i32 LOBBY_INFO_MARGIN = 4;
// Also the size of the buffer for a counter line, which therefore holds at most 256 characters.
constexpr i32 LOBBY_INFO_WRAP_SIZE = 257;

// Hot keys: any key; Down and Up; V with the left or the right Ctrl.
constexpr i16 LOBBY_KEY_ANY = 0;
constexpr i16 LOBBY_MASK_EVERY = 255;
constexpr i16 LOBBY_KEY_DOWN = 208;
constexpr i16 LOBBY_KEY_UP = 200;
constexpr i16 LOBBY_MASK_NONE = 0;
constexpr i16 LOBBY_KEY_V = 47;
constexpr i16 LOBBY_MASK_LEFT_CTRL = 8;
constexpr i16 LOBBY_MASK_RIGHT_CTRL = 4;

// Command codes the input callback knows apart from the routed ones.
constexpr i32 LOBBY_CMD_IGNORED = 10;

// The labels of a form's texts and buttons, in their order.
void Lobby_Label_Form(ControlDesc* form, i32 count, std::initializer_list<i32> texts) {
    // Labels are given by position, so adding or moving a text control in a form shifts the labels
    // after it. The loop stops when either the controls or the texts run out.
    auto text = texts.begin();
    for (i32 i = 0; i < count && text != texts.end(); ++i) {
        ControlDesc& d = form[i];
        // A skipped control uses up no text: in a form of label, edit, label, the second text goes
        // to the third control.
        if (d.picType != PT_TEXT || d.type == CT_EDIT) continue;
        d.label = GetErrorMsg(*text++);
    }
}

void Lobby_Info_Line(Control* pane, const char* text) {
    List_AddWrappedText(pane, text, MenuFont, Lobby_Window_Text_Colours, nullptr, nullptr,
                        LOBBY_INFO_MARGIN, LOBBY_INFO_WRAP_SIZE);
}

void Lobby_Info_Counter(Control* pane, i32 label, i32 value) {
    char line[LOBBY_INFO_WRAP_SIZE];
    std::snprintf(line, sizeof line, "%s: %d", GetErrorMsg(label), value);
    Lobby_Info_Line(pane, line);
}

// The player's own standing in the information pane, when the service
// tells it.
void Lobby_Show_Own_Record(Control* board) {
    // localRanking is read only after the request has succeeded; otherwise the pane stays without
    // these lines.
    if (!Online_SendRequest2(RankingKind, LoginUserId)) return;
    Control* pane = FindCtrl(board, ID_LOBBY_INFO_PANE);
    if (pane == nullptr || pane->type != CT_CONTAINER) return;
    const RankingRecord& r = Online_Records.localRanking;
    Lobby_Info_Line(pane, LoginUserId);
    Lobby_Info_Counter(pane, LOBBY_TEXT_WINS, r.wins);
    Lobby_Info_Counter(pane, LOBBY_TEXT_LOSSES, r.losses);
    Lobby_Info_Counter(pane, LOBBY_TEXT_DRAWS, r.draws);
    Lobby_Info_Counter(pane, LOBBY_TEXT_GAMES, r.games);
    Lobby_Info_Counter(pane, LOBBY_TEXT_POINTS, r.points);
    Lobby_Info_Counter(pane, LOBBY_TEXT_RANK, r.rank);
    // One redraw covers all the lines added above.
    pane->Invalidate();
}

// A control the board does not have is passed over.
void Lobby_Hide(Control* board, u16 id) {
    if (Control* c = FindCtrl(board, id)) {
        c->shown = 0;
        c->Invalidate();
    }
}

// Any control of the board will do, since the result belongs to its root. It is stored before the
// state changes, so a closed board already carries its reason.
void Lobby_Close_Board(Control* board, i32 result) {
    Control* root = board->GetRoot();
    root->result = result;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

void Lobby_Take_Stamp() {
    Lobby_Refresh.seconds = EngineClock.stamp.seconds;
    Lobby_Refresh.frame = EngineClock.stamp.frame;
    Lobby_Refresh.taken = 1;
}

// The lists once a second of the engine clock: the users, the current
// tab's list (the games only while no creation form covers them) and the
// channel title.
void Lobby_Refresh_Lists(Control* board) {
    // The elapsed frames must exceed the frame rate: at 30 frames a second, 30 elapsed frames
    // still return and 31 refresh.
    if (Timer_Frames_Since(Lobby_Refresh.seconds, Lobby_Refresh.frame) <=
        static_cast<i32>(Get_Frame_Rate()))
        return;
    // Taken before the fills, so the time they need counts towards the next interval.
    Lobby_Take_Stamp();
    Fill_User_List(board, 0);
    switch (CurrentLobbyTab) {
        case LOBBY_TAB_GAMES:
            if (!Lobby_View.createFormShown) Fill_Game_Room_List(board, 0);
            break;
        case LOBBY_TAB_CHANNELS:
            Fill_Channel_List(board, 0);
            break;
        case LOBBY_TAB_GUILDS:
            Fill_Guild_List(board, 0);
            break;
        default:
            break;
    }
    Update_Channel_Title(board, 0);
}

void Lobby_Show_Lower_View(Control* view, u8 shown) {
    if (view == nullptr) return;
    view->shown = shown;
    view->Invalidate();
}

}  // namespace

// Each list follows the order of the text controls in its pane, because Lobby_Label_Form matches
// them by position.
void Lobby_Set_Form_Labels() {
    Lobby_Label_Form(Create_Game_Pane_Desc, CREATE_GAME_PANE_COUNT, {4507, 4622, 28203});
    Lobby_Label_Form(Create_Guild_Pane_Desc, CREATE_GUILD_PANE_COUNT, {4302, 4622, 4621, 28204});
    Lobby_Label_Form(Create_Channel_Pane_Desc, CREATE_CHANNEL_PANE_COUNT, {4500, 4622, 28205});
}

i32 Lobby_Panel_Init(const ControlDesc*, Control* board) {
    Fill_User_List(board, 1);
    switch (CurrentLobbyTab) {
        case LOBBY_TAB_CHANNELS:
            Fill_Channel_List(board, 1);
            break;
        case LOBBY_TAB_GUILDS:
            Fill_Guild_List(board, 1);
            break;
        default:
            // An unknown tab value falls back to the games list.
            Fill_Game_Room_List(board, 1);
            break;
    }
    Control* edit = FindCtrl(board, ID_LOBBY_CHAT_EDIT);
    Control* box = FindCtrl(board, ID_LOBBY_CHAT_BOX);
    // The edit is linked only to a box that really is a container.
    if (edit && box && box->type == CT_CONTAINER) edit->link = box;
    Lobby_View.paneControls[0] = FindCtrl(board, ID_LOBBY_CHAT_AREA);
    Lobby_View.paneControls[1] = FindCtrl(board, ID_LOBBY_RANKING_VIEW);
    // activePane is an index into paneControls. It has to agree with the views shown below: 0, the
    // chat area, is visible and 1, the ranking view, is hidden.
    Lobby_View.activePane = 0;
    Lobby_Show_Lower_View(Lobby_View.paneControls[1], 0);
    Lobby_Show_Lower_View(Lobby_View.paneControls[0], 1);
    return 1;
}

Control* Create_Lobby_Panel(i32) {
    // A new window does not inherit the whisper target of the previous one.
    WhisperTarget = -1;
    Lobby_View.activePane = 0;
    Lobby_Set_Form_Labels();
    const ControlDesc* board = LobbyWindow_Declare();
    Lobby_Set_Open(1);
    // Reset before Init_Menu_Board, because the init callback runs the list fills in there and
    // later resets would wipe what they store.
    Lobby_View.createFormShown = 0;
    Lobby_View.shownMaster[0] = 0;
    Lobby_View.selectedMember[0] = 0;
    Lobby_View.guildDisband = 0;
    Lobby_Refresh.taken = 0;
    Control* root = Init_Menu_Board(board, Lobby_Panel_Init, Lobby_Input_Callback);
    if (root == nullptr) {
        // Without a board there is nowhere for chat lines to go, so the open mark is taken back.
        Lobby_Set_Open(0);
        return nullptr;
    }
    Lobby_Show_Own_Record(root);
    Lobby_Hide(root, ID_LOBBY_GUILD_LEAVE);
    Lobby_Hide(root, ID_LOBBY_GUILD_INFO);
    Lobby_Hide(root, ID_LOBBY_GUILD_EXPEL);
    Update_Channel_Title(root, 1);
    Panel_SetHotKey(ID_LOBBY_ANY_KEY, LOBBY_KEY_ANY, LOBBY_MASK_EVERY);
    // The second call adds another key to the same control, so Down and Up both arrive as
    // ID_LOBBY_LIST_KEYS; the paste key is set up likewise for both Ctrl keys.
    Panel_SetHotKey(ID_LOBBY_LIST_KEYS, LOBBY_KEY_DOWN, LOBBY_MASK_NONE);
    Panel_SetHotKey2(ID_LOBBY_LIST_KEYS, LOBBY_KEY_UP, LOBBY_MASK_NONE);
    Panel_SetHotKey(ID_LOBBY_PASTE_KEY, LOBBY_KEY_V, LOBBY_MASK_LEFT_CTRL);
    Panel_SetHotKey2(ID_LOBBY_PASTE_KEY, LOBBY_KEY_V, LOBBY_MASK_RIGHT_CTRL);
    return root;
}

i32 Lobby_Input_Callback() {
    // Without this, the first refresh of a new window would be timed from the stamp of the last
    // one.
    if (!Lobby_Refresh.taken) Lobby_Take_Stamp();
    InputEvent e;
    // The event is taken from the queue before the board and the connection are checked, so it is
    // dropped if either is missing. Without the hook there is no input at all, but the lists still
    // refresh.
    const i32 have = Ui_Hooks.popInput && Ui_Hooks.popInput(&e);
    Timer_Tick();
    Control* board = Main_Board();
    if (board == nullptr) return 0;
    Lobby_Inbox_Take();
    Lobby_Refresh_Lists(board);
    if (!Lobby_IsConnected()) {
        // An open sub panel delays the closing. The check repeats on each call, so the board
        // closes once the sub panel is gone.
        if (Sub_Panel() == nullptr) Lobby_Close_Board(board, LOBBY_CONNECTION_LOST);
        return 0;
    }
    if (!have) return 0;
    if (e.kind == IK_MOUSE_MOVE && Ui_Hooks.clearPendingMoves) Ui_Hooks.clearPendingMoves();
    if (Route_Menu_Pointer_Or_Key(e)) return 1;
    switch (e.kind) {
        case IK_CLOSE:
            // Gives the same result as the leave button, so the service is shut down too. While a
            // sub panel is open the close event is swallowed.
            if (Sub_Panel() == nullptr) Lobby_Close_Board(board, ID_LOBBY_LEAVE);
            return 1;
        case LOBBY_CMD_IGNORED:
            return 1;
        default:
            // Typed letters also come as command codes: while a text entry
            // is open they are its typing, never a click of the control
            // registered to that slot (the leave button, say).
            if (Find_Active_Edit(board) == nullptr) Send_Ctrl_Click(e.kind);
            return 1;
    }
}

// The array reference makes the compiler reject a buffer of any other size.
i32 Get_Current_Channel_Name(char (&name)[LOBBY_NAME_FIELD]) {
    return Lobby_GetChannelName(Lobby_GetState(), name);
}
