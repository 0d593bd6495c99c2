// Screen 22: user id, password and the remember box; log in, make a new
// account or leave the service.
#include <cstring>

#include "core/shell/command_line.h"
#include "netgame/connect/connect_hooks.h"
#include "online/client/lobby_client.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/login/login_hooks.h"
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

constexpr i32 SCREEN22_USER_Y = 186, SCREEN22_PASSWORD_Y = 210, SCREEN22_REMEMBER_Y = 234;
constexpr i32 SCREEN22_LABEL_X = 79, SCREEN22_LABEL_WIDTH = 150, SCREEN22_CHECK_X = 162;
constexpr i32 SCREEN22_CHECK_Y = 233;
constexpr i32 SCREEN22_BACK_X = 79, SCREEN22_NEW_X = 139, SCREEN22_OK_X = 259;
constexpr i32 LOGIN_NOTICE_SLOTS = 10;
// Check states of a checked box, and of one pressed while checked.
constexpr i8 LOGIN_CHECK_CHECKED = 3, LOGIN_CHECK_PRESSED = 4;

i32 Login_Name_Count() {
    return Connect_Front_Hooks.nameCount ? Connect_Front_Hooks.nameCount() : 0;
}

void Login_Add_Name(const char* name) {
    if (Connect_Front_Hooks.nameAdd) Connect_Front_Hooks.nameAdd(name);
}

// A box pressed while checked still counts as checked, as the panel may close in the middle of a
// press. A missing box counts as unchecked.
bool Login_Box_Checked(Control* root) {
    Control* box = FindCtrl(root, ID_LOGIN_REMEMBER);
    if (box == nullptr || box->type != CT_CHECK_BUTTON) return false;
    const i8 state = static_cast<StateButton*>(box)->stateIndex;
    return state == LOGIN_CHECK_CHECKED || state == LOGIN_CHECK_PRESSED;
}

// The login data from the fields, the user id kept as stored name 1, the
// password remembered only when the box asks for it.
void Login_Take_Fields(Control* root) {
    const LoginFrontHooks& h = Login_Front_Hooks;
    char text[ENTRY_TEXT_SIZE + 1];
    Login_Field_User_Id(root, ID_LOGIN_USER, LoginUserId);
    // Read into a wide buffer and then cut to the current password's own limit, which differs
    // between the start modes. The wide copy is wiped at once.
    Login_Field_Text(root, ID_LOGIN_PASSWORD, text, sizeof text);
    Copy_Limited_String(Current_Password(), text, Current_Password_Max() + 1);
    std::memset(text, 0, sizeof text);
    if (LoginUserId[0]) {
        // Adds placeholders until the entry to be written exists: with the entry at 1, an empty
        // list takes two. A missing hook or a refused addition ends the loop, so a full list
        // cannot hang it.
        while (Login_Name_Count() <= LOGIN_NAME_ENTRY && Connect_Front_Hooks.nameAdd &&
               Connect_Front_Hooks.nameAdd(LOGIN_UNKNOWN_NAME)) {
        }
        if (h.nameSet) h.nameSet(LOGIN_NAME_ENTRY, LoginUserId);
    }
    // Drops every name behind the kept one. The index stays the same because each deletion closes
    // the gap, and a refusal ends the loop. This happens for an empty user id too.
    while (h.nameDelete && Login_Name_Count() > LOGIN_NAME_ENTRY + 1 &&
           h.nameDelete(LOGIN_NAME_ENTRY + 1)) {
    }
    // Forgetting comes first, so an unchecked box or an empty password leaves nothing remembered
    // from an earlier login.
    if (h.forgetPassword) h.forgetPassword();
    if (Login_Box_Checked(root) && Current_Password()[0] && h.rememberPassword)
        h.rememberPassword(Current_Password());
}

void Login_Log_In() {
    // Login_Form_Callback put the typed id here when the button was pressed. An empty one shows
    // the form again without asking the service.
    if (Online_Records.localRanking.userId[0] == 0) {
        ReloadPanel();
        return;
    }
    Login_Set_Player_Name();
    const i32 result = Online_Login(LoginUserId, Current_Password(), LoginUserId);
    if (result == LOGIN_OK) {
        Login_Enter_Lobby();
    } else if (result == LOGIN_UNKNOWN_USER && Arena_Start_Mode()) {
        // In the arena mode the user id is given from outside and cannot be retyped, so an unknown
        // one leads straight to making the account. In the normal mode the same result is shown as
        // a failure.
        SetNextPanel(SCREEN_ONLINE_NEW_ACCOUNT, 0);
    } else {
        // Stored before the switch, as the result screen chooses its text from it when it is
        // created.
        LastOnlineResult = result;
        SetNextPanel(SCREEN_ONLINE_LOGIN_RESULT, 0);
    }
}

}  // namespace

