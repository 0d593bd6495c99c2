/*
 * Registers the create and exit functions of the three login screens and lends the lobby lists the
 * check for user ids. It has to run before one of these screens is asked for. The front end's
 * hooks start out empty here, so the login panel tests each one before calling it.
 */
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/login/login_hooks.h"
#include "online/login/login_screens.h"
#include "ui/panel/panel_manager.h"

LoginFrontHooks Login_Front_Hooks;

void Install_Login_Screens() {
    Register_Screen(SCREEN_ONLINE_LOGIN, Create_Login_Panel, Exit_Login_Panel);
    Register_Screen(SCREEN_ONLINE_NEW_ACCOUNT, Create_NewAccount_Panel, Exit_NewAccount_Panel);
    Register_Screen(SCREEN_ONLINE_LOGIN_RESULT, Create_LoginResult_Panel, Exit_LoginResult_Panel);
    // A guild's name follows the rules of a user id.
    Lobby_List_Hooks.isValidUserId = Is_Valid_User_Id;
}
