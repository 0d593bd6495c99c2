/*
 * Steps that the login screens call on their way in or out: ending the session, closing a board
 * with a result, and carrying LoginUserId into the lobby searches and the network setup, so that
 * id must be filled first.
 */
#include "online/login/login_service.h"

#include "core/shell/shell_hooks.h"
#include "netgame/connect/setup_buffers.h"
#include "online/client/lobby_client.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "ui/controls/control.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"

void Login_Leave_Service() {
    Lobby_StopThreads();
    Online_Logout();
    StopHVNet();
}

void Login_Post(Control* control, i32 result) {
    Control* root = control->GetRoot();
    // The result is in place before the state changes to closed.
    root->result = result;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

void Login_Enter_Lobby() {
    Copy_Limited_String(RankingSearchName, LoginUserId, LOGIN_USER_ID_SIZE);
    GuildRankingSearchText[0] = 0;
    Run_Hook(Shell_Hooks.Clear_Ignore_List);
    SetNextPanel(SCREEN_LOBBY_MAIN, 0);
}

void Login_Set_Player_Name() {
    Copy_Limited_String(Setup_Buffers.playerName, LoginUserId, LOGIN_USER_ID_SIZE);
}
