// The callbacks of the login and new-account forms: the log-in button, Tab
// between the fields and the new-account form's first focus.
#include "core/shell/command_line.h"
#include "core/shell/game_wndproc.h"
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

// Takes the log-in id out of its field while the form still stands, then posts the pressed
// control's id. Events other than an activation return 1 untouched, and the online command returns
// 0 without a post.
i32 Login_Form_Callback(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED || control == nullptr) return 1;
    if (control->id == ONLINE_COMMAND_ID) return 0;
    if (control->id == ID_LOGIN_OK) {
        char user[LOGIN_USER_ID_SIZE];
        Login_Field_User_Id(control->GetRoot(), ID_LOGIN_USER, user);
        // Login_Log_In tests this record once the panel has closed and reloads the screen when it
        // is empty, so it has to be filled before the post.
        Copy_Limited_String(Online_Records.localRanking.userId, user, LOGIN_USER_ID_SIZE);
    }
    Login_Post(control, control->id);
    return 1;
}

// Moves to the password only when the user field alone has an open edit box, and to the user field
// otherwise. In the arena mode the user id is plain text, Login_Field gives null for it, and the
// key does nothing.
i32 Next_Field_Focus(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED || control == nullptr) return 1;
    Control* root = control->GetRoot();
    EditControl* user = Login_Field(root, ID_LOGIN_USER);
    EditControl* password = Login_Field(root, ID_LOGIN_PASSWORD);
    if (user == nullptr || password == nullptr) return 1;
    Cancel_IME_Composition();
    Login_Click(root, user->editBox && !password->editBox ? password : user);
    return 1;
}

i32 NewAccount_Next_Field(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED || control == nullptr) return 1;
    Control* root = control->GetRoot();
    Control* field = Find_Active_Edit(root);
    // With no field active, a text edit control of the form is looked up instead.
    if (field == nullptr) field = FindCtrlEx(root, 0, CT_EDIT, PT_TEXT);
    if (field == nullptr) return 1;
    Cancel_IME_Composition();
    // An open edit box hands the focus on; a field without one is clicked, so the first press
    // enters the form rather than skipping a field.
    if (static_cast<EditControl*>(field)->editBox)
        Focus_Next_Edit(field);
    else
        Login_Click(root, field);
    return 1;
}

i32 New_Account_Form_Init(const ControlDesc*, Control* root) {
    if (root == nullptr) return 0;
    // The fixed id of the arena hall stands in its field from the start.
    const char* user =
        LoginUserId[0] || !Arena_Start_Mode() ? LoginUserId : Cmd_Line_Start.playerId;
    // A known id fills both fields and leaves the password's confirmation as the next thing to
    // type. With no id the form stays blank and nothing is clicked.
    if (user && user[0]) {
        Login_Set_Field_Text(root, ID_ACCOUNT_USER, user);
        Login_Set_Field_Text(root, ID_ACCOUNT_PASSWORD, Current_Password());
        Login_Click(root, FindCtrl(root, ID_ACCOUNT_CONFIRM));
    }
    return 1;
}
