/*
 * Answers the mouse on the rows of the four lobby lists. Each callback first selects the row's
 * entry by control id, and the later steps read the outcome from Lobby_View, so that order must
 * stay. A single press shows details or, for a game, only notes its name, while a double press
 * acts: it closes the board with a button's id as the result, enters a channel, or switches
 * whispering on. A right click on a user row toggles the ignored mark through Lobby_List_Hooks.
 * The row callbacks return 1 on every path, even when nothing was selected.
 */
#include <cstdio>
#include <cstring>

#include "engine/base/rect.h"
#include "online/client/lobby_client.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"

namespace {

// A check button stands switched on in this state.
constexpr i8 CHECK_BUTTON_ON = 3;

// The user row the right button went down on; 0 none.
u16 Right_Pressed_Row = 0;

bool Inside(const InputEvent* event, Control* row) {
    return event && row->HitTest(Pack_Point(event->x, event->y)) != 0;
}

// Rows carry no entry of their own, so the control id links a row to the last fill. The pointer
// leads into that vector and must not be kept across another fill.
const LobbyUserEntry* Shown_User_Of(const Control* row) {
    for (const LobbyUserEntry& u : Lobby_Users_Shown())
        if (u.controlId == row->id) return &u;
    return nullptr;
}

void Row_Colours(Control* row, i32 set) {
    if (row->picture == nullptr || row->picture->type != PT_TEXT) return;
    // The whole set is replaced, so the row's marked colour changes along with its normal one.
    std::memcpy(static_cast<TextPicture*>(row->picture)->colours, Lobby_Colours(set),
                sizeof(u32) * COLOR_COUNT);
    row->Invalidate();
}

void Toggle_Ignored(Control* row) {
    const LobbyUserEntry* u = Shown_User_Of(row);
    if (u == nullptr) return;
    // The extra zero byte ends the name even when the user id fills its whole field.
    char name[LOBBY_USER_ID_FIELD + 1] = {};
    std::memcpy(name, u->userId, LOBBY_USER_ID_FIELD);
    const LobbyListHooks& h = Lobby_List_Hooks;
    if (h.isIgnored && h.isIgnored(u->account, name)) {
        if (h.removeIgnored) h.removeIgnored(u->account, name);
        Row_Colours(row, LOBBY_COLOURS_NORMAL);
        return;
    }
    i32 evictedAccount = 0;
    char evicted[LOBBY_USER_ID_FIELD + 1] = {};
    // The row keeps its colour unless the hook reports the user as listed.
    if (!h.addIgnored || !h.addIgnored(u->account, name, &evictedAccount, evicted)) return;
    Row_Colours(row, LOBBY_COLOURS_SECOND);
    // An empty name means that nobody was pushed out. Otherwise the evicted user's row is a
    // different one, so it is looked up from the board.
    if (evicted[0]) Unmark_Ignored_User_Row(row->GetRoot(), evictedAccount, evicted);
}

// A double click on a user without a whisper target: the whisper button
// goes on as if the player had switched it.
void Switch_Whisper_On(Control* board) {
    Control* button = Lobby_Find(board, LOBBY_BTN_WHISPER);
    if (button == nullptr || button->type != CT_CHECK_BUTTON) return;
    auto* check = static_cast<StateButton*>(button);
    // The state is set before the callback runs, so the handler finds the button already on. It
    // gets a null event, as no mouse event belongs to this switch.
    check->stateIndex = CHECK_BUTTON_ON;
    check->UpdateFrame();
    if (button->callback) button->callback(nullptr, button, CODE_DESELECTED);
}

const LobbyChannelEntry* Selected_Channel() {
    // The user and guild callbacks read their picks from selectedId too, so the match is
    // meaningful only while the last pick was a channel.
    for (const LobbyChannelEntry& c : Lobby_Channels_Shown())
        if (c.channelId == Lobby_View.selectedId) return &c;
    return nullptr;
}

}  // namespace

i32 Enter_Selected_Channel(Control* control) {
    const LobbyChannelEntry* c = Selected_Channel();
    if (c == nullptr || c->channelId == Lobby_GetState()) return 0;
    if (Lobby_View.selectedChannelPassword[0]) {
        Lobby_Post(control, LOBBY_BTN_ENTER_CHANNEL);
        return 1;
    }
    // The send takes a pointer to a record that it could change, so it gets a copy and the shown
    // entry stays as it was filled.
    ChannelRecord record = c->record;
    return Lobby_SendKind31(c->channelId, &record);
}

i32 Online_List_Item_Callback(const InputEvent* event, Control* control, i32 code) {
    if (control == nullptr) return 1;
    if (event && event->kind == IK_RIGHT_DOWN) {
        // A press outside the row leaves the remembered id as it was.
        Right_Pressed_Row = Inside(event, control) ? control->id : Right_Pressed_Row;
        return 1;
    }
    if (event && event->kind == IK_RIGHT_UP) {
        // Both halves of the click must fall on the same row: down on row 7 and up on row 9
        // compares 7 with 9 and toggles nothing.
        if (Inside(event, control) && Right_Pressed_Row == control->id) {
            Right_Pressed_Row = 0;
            Toggle_Ignored(control);
        }
        return 1;
    }
    Control* board = control->GetRoot();
    if (code == CODE_ACTIVATED) {
        if (!Select_User_By_Control(control->id)) return 1;
        const i32 account = Lobby_View.selectedId;
        Show_User_Info(board, account);
        // A negative WhisperTarget means no whisper target. Once there is one, it follows each
        // newly selected user.
        if (WhisperTarget >= 0) WhisperTarget = account;
    } else if (code == CODE_DOUBLE_PRESS && WhisperTarget < 0) {
        Select_User_By_Control(control->id);
        Switch_Whisper_On(board);
    }
    return 1;
}

i32 Game_List_Item_Callback(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || (code != CODE_ACTIVATED && code != CODE_DOUBLE_PRESS)) return 1;
    if (!Select_Game_By_Control(control->id)) return 1;
    const char* name = Lobby_Control_Text(control);
    // The name is copied because closing the board may outlive the row's text, and it is cut to
    // fit the field.
    std::snprintf(Lobby_View.selectedGameName, sizeof Lobby_View.selectedGameName, "%s", name);
    if (code == CODE_DOUBLE_PRESS && name[0]) Lobby_Post(control, LOBBY_BTN_SHOW);
    return 1;
}

i32 Channel_Row_Callback(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || (code != CODE_ACTIVATED && code != CODE_DOUBLE_PRESS)) return 1;
    if (!Select_Channel_By_Control(control->id)) return 1;
    // Selection alone only lists the channel's users; a double press goes on to enter it, with the
    // password and current channel checks made there.
    if (code == CODE_ACTIVATED)
        Show_Channel_Users(control->GetRoot(), Lobby_View.selectedId);
    else
        Enter_Selected_Channel(control);
    return 1;
}

i32 Guild_Row_Callback(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || (code != CODE_ACTIVATED && code != CODE_DOUBLE_PRESS)) return 1;
    if (!Select_Guild_By_Control(control->id)) return 1;
    if (code == CODE_ACTIVATED)
        Show_Guild_Info(control->GetRoot(), Lobby_View.selectedId);
    else
        Lobby_Post(control, LOBBY_BTN_OPEN_GUILD);
    return 1;
}
