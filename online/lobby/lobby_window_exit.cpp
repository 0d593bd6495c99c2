/*
 * Closes the lobby board and turns its result code into the next screen. Exit_Lobby_Panel closes
 * the board, passes the result through Lobby_Remap for the current tab and runs the matching
 * action. The actions take the selection and the typed form fields from Lobby_View, because the
 * board is gone by then. Each case of the switch ends by requesting a screen or a reload, and a
 * new action has to do the same.
 */
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "online/chat/lobby_chat.h"
#include "online/client/lobby_client.h"
#include "online/lists/list_snapshots.h"
#include "online/lobby/lobby_window.h"
#include "online/lobbygame/lobby_game.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "ui/edit/text_field.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 LOBBY_TEXT_NO_USERS = 28096;
constexpr i32 LOBBY_TEXT_NO_GAMES = 28097;
constexpr i32 LOBBY_TEXT_NO_GUILDS = 28098;
constexpr i32 LOBBY_TEXT_NO_CHANNELS = 28099;
constexpr i32 LOBBY_TEXT_CONNECTION_LOST = 28208;
constexpr i32 LOBBY_TEXT_GUILD_REFUSED = 28236;
constexpr i32 LOBBY_TEXT_GUILD_REFUSED_TAIL = 28237;
constexpr char LOBBY_BAD_GUILD_NAME[] = "Please Input Correct Guild Name!";
constexpr char LOBBY_BAD_GUILD_PASSWORD[] = "Please Input Correct Password!";
constexpr char LOBBY_GUILD_NOT_CREATED[] = "Cannot Create Guild!";
constexpr i32 LOBBY_MESSAGE_SIZE = 257;
constexpr i32 LOBBY_FORM_PASSWORD_SIZE = LOBBY_PASSWORD_FIELD;

// The text waits in PanelManager.pendingErrorText for the error box, and back is the screen that
// follows it. Most failures return to the lobby by default; a lost connection passes another
// screen.
void Lobby_Error_Box(i32 text, i32 back = SCREEN_LOBBY_MAIN) {
    PanelManager.pendingErrorText = GetErrorMsg(text);
    SetNextPanel(SCREEN_ERROR_BOX, back);
}

// The tab remap of the two actions that mean "this tab's search" and "this
// tab's selection". It applies after a user search too: the guilds tab's
// buttons must never act on the games.
i32 Lobby_Remap(i32 result) {
    if (result != ID_LOBBY_TAB_SEARCH && result != ID_LOBBY_SHOW) return result;
    const bool search = result == ID_LOBBY_TAB_SEARCH;
    switch (CurrentLobbyTab) {
        case LOBBY_TAB_CHANNELS:
            if (!search) return result;
            // Lobby_GetState gives the number of the current channel. Above
            // LOBBY_PUBLIC_CHANNEL_MAX the search button just reloads the window; at the limit
            // itself it still searches.
            return Lobby_GetState() > LOBBY_PUBLIC_CHANNEL_MAX ? LOBBY_RELOAD_CHANNEL
                                                               : LOBBY_SEARCH_CHANNELS;
        case LOBBY_TAB_GUILDS:
            // With the guilds tab open, ID_LOBBY_SHOW becomes LOBBY_JOIN_GUILD and so leads to the
            // guild confirmation, not to Lobby_Join_Selected_Game.
            return search ? LOBBY_SEARCH_GUILDS : LOBBY_JOIN_GUILD;
        default:
            return result;
    }
}

// Leaving the service: the threads end before the connection closes, so
// that nothing reads the socket once it is gone and a new start finds the
// client stopped.
void Lobby_Leave_Service() {
    Lobby_StopThreads();
    Online_Logout();
    StopHVNet();
    if (GameInfoManager* gim = GetGameInfoManager()) {
        gim->gameType = GAME_NETWORK;
        gim->subType = 0;
    }
}

// The search screen when the list has entries, else an error box.
void Lobby_Search(i32 count, i32 emptyText) {
    // A negative count is treated like an empty list.
    if (count > 0)
        SetNextPanel(SCREEN_LOBBY_SEARCH, 0);
    else
        Lobby_Error_Box(emptyText);
}

void Lobby_Join_Channel() {
    // The password prompt reads its entry from this shared text, so an earlier entry must not be
    // left in it.
    SharedEntryText[0] = 0;
    if (Lobby_View.selectedChannelPassword[0] != 0) {
        SetNextPanel(SCREEN_CONFIRM_ENTER_CHANNEL, 0);
        return;
    }
    // A channel without a password is entered at once. A protected one sends this same request
    // from Exit_JoinChannelConfirm_Panel, after the password has matched.
    Lobby_SendKind31(Lobby_View.selectedId, &Online_Records.currentChannel);
    ReloadPanel();
}