// Declares the controls, has the front end place them, and makes the board, with Login_Panel_Init
// filling the fields. When placing or making fails it returns null before touching the notices,
// the command flag or the hot keys.
Control* Create_Login_Panel(i32) {
    CurrentLobbyTab = LOBBY_TAB_GAMES;
    const bool arena = Arena_Start_Mode() != 0;
    LoginLayout_Begin();
    // The arena mode shows the user id as plain text, since it comes from the command line.
    LoginLayout_Row(TEXT_LOGIN_USER_ID, ID_LOGIN_USER, SCREEN22_USER_Y, false, !arena);
    LoginLayout_Row(TEXT_LOGIN_PASSWORD, ID_LOGIN_PASSWORD, SCREEN22_PASSWORD_Y, true, true);
    LoginLayout_Text(TEXT_REMEMBER_PASSWORD, SCREEN22_LABEL_X, SCREEN22_REMEMBER_Y,
                     SCREEN22_LABEL_WIDTH);
    LoginLayout_CheckBox(ID_LOGIN_REMEMBER, SCREEN22_CHECK_X, SCREEN22_CHECK_Y);
    LoginLayout_Button(ID_LOGIN_BACK, "mjscex", SCREEN22_BACK_X, TEXT_LOGIN_HELP_BACK,
                       Default_Button_Callback);
    LoginLayout_Button(ID_LOGIN_NEW_ACCOUNT, "mjnid", SCREEN22_NEW_X, TEXT_LOGIN_HELP_NEW_ACCOUNT,
                       Default_Button_Callback);
    LoginLayout_Button(ID_LOGIN_OK, "mjscok", SCREEN22_OK_X, TEXT_LOGIN_HELP_LOG_IN,
                       Login_Form_Callback);
    LoginLayout_KeyControl(ID_LOGIN_KEYS, Next_Field_Focus);
    const ControlDesc* board = LoginLayout_Place();
    Control* root = board ? Init_Menu_Board(board, Login_Panel_Init, nullptr) : nullptr;
    if (root == nullptr) return nullptr;
    if (Lobby_Client_Hooks.noticeRemove)
        for (i32 slot = 0; slot < LOGIN_NOTICE_SLOTS; ++slot) Lobby_Client_Hooks.noticeRemove(slot);
    // Online commands stay off while this screen is up; Exit_Login_Panel turns them on again.
    OnlineCommandEnabled = 0;
    // The number keys need Ctrl or Alt here so that plain digits can be typed into the fields.
    Panel_SetHotKey(ID_LOGIN_BACK, LOGIN_KEY_1, LOGIN_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_LOGIN_BACK, LOGIN_KEY_ESC, LOGIN_MASK_NONE);
    Panel_SetHotKey(ID_LOGIN_NEW_ACCOUNT, LOGIN_KEY_2, LOGIN_MASK_CTRL_OR_ALT);
    Panel_SetHotKey(ID_LOGIN_OK, LOGIN_KEY_4, LOGIN_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_LOGIN_OK, LOGIN_KEY_ENTER, LOGIN_MASK_NONE);
    Panel_SetHotKey(ID_LOGIN_KEYS, LOGIN_KEY_TAB, LOGIN_MASK_NONE);
    return root;
}

i32 Login_Panel_Init(const ControlDesc*, Control* root) {
    // Cleared even when the board is refused below, so no user id from an earlier visit survives.
    std::memset(LoginUserId, 0, sizeof LoginUserId);
    if (root == nullptr || root->type != CT_CONTAINER) return 0;
    const i32 names = Login_Name_Count();
    if (Arena_Start_Mode()) {
        if (Cmd_Line_Start.playerId)
            Login_Set_Field_Text(root, ID_LOGIN_USER, Cmd_Line_Start.playerId);
    } else if (names == 0) {
        // The list is brought to two entries, so that a later visit finds the one at
        // LOGIN_NAME_ENTRY. Nobody has logged in yet, so the remembered password is not asked for
        // either.
        Login_Add_Name(LOGIN_UNKNOWN_NAME);
        Login_Add_Name(LOGIN_UNKNOWN_NAME);
        return 1;
    } else if (names == 1) {
        Login_Add_Name(LOGIN_UNKNOWN_NAME);
    } else if (Connect_Front_Hooks.nameGet) {
        const char* name = Connect_Front_Hooks.nameGet(LOGIN_NAME_ENTRY);
        Login_Set_Field_Text(root, ID_LOGIN_USER, name ? name : "");
    }
    const char* remembered =
        Login_Front_Hooks.recallPassword ? Login_Front_Hooks.recallPassword() : nullptr;
    if (remembered && remembered[0]) {
        Login_Set_Field_Text(root, ID_LOGIN_PASSWORD, remembered);
        // The box is checked by a click so that its state is a real one. Left unchecked, it would
        // make Login_Take_Fields forget the password on the way out.
        Login_Click(root, FindCtrl(root, ID_LOGIN_REMEMBER));
    }
    return 1;
}

// Reads the fields, closes the panel and acts on the id it was closed with. The order matters: the
// fields belong to the board and must be read before Close_Panel.
void Exit_Login_Panel() {
    Control* root = Main_Board();
    // All three controls must be present; on any other board the login data stays as it was.
    if (root && FindCtrl(root, ID_LOGIN_REMEMBER) && FindCtrl(root, ID_LOGIN_USER) &&
        FindCtrl(root, ID_LOGIN_PASSWORD))
        Login_Take_Fields(root);
    const i32 result = Close_Panel(root);
    switch (result) {
        case ID_LOGIN_OK:
            Login_Log_In();
            break;
        case ID_LOGIN_NEW_ACCOUNT:
            SetNextPanel(SCREEN_ONLINE_NEW_ACCOUNT, 0);
            break;
        case ID_LOGIN_BACK:
            Login_Leave_Service();
            SetNextPanel(SCREEN_FRONT_MAIN_MENU, 0);
            break;
        default:
            // Other ids are offered to the main menu first. If it takes the command, the service
            // is left; if not, this screen is loaded again.
            if (Connect_Front_Hooks.mainMenuCommand && Connect_Front_Hooks.mainMenuCommand(result))
                Login_Leave_Service();
            else
                ReloadPanel();
            break;
    }
    // Reached on every way out, failed logins and reloads included.
    OnlineCommandEnabled = 1;
}
