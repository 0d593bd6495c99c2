#include "online/lobbygame/lobby_confirm_screens.h"

#include <cstring>

#include "online/lobbygame/lobby_game.h"
#include "online/lobbygame/lobby_prompt.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "ui/edit/text_field.h"
#include "ui/panel/panel_manager.h"

namespace {

// 1 when the prompt closed with OK on the stored password; otherwise the
// next screen is already requested: the lobby window, or the prompt again.
bool Confirm_Password_Taken(i32 result, const char* stored) {
    if (result != ID_PROMPT_OK) {
        SetNextPanel(SCREEN_LOBBY_MAIN, 0);
        return false;
    }
    // Passwords compare exactly: letter case counts. The typed password is
    // not kept in the shared text once it has been checked.
    const bool taken = SharedEntryText[0] != 0 && std::strcmp(SharedEntryText, stored) == 0;
    SharedEntryText[0] = 0;
    if (!taken) ReloadPanel();
    return taken;
}

}  // namespace

void Exit_JoinGameConfirm_Panel() {
    const i32 result = Close_LobbyConfirm_Panel();
    if (!Confirm_Password_Taken(result, Lobby_View.selectedGamePassword)) return;
    // The link of a protected game is joined at its default port.
    Lobby_Join_Game(Lobby_View.selectedGameId, true);
}

void Exit_JoinChannelConfirm_Panel() {
    const i32 result = Close_LobbyConfirm_Panel();
    if (!Confirm_Password_Taken(result, Lobby_View.selectedChannelPassword)) return;
    if (Lobby_SendKind31(Lobby_View.selectedId, &Online_Records.currentChannel))
        SetNextPanel(SCREEN_LOBBY_MAIN, 0);
    else
        Lobby_Show_Message_Id(TEXT_CHANNEL_JOIN_REFUSED);
}

void Install_Lobby_Game_Screens() {
    Register_Screen(SCREEN_CONFIRM_JOIN_GAME, Create_LobbyConfirm_Panel,
                    Exit_JoinGameConfirm_Panel);
    Register_Screen(SCREEN_CONFIRM_ENTER_CHANNEL, Create_LobbyConfirm_Panel,
                    Exit_JoinChannelConfirm_Panel);
}