bool Lobby_In_Guild() {
    return Lobby_GetValue7() != 0;
}

// Letter case is ignored. Create_Lobby_Panel empties shownMaster, so a logged-in user does not
// count as master until a master's name has been stored there.
bool Lobby_Is_Master() {
    return strcasecmp(Lobby_View.shownMaster, LoginUserId) == 0;
}

bool Lobby_Selected_Self() {
    return strcasecmp(Lobby_View.selectedMember, LoginUserId) == 0;
}

// One button serves three cases: a master who selected himself disbands the guild, a master who
// selected someone else expels that member, and an ordinary member who selected himself leaves. An
// ordinary member who selected another sends nothing. The window reloads in each case.
void Lobby_Guild_Leave_Or_Expel() {
    if (Lobby_In_Guild()) {
        if (Lobby_Is_Master()) {
            if (Lobby_Selected_Self()) {
                // Raised before the leave request and cleared when Create_Lobby_Panel next builds
                // the window, so it marks a departure of the master.
                Lobby_View.guildDisband = 1;
                Lobby_LeaveGuild();
            } else {
                Lobby_SendGuildMember39(Lobby_View.selectedMember);
            }
        } else if (Lobby_Selected_Self()) {
            Lobby_LeaveGuild();
        }
    }
    ReloadPanel();
}

// The request goes out only when the user is the guild's master and has selected somebody else.
void Lobby_Guild_Promote() {
    if (Lobby_In_Guild() && Lobby_Is_Master() &&
        strcasecmp(Lobby_View.shownMaster, Lobby_View.selectedMember) != 0)
        Lobby_SendGuildMember38(Lobby_View.selectedMember);
    ReloadPanel();
}

// text with its first "%d" replaced by the number; the text is game data,
// never a format of its own.
void Lobby_Put_Number(char* out, i32 size, const char* text, i32 number) {
    // For the text "Wait %d days" and the number 3, mark - text is 5, so "Wait " is printed, then
    // 3, then " days" from mark + 2. A text without the mark is copied whole and the number is
    // dropped. Other percent signs print as they stand, because the text is passed as an argument.
    const char* mark = std::strstr(text, "%d");
    if (mark == nullptr) {
        std::snprintf(out, static_cast<size_t>(size), "%s", text);
        return;
    }
    std::snprintf(out, static_cast<size_t>(size), "%.*s%d%s", static_cast<int>(mark - text), text,
                  number, mark + 2);
}

void Lobby_Create_Guild() {
    char name[LOBBY_NAME_FIELD];
    char password[LOBBY_FORM_PASSWORD_SIZE];
    char repeat[LOBBY_FORM_PASSWORD_SIZE];
    Copy_Limited_String(name, Lobby_View.guildName, sizeof name);
    Copy_Limited_String(password, Lobby_View.guildPassword, sizeof password);
    Copy_Limited_String(repeat, Lobby_View.guildRepeat, sizeof repeat);
    // The comparison is exact and works on the limited copies, the same values that would be sent.
    // The name is checked before the passwords, so its message wins when both are wrong.
    const bool same = std::strcmp(password, repeat) == 0;
    if (name[0] == 0) {
        Lobby_Show_Message(LOBBY_BAD_GUILD_NAME);
        return;
    }
    if (!same || password[0] == 0) {
        Lobby_Show_Message(LOBBY_BAD_GUILD_PASSWORD);
        return;
    }
    GuildRecord guild{};
    // The whole local arrays are copied, so the record's fields must be at least as large as they
    // are.
    std::memcpy(guild.name, name, sizeof name);
    std::memcpy(guild.password, password, sizeof password);
    // Cleared before the request, so that a refusal left from an earlier attempt is not taken for
    // the answer to this one.
    Online_Records.guildRefusalCode = -1;
    Online_Records.guildRefusalNumber = -1;
    if (Lobby_SendKind40(&guild)) {
        SetNextPanel(SCREEN_LOBBY_MAIN, 0);
        return;
    }
    // Only this refusal code has a text with a number in it; other failures get the general
    // message.
    if (Online_Records.guildRefusalCode != GUILD_REFUSAL_CODE) {
        Lobby_Show_Message(LOBBY_GUILD_NOT_CREATED);
        return;
    }
    char head[LOBBY_MESSAGE_SIZE];
    Lobby_Put_Number(head, sizeof head, GetErrorMsg(LOBBY_TEXT_GUILD_REFUSED),
                     Online_Records.guildRefusalNumber);
    // The popup shows what fits of the two texts.
    const std::string joined = std::string(head) + " " + GetErrorMsg(LOBBY_TEXT_GUILD_REFUSED_TAIL);
    char text[LOBBY_MESSAGE_SIZE];
    // The first text alone may fill 256 characters, so the two are joined in a growing string and
    // cut to the popup's size last.
    Copy_Limited_String(text, joined.c_str(), sizeof text);
    Lobby_Show_Message(text);
}

