/*
 * Turns clicks in the lobby window into tab changes, creation forms, whisper targets and posted
 * commands. The handlers find the checked row of a list, let the Select functions record it in
 * Lobby_View, and then post a button id with Lobby_Post or act at once. Guild commands are posted
 * only after tests on the state that the guild info pane leaves in Lobby_View. The handlers return
 * 1 in every case, also when they ignore the event.
 */
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "control/text/text_tables.h"
#include "online/client/lobby_client.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "ui/controls/control.h"
#include "ui/lists/tree_helpers.h"

namespace {

constexpr i32 NO_WHISPER = -1;

bool In_Guild() {
    return Lobby_GetValue7() != 0;
}

bool Same_Name(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

// The list is searched for inside the main area, not on the whole board.
Control* Checked_Row(Control* board, u16 listId) {
    return Find_Checked_Item(Lobby_Find(Lobby_Find(board, LOBBY_CTRL_MAIN), listId));
}

// The two lower panes: the chat pane and the second pane (the ranking view).
Control* Lower_Pane(Control* board, i32 index) {
    // The remembered pane counts only if its root is this board; otherwise the pane is looked up
    // by id.
    Control* pane = Lobby_View.paneControls[index];
    if (pane && pane->GetRoot() == board) return pane;
    return Lobby_Find(board, index == 0 ? LOBBY_CTRL_CHAT_PANE : LOBBY_CTRL_SECOND_PANE);
}

void Switch_Lower_Pane(Control* button) {
    Control* board = button->GetRoot();
    // The active index changes even if a pane control is not found, so the button text and the
    // index stay in step.
    const i32 next = Lobby_View.activePane == 0 ? 1 : 0;
    if (Control* old = Lower_Pane(board, Lobby_View.activePane)) {
        old->shown = 0;
        old->Invalidate();
    }
    Lobby_View.activePane = next;
    if (Control* now = Lower_Pane(board, next)) {
        now->shown = 1;
        now->Invalidate();
    }
    button->SetLabel(GetErrorMsg(next == 0 ? TEXT_CHAT_PANE_ACTIVE : TEXT_SECOND_PANE_ACTIVE));
    Lobby_Set_Control_Text(
        button, GetErrorMsg(next == 0 ? TEXT_CHAT_PANE_ACTIVE : TEXT_SECOND_PANE_ACTIVE));
    if (next == 0) {
        if (Lobby_List_Hooks.focusChatInput) Lobby_List_Hooks.focusChatInput();
    } else if (Lobby_List_Hooks.fillRanking) {
        Lobby_List_Hooks.fillRanking(1);
    }
}

// The user checked in the list becomes the selected user and the whisper
// target.
void Whisper_To_Checked(Control* board, u16 listId) {
    const Control* row = Checked_Row(board, listId);
    // The target changes only when the row's id matches a known user; selectedId is read after the
    // selection call for that reason.
    if (row && Select_User_By_Control(row->id)) WhisperTarget = Lobby_View.selectedId;
}

bool Member_Selected() {
    return Lobby_View.selectedMember[0] != 0;
}

// Show_Guild_Info fills shownMaster only for the player's own guild, so this is false while
// another guild is shown.
bool Player_Is_Master() {
    return Lobby_View.shownMaster[0] && Same_Name(Lobby_View.shownMaster, LoginUserId);
}

// Leaving (the player himself selected) or expelling another member.
bool May_Leave_Or_Expel() {
    // An ordinary member may pick only himself. A master may pick another member, but himself only
    // as the last one: with shownMemberCount 3 he is refused, with 1 he may leave.
    if (!In_Guild() || !Member_Selected()) return false;
    const bool selectedSelf = Same_Name(Lobby_View.selectedMember, LoginUserId);
    if (!Player_Is_Master()) return selectedSelf;
    return !selectedSelf || Lobby_View.shownMemberCount == 1;
}

// The player is the master here, so the last test keeps him from expelling himself.
bool May_Expel() {
    return In_Guild() && Member_Selected() && Player_Is_Master() &&
           !Same_Name(Lobby_View.selectedMember, Lobby_View.shownMaster);
}

}  // namespace

i32 On_Lobby_Button(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr) return 1;
    Control* board = control->GetRoot();
    const u16 id = control->id;
    // Handled before the filter below because this button also reacts to being deselected:
    // activation clears the target, deselection takes the checked user.
    if (id == LOBBY_BTN_WHISPER) {
        if (code == CODE_ACTIVATED) WhisperTarget = NO_WHISPER;
        if (code == CODE_DESELECTED) Whisper_To_Checked(board, LOBBY_CTRL_USER_LIST);
        return 1;
    }
    if (code != CODE_ACTIVATED) return 1;
    switch (id) {
        case LOBBY_TAB_GAMES:
        case LOBBY_TAB_CHANNELS:
        case LOBBY_TAB_GUILDS:
            // Tab buttons use their control id as the tab value. It must be stored before the
            // refresh, which picks the list to fill from it.
            CurrentLobbyTab = id;
            Lobby_View.createFormShown = 0;
            Refresh_Lobby_Tab(board);
            break;
        case LOBBY_BTN_CREATE_GAME:
            CurrentLobbyTab = LOBBY_TAB_GAMES;
            // The form counts as shown only if its pane was really built.
            if (Show_Create_Game_Pane(board)) Lobby_View.createFormShown = 1;
            break;
        case LOBBY_BTN_CREATE_CHANNEL:
            CurrentLobbyTab = LOBBY_TAB_CHANNELS;
            if (Show_Create_Channel_Pane(board)) Lobby_View.createFormShown = 1;
            break;
        case LOBBY_BTN_CREATE_GUILD:
            CurrentLobbyTab = LOBBY_TAB_GUILDS;
            if (!In_Guild() && Show_Create_Guild_Pane(board)) Lobby_View.createFormShown = 1;
            break;
        case LOBBY_BTN_SWITCH_PANE:
            Switch_Lower_Pane(control);
            break;
        case LOBBY_BTN_GUILD_EXPEL:
            if (May_Expel()) Lobby_Post(control, id);
            break;
        case LOBBY_BTN_GUILD_LEAVE:
            if (May_Leave_Or_Expel()) Lobby_Post(control, id);
            break;
        case LOBBY_BTN_GUILD_INFO:
            if (In_Guild()) Lobby_Post(control, id);
            break;
        default:
            break;
    }
    return 1;
}

