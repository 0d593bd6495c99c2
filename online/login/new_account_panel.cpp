// Screen 25: a new account's user id, password twice and contact text.
#include <cstring>

#include "netgame/connect/connect_hooks.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/login/login_layout.h"
#include "online/login/login_screens.h"
#include "online/login/login_service.h"
#include "online/requests/online_requests.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

// The rows stand 24 apart, in the order user id, password, confirmation, contact.
constexpr i32 ACCOUNT_ROW_Y[] = {186, 210, 234, 258};
constexpr i32 ACCOUNT_HINT_X = 162, ACCOUNT_HINT_1_Y = 275, ACCOUNT_HINT_2_Y = 287;
constexpr i32 ACCOUNT_HINT_WIDTH = 200;
constexpr i32 ACCOUNT_BACK_X = 79, ACCOUNT_CREATE_X = 139;
constexpr char ACCOUNT_POPUP_BUTTON[] = "OK";

// What the form held when it closed.
struct AccountForm {
    // Stays false when the fields could not be read.
    bool mismatch = false;
};

// Moves the form's contents into the globals that Account_Create works from. The password is
// stored only when both entries agree; otherwise the mismatch flag carries that news past the
// closing of the board.
AccountForm Account_Take_Fields(Control* root) {
    AccountForm form;
    const i32 max = Current_Password_Max();
    char password[ARENA_PASSWORD_SIZE];
    char confirmation[ARENA_PASSWORD_SIZE];
    // The size passed is max + 1, for the longest password and its terminator, so both local
    // buffers must hold that much.
    Login_Field_Text(root, ID_ACCOUNT_PASSWORD, password, max + 1);
    Login_Field_Text(root, ID_ACCOUNT_CONFIRM, confirmation, max + 1);
    Login_Field_User_Id(root, ID_ACCOUNT_USER, LoginUserId);
    Login_Field_Text(root, ID_ACCOUNT_CONTACT, AccountContact, ACCOUNT_CONTACT_SIZE);
    // Both globals are cleared before the comparison, so after a mismatch neither still holds a
    // password from an earlier attempt.
    std::memset(LoginPassword, 0, sizeof LoginPassword);
    std::memset(ArenaPassword, 0, sizeof ArenaPassword);
    if (std::strcmp(password, confirmation) == 0)
        Copy_Limited_String(Current_Password(), password, max + 1);
    else
        form.mismatch = true;
    std::memset(password, 0, sizeof password);
    std::memset(confirmation, 0, sizeof confirmation);
    return form;
}

// A message over the form, which comes back when the message is closed.
void Account_Message(i32 message) {
    // The text is set before the switch of screens. Without the hook the message screen is still
    // requested.
    if (Connect_Front_Hooks.fillMessagePopup)
        Connect_Front_Hooks.fillMessagePopup(message, ACCOUNT_POPUP_BUTTON);
    SetNextPanel(SCREEN_LOGIN_MESSAGE, SCREEN_ONLINE_NEW_ACCOUNT);
}

// Runs once the board is closed. The user id is checked first, then the password, and only then is
// the service asked; the first failure picks the next screen and ends the attempt.
void Account_Create(const AccountForm& form) {
    // Is_Valid_User_Id adds the minimum of three bytes and the refused characters: "ab" is too
    // short, and "a b" fails for its space.
    if (LoginUserId[0] == 0 || std::strlen(LoginUserId) >= LOGIN_USER_ID_SIZE ||
        !Is_Valid_User_Id(LoginUserId)) {
        Account_Message(TEXT_BAD_USER_ID);
        return;
    }
    // Two empty entries compare equal and raise no mismatch, so the empty password needs its own
    // test.
    if (form.mismatch || Current_Password()[0] == 0) {
        Account_Message(TEXT_PASSWORD_MISMATCH);
        return;
    }
    // Set before the request, so the name stays changed even if the service refuses the account.
    Login_Set_Player_Name();
    const i32 result = Online_CreateAccount(LoginUserId, Current_Password(), AccountContact, 0);
    if (result == LOGIN_OK) {
        Login_Enter_Lobby();
        return;
    }
    // Codes 1 to 6 have a message; 2, for instance, gives 28084, the mismatch text. Any other code
    // gives 0, and the form reopens without one.
    LastOnlineResult = result;
    if (const i32 text = Login_Result_Text(result))
        Account_Message(text);
    else
        SetNextPanel(SCREEN_ONLINE_NEW_ACCOUNT, 0);
}

}  // namespace