void Lobby_Create_Channel() {
    // With an empty name no request is sent and the user simply returns to the lobby.
    if (Lobby_View.channelName[0] != 0) {
        ChannelRecord channel{};
        Copy_Limited_String(channel.name, Lobby_View.channelName, sizeof channel.name);
        Copy_Limited_String(channel.password, Lobby_View.channelPassword, sizeof channel.password);
        Lobby_SendKind30(&channel);
    }
    SetNextPanel(SCREEN_LOBBY_MAIN, 0);
}

}  // namespace

i32 Exit_Lobby_Panel() {
    // Closed first, under the set-up lock: a chat line the receive thread
    // is adding finishes before the board is freed, and none starts after.
    Lobby_Set_Open(0);
    const i32 closed = Close_Panel(Main_Board());
    const i32 action = Lobby_Remap(closed);
    switch (action) {
        case ID_LOBBY_LEAVE:
        case ID_LOBBY_EXIT_TOP:
            Lobby_Leave_Service();
            SetNextPanel(SCREEN_MAIN_MENU_OF_LOBBY, 0);
            break;
        case ID_LOBBY_USER_SEARCH: {
            const i32 users = Online_UserCount();
            // Users and games share one search screen, and this flag tells them apart: 1 for
            // users, 0 for games. It changes only when there is something to show.
            if (users > 0) UserSearchFlag = 1;
            Lobby_Search(users, LOBBY_TEXT_NO_USERS);
            break;
        }
        case ID_LOBBY_TAB_SEARCH: {
            const i32 games = Online_List_Refresh_A();
            if (games > 0) UserSearchFlag = 0;
            Lobby_Search(games, LOBBY_TEXT_NO_GAMES);
            break;
        }
        case LOBBY_SEARCH_CHANNELS:
            Lobby_Search(Online_ChannelCount(), LOBBY_TEXT_NO_CHANNELS);
            break;
        case LOBBY_SEARCH_GUILDS:
            Lobby_Search(Online_GuildCount(), LOBBY_TEXT_NO_GUILDS);
            break;
        case LOBBY_RELOAD_CHANNEL:
            ReloadPanel();
            break;
        case ID_LOBBY_SHOW:
            Lobby_Join_Selected_Game();
            break;
        case LOBBY_JOIN_CHANNEL:
            Lobby_Join_Channel();
            break;
        case LOBBY_JOIN_GUILD:
            SetNextPanel(SCREEN_CONFIRM_JOIN_GUILD, 0);
            break;
        case ID_LOBBY_GUILD_LEAVE:
            Lobby_Guild_Leave_Or_Expel();
            break;
        case ID_LOBBY_GUILD_INFO:
            if (Lobby_In_Guild())
                SetNextPanel(SCREEN_LOBBY_GUILD_INFO, 0);
            else
                ReloadPanel();
            break;
        // This result runs the promotion; expelling a member goes through ID_LOBBY_GUILD_LEAVE
        // above.
        case ID_LOBBY_GUILD_EXPEL:
            Lobby_Guild_Promote();
            break;
        case LOBBY_HOST_FORM_GAME:
            Lobby_Host_Form_Game();
            break;
        case LOBBY_CREATE_FORM_GUILD:
            Lobby_Create_Guild();
            break;
        case LOBBY_CREATE_FORM_CHANNEL:
            Lobby_Create_Channel();
            break;
        // Lobby_Input_Callback closes the board with this result once the client is no longer
        // connected.
        case LOBBY_CONNECTION_LOST:
            // The service is left as the leave button leaves it: a client
            // left started would give the next online start a second
            // reader of its socket.
            Lobby_Leave_Service();
            Lobby_Error_Box(LOBBY_TEXT_CONNECTION_LOST, SCREEN_MAIN_MENU_OF_LOBBY);
            break;
        // A result without an action of its own brings the lobby window back.
        default:
            ReloadPanel();
            break;
    }
    return 1;
}
