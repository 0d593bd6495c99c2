/*
 * Handles the closed password prompt for joining the selected guild, and registers the two guild
 * screens. The entry is compared here with the password kept for the selected guild, and the join
 * request goes out after a match. Each outcome names the next screen: the lobby, the prompt again,
 * or a message box that leads to the lobby.
 */
#include <cctype>
#include <cstring>

#include "control/text/text_tables.h"
#include "online/client/lobby_client.h"
#include "online/guild/guild_screens.h"
#include "online/lobbygame/lobby_prompt.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "online/search/lobby_search_hooks.h"
#include "ui/edit/text_field.h"
#include "ui/panel/menu_board.h"

GuildRecord Lobby_Guild_Record;

namespace {

// The whole texts compared with letter case ignored: an entry longer than
// the stored password never matches.
bool Guild_Same_Password(const char* stored, const char* entered) {
    for (;; ++stored, ++entered) {
        // The casts matter: toupper is undefined for a negative char other than EOF.
        if (std::toupper(static_cast<unsigned char>(*stored)) !=
            std::toupper(static_cast<unsigned char>(*entered)))
            return false;
        // Both texts end together here; "abc" against "ABCD" has already failed where 0 met D.
        if (*stored == 0) return true;
    }
}

}  // namespace

void Exit_JoinGuildConfirm_Panel() {
    const i32 result = Close_LobbyConfirm_Panel();
    if (result != ID_PROMPT_OK) {
        SetNextPanel(SCREEN_LOBBY_MAIN, 0);
        return;
    }
    if (SharedEntryText[0] == 0) {
        SetNextPanel(SCREEN_CONFIRM_JOIN_GUILD, 0);
        return;
    }
    char stored[LOGIN_PASSWORD_SIZE];
    std::memcpy(stored, Lobby_View.selectedGuildPassword, sizeof stored);
    // Ends the copy whatever the field holds, since the comparison runs until a zero.
    stored[LOGIN_PASSWORD_SIZE - 1] = 0;
    if (!Guild_Same_Password(stored, SharedEntryText)) {
        Lobby_Message_Box(GetErrorMsg(MSG_GUILD_WRONG_PASSWORD), SCREEN_LOBBY_MAIN);
        return;
    }
    if (Lobby_JoinGuild(Lobby_View.selectedId, &Lobby_Guild_Record))
        SetNextPanel(SCREEN_LOBBY_MAIN, 0);
    else
        Lobby_Message_Box(GUILD_JOIN_REFUSED, SCREEN_LOBBY_MAIN);
}

void Install_Guild_Screens() {
    // The shared prompt builds this screen; its own exit function gives it its meaning.
    Register_Screen(SCREEN_CONFIRM_JOIN_GUILD, Create_LobbyConfirm_Panel,
                    Exit_JoinGuildConfirm_Panel);
    Register_Screen(SCREEN_LOBBY_GUILD_INFO, Create_GuildInfo_Panel, Exit_GuildInfo_Panel);
}