i32 On_Show_Button(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_ACTIVATED) return 1;
    Control* board = control->GetRoot();
    Control* row = Checked_Row(board, LOBBY_CTRL_TAB_LIST);
    switch (CurrentLobbyTab) {
        case LOBBY_TAB_GAMES: {
            const char* name = Lobby_Control_Text(row);
            if (row == nullptr || name[0] == 0) return 1;
            // The name is kept as well as the selection, and both are set before the command is
            // posted.
            std::snprintf(Lobby_View.selectedGameName, sizeof Lobby_View.selectedGameName, "%s",
                          name);
            Select_Game_By_Control(row->id);
            Lobby_Post(control, LOBBY_BTN_SHOW);
            return 1;
        }
        case LOBBY_TAB_CHANNELS:
            // A channel is entered directly, while games and guilds go through a posted command.
            if (row && Select_Channel_By_Control(row->id)) Enter_Selected_Channel(control);
            return 1;
        case LOBBY_TAB_GUILDS:
            if (row && Select_Guild_By_Control(row->id)) Lobby_Post(control, control->id);
            return 1;
        default:
            return 1;
    }
}

i32 On_Search_Button(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_ACTIVATED) return 1;
    // Fill_User_List takes the search text only while this flag is 1, so a search for something
    // else leaves the text for its own list.
    UserSearchFlag = control->id == LOBBY_BTN_USER_SEARCH ? 1 : 0;
    if (control->id == LOBBY_BTN_CHANNEL_SEARCH) {
        // The checked row comes from the second pane here. Without one the search is still posted,
        // with the earlier selection unchanged.
        const Control* row = Checked_Row(control->GetRoot(), LOBBY_CTRL_SECOND_PANE);
        if (row) Select_Channel_By_Control(row->id);
    }
    Lobby_Post(control, control->id);
    return 1;
}

// Works only on the users tab, where two button ids share the whisper behaviour and the user is
// taken from the second pane.
i32 On_Whisper_Button(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || CurrentLobbyTab != LOBBY_TAB_USERS) return 1;
    if (control->id != LOBBY_BTN_CREATE_GAME && control->id != LOBBY_BTN_WHISPER) return 1;
    if (code == CODE_DESELECTED) Whisper_To_Checked(control->GetRoot(), LOBBY_CTRL_SECOND_PANE);
    if (code == CODE_ACTIVATED) WhisperTarget = NO_WHISPER;
    return 1;
}
