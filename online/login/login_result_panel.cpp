// Screen 80: why the last login failed; every way out leads back to the
// login screen.
#include "control/text/text_tables.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/login/login_layout.h"
#include "online/login/login_screens.h"
#include "online/login/login_service.h"
#include "ui/controls/control.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 LOGIN_RESULT_X = 79, LOGIN_RESULT_Y = 186, LOGIN_RESULT_SECOND_Y = 203;
constexpr i32 LOGIN_RESULT_WIDTH = 200;
constexpr i32 LOGIN_RESULT_BACK_X = 79, LOGIN_RESULT_OK_X = 139;

}  // namespace

Control* Create_LoginResult_Panel(i32) {
    // A text number of 0 means there is no message for this result, and the line stays empty while
    // the buttons still work.
    const i32 text = Login_Result_Text(LastOnlineResult);
    LoginLayout_Begin();
    LoginLayout_Line(ID_RESULT_TEXT, text ? GetErrorMsg(text) : "", LOGIN_RESULT_X, LOGIN_RESULT_Y,
                     LOGIN_RESULT_WIDTH);
    LoginLayout_Line(ID_RESULT_SECOND, "", LOGIN_RESULT_X, LOGIN_RESULT_SECOND_Y,
                     LOGIN_RESULT_WIDTH);
    // The two buttons differ only in look, help text and keys, because the exit does not ask which
    // was pressed.
    LoginLayout_Button(ID_LOGIN_BACK, "mjscex", LOGIN_RESULT_BACK_X, TEXT_LOGIN_HELP_BACK,
                       Default_Button_Callback);
    LoginLayout_Button(ID_LOGIN_OK, "mjscok", LOGIN_RESULT_OK_X, TEXT_LOGIN_HELP_LOG_IN,
                       Default_Button_Callback);
    const ControlDesc* board = LoginLayout_Place();
    Control* root = board ? Init_Menu_Board(board, nullptr, nullptr) : nullptr;
    if (root == nullptr) return nullptr;
    // Plain number keys will do here, unlike on the login screen, as this board has no field to
    // type into.
    Panel_SetHotKey(ID_LOGIN_BACK, LOGIN_KEY_1, LOGIN_MASK_NONE);
    Panel_SetHotKey(ID_LOGIN_OK, LOGIN_KEY_2, LOGIN_MASK_NONE);
    Panel_SetHotKey2(ID_LOGIN_OK, LOGIN_KEY_ENTER, LOGIN_MASK_NONE);
    return root;
}

// Ignores the id the panel was closed with, so Back, OK and any other command lead to the login
// screen. LastOnlineResult is kept until the next failed login replaces it.
void Exit_LoginResult_Panel() {
    Clear_Ctrl_Table();
    Close_Panel(Main_Board());
    SetNextPanel(SCREEN_ONLINE_LOGIN, 0);
}