// Returns null when the layout or the board cannot be made, before the hot keys or
// OnlineCommandEnabled are touched.
Control* Create_NewAccount_Panel(i32) {
    const bool arena = Arena_Start_Mode() != 0;
    LoginLayout_Begin();
    LoginLayout_Row(TEXT_ACCOUNT_USER_ID, ID_ACCOUNT_USER, ACCOUNT_ROW_Y[0], false, !arena);
    LoginLayout_Row(TEXT_LOGIN_PASSWORD, ID_ACCOUNT_PASSWORD, ACCOUNT_ROW_Y[1], true, true);
    LoginLayout_Row(TEXT_CONFIRM_PASSWORD, ID_ACCOUNT_CONFIRM, ACCOUNT_ROW_Y[2], true, true);
    LoginLayout_Row(TEXT_CONTACT, ID_ACCOUNT_CONTACT, ACCOUNT_ROW_Y[3], false, true);
    LoginLayout_Text(TEXT_ACCOUNT_HINT_1, ACCOUNT_HINT_X, ACCOUNT_HINT_1_Y, ACCOUNT_HINT_WIDTH);
    LoginLayout_Text(TEXT_ACCOUNT_HINT_2, ACCOUNT_HINT_X, ACCOUNT_HINT_2_Y, ACCOUNT_HINT_WIDTH);
    LoginLayout_Button(ID_LOGIN_BACK, "mjscex", ACCOUNT_BACK_X, TEXT_LOGIN_HELP_ACCOUNT_BACK,
                       Default_Button_Callback);
    LoginLayout_Button(ID_LOGIN_OK, "mjscok", ACCOUNT_CREATE_X, TEXT_LOGIN_HELP_CREATE,
                       Default_Button_Callback);
    LoginLayout_KeyControl(ID_LOGIN_KEYS, NewAccount_Next_Field);
    const ControlDesc* board = LoginLayout_Place();
    Control* root = board ? Init_Menu_Board(board, New_Account_Form_Init, nullptr) : nullptr;
    if (root == nullptr) return nullptr;
    Login_Click(root, FindCtrl(root, ID_ACCOUNT_CONFIRM));
    // Held at 0 while the form is open; Exit_NewAccount_Panel sets it back to 1.
    OnlineCommandEnabled = 0;
    Panel_SetHotKey(ID_LOGIN_BACK, LOGIN_KEY_ESC, LOGIN_MASK_NONE);
    Panel_SetHotKey(ID_LOGIN_OK, LOGIN_KEY_ENTER, LOGIN_MASK_NONE);
    Panel_SetHotKey(ID_LOGIN_KEYS, LOGIN_KEY_TAB, LOGIN_MASK_NONE);
    return root;
}

// The fields must be read before Close_Panel, while the controls still exist; the result of
// closing then chooses where to go.
void Exit_NewAccount_Panel() {
    Control* root = Main_Board();
    AccountForm form;
    bool read = root != nullptr;
    // Relies on the four field ids being consecutive, 1221 to 1224. If one control is missing
    // nothing is read, and the globals keep their former contents.
    for (u16 id = ID_ACCOUNT_USER; read && id <= ID_ACCOUNT_CONTACT; ++id)
        read = FindCtrl(root, id) != nullptr;
    if (read) form = Account_Take_Fields(root);
    const i32 result = Close_Panel(root);
    switch (result) {
        case ID_LOGIN_OK:
            Account_Create(form);
            break;
        case ID_LOGIN_BACK:
            SetNextPanel(SCREEN_ONLINE_LOGIN, 0);
            break;
        default:
            // Other results are offered to the main menu's hook; if it is absent or returns 0, the
            // login screen follows.
            if (!Connect_Front_Hooks.mainMenuCommand ||
                !Connect_Front_Hooks.mainMenuCommand(result))
                SetNextPanel(SCREEN_ONLINE_LOGIN, 0);
            break;
    }
    OnlineCommandEnabled = 1;
}
