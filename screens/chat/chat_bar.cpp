/*
 * Opens a one-line entry field over the battle and passes the typed line on once the panel is
 * closed. ChatBar_Init presses the field and makes it the target of message macros; Enter reaches
 * ChatBar_OnEnter, which only closes the board. Flush_Chat_Bar_Panel then undoes the macro setup
 * and commits SharedEntryText, the buffer that Create_Chat_Bar_Panel emptied. ChatBar_Commit shows
 * the line and either runs it as a command or sends it by the chat mode.
 */
#include "screens/chat/chat_bar.h"

#include "control/message/message_lines.h"
#include "control/orders/map_clicks.h"
#include "engine/display/display_state.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "screens/chat/typed_commands.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/options/option_records.h"
#include "screens/rows/player_rows.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr i32 CHAT_BAR_WIDTH = 444;
constexpr i32 CHAT_BAR_HEIGHT = 22;
constexpr i32 CHAT_BAR_TRANSLUCENT = 1;
constexpr i32 CHAT_FIELD_X = 9;
constexpr i32 CHAT_FIELD_Y = 4;
constexpr i32 CHAT_FIELD_WIDTH = 430;
constexpr i32 CHAT_FIELD_HEIGHT = 16;

// Both places lie 5 pixels left of centre for the 444 wide bar: (640 - 444) / 2 is 98, and (800 -
// 444) / 2 is 178.
constexpr ChatBarPlace SMALL_SCREEN_PLACE = {93, 255};
constexpr ChatBarPlace LARGE_SCREEN_PLACE = {173, 355};
// The screen modes of 640 by 480 and of 800 by 600.
constexpr VideoMode SMALL_MODES[] = {2, 8};
constexpr VideoMode LARGE_MODES[] = {5, 11};
constexpr i32 LARGE_SCREEN_WIDTH = 800;

template <std::size_t N>
bool In(const VideoMode (&modes)[N], VideoMode m) {
    for (VideoMode v : modes)
        if (v == m) return true;
    return false;
}

// The colours of the standard frame's translucent background.
const u32* Panel_Background() {
    ControlDesc frame[FRAME_CHILD_COUNT];
    Standard_Frame(frame, 0, 0, CHAT_BAR_WIDTH, CHAT_BAR_HEIGHT);
    // The array ends with this call and only the pointer leaves it, so the colours must be stored
    // outside the descriptors.
    return frame[0].colours;
}

void Send_To_Allies(const char* text, i32 from) {
    if (!DiplomacyRows_Fill()) return;
    for (i32 i = 0; i < DiplomacyRows_Count(); ++i) {
        const PlayerRow* row = DiplomacyRows_Get(i);
        // Each flagged row gets its own send; a row with id -1 has no player to send to.
        if (row && row->playerId != -1 && row->flag) ChatBar_Send(text, from, row->playerId);
    }
    // The rows were filled just for this send and are emptied again. When the fill fails, the
    // function returns before reaching this.
    DiplomacyRows_Clear();
}

void Send_By_Chat_Mode(const char* text) {
    const i32 from = Net_Session.localPlayerId;
    switch (Get_Chat_Mode()) {
        case CHAT_TO_ALL:
            ChatBar_Send(text, from, 0);
            break;
        case CHAT_TO_ALLIES:
            Send_To_Allies(text, from);
            break;
        case CHAT_TO_SELECTED:
            // An entry of -1 is an unused place and is skipped.
            for (i32 to : Chat_Recipients)
                if (to != -1) ChatBar_Send(text, from, to);
            break;
        default:
            break;
    }
}

}  // namespace

ChatSendFn ChatBar_Send = NetSendChat;

ChatBarPlace Chat_Bar_Position() {
    if (In(SMALL_MODES, Current_Mode)) return SMALL_SCREEN_PLACE;
    if (In(LARGE_MODES, Current_Mode)) return LARGE_SCREEN_PLACE;
    // For a mode in neither list the width decides: 1024 takes the large place, 720 the small one.
    return Screen_Width < LARGE_SCREEN_WIDTH ? SMALL_SCREEN_PLACE : LARGE_SCREEN_PLACE;
}

Control* Create_Chat_Bar_Panel(i32) {
    const ChatBarPlace place = Chat_Bar_Position();
    SetMouseShape(CURSOR_ARROW);
    // Cleared at opening so that text from an earlier entry is not committed when nothing is
    // typed.
    SharedEntryText[0] = 0;
    MessageMacroEnabled = 1;
    // The descriptors are locals that point at one another, so Init_Menu_Board must be finished
    // with them when it returns.
    ControlDesc field = Plain_Desc(ID_CHAT_FIELD, CT_EDIT, PT_TEXT, CHAT_FIELD_X, CHAT_FIELD_Y,
                                   CHAT_FIELD_WIDTH, CHAT_FIELD_HEIGHT);
    field.loaded = &MenuFont;
    field.colours = Panel_Text_Block();
    field.label = "";
    field.callback = SearchEdit_OnEvent;
    ControlDesc bar = Plain_Desc(ID_CHAT_BAR, CT_CONTAINER, PT_COLOR, place.x, place.y,
                                 CHAT_BAR_WIDTH, CHAT_BAR_HEIGHT);
    bar.colours = Panel_Background();
    bar.param = CHAT_BAR_TRANSLUCENT;
    bar.callback = ChatBar_OnEnter;
    bar.childCount = 1;
    bar.children = &field;
    ControlDesc screen = Plain_Desc(0, CT_CONTAINER, PT_NONE, 0, 0, Screen_Width, Screen_Height);
    screen.childCount = 1;
    screen.children = &bar;
    return Init_Menu_Board(&screen, ChatBar_Init, nullptr);
}

i32 ChatBar_Init(const ControlDesc*, Control* board) {
    Control* bar = board ? board->FindChildById(ID_CHAT_BAR) : nullptr;
    Control* field = bar ? bar->FindChildById(ID_CHAT_FIELD) : nullptr;
    // The type test also guards the cast to EditControl further down.
    if (!field || field->type != CT_EDIT) return 0;
    InputEvent press;
    press.kind = IK_LEFT_DOWN;
    press.x = static_cast<i16>(field->Left());
    press.y = static_cast<i16>(field->Top());
    // The field gets the same left press a player's click would give it, so typing can begin
    // without the mouse.
    field->HandleEvent(&press, CODE_PASS);
    MessageMacroTarget = static_cast<EditControl*>(field);
    return 1;
}

i32 ChatBar_OnEnter(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_LINE_ENTERED) return 1;
    Control* root = control->GetRoot();
    root->result = ID_PANEL_OK;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
    return 0;
}

i32 Flush_Chat_Bar_Panel() {
    Close_Panel(Main_Board());
    MessageMacroEnabled = 0;
    // The target belongs to the board just closed, so the pointer must not outlive it. The typed
    // line is still there because SharedEntryText is not part of the board.
    MessageMacroTarget = nullptr;
    ChatBar_Commit(SharedEntryText);
    UpdateCommandCursor();
    return 1;
}

void ChatBar_Commit(const char* line) {
    if (!line || !line[0]) return;
    // Shown before it is parsed, so a typed command appears in the player's own lines too, though
    // it is not sent as chat.
    ShowMessageText(line, MESSAGE_OWNER_SYSTEM);
    if (!TypedCommand_Parse(line)) Send_By_Chat_Mode(line);
}
