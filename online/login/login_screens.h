// The two screens through which a player enters the online service, the
// login screen (22) and the new-account screen (25), and the box that tells
// why a login failed (80). Main thread only.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Control ids of the screens.
constexpr u16 ID_LOGIN_PANEL = 1396;
constexpr u16 ID_LOGIN_USER = 1220;
constexpr u16 ID_LOGIN_PASSWORD = 1221;
constexpr u16 ID_LOGIN_REMEMBER = 1420;
constexpr u16 ID_LOGIN_OK = 1000;
constexpr u16 ID_LOGIN_BACK = 1002;
constexpr u16 ID_LOGIN_NEW_ACCOUNT = 1073;
constexpr u16 ID_LOGIN_KEYS = 1406;
constexpr u16 ID_ACCOUNT_USER = 1221;
constexpr u16 ID_ACCOUNT_PASSWORD = 1222;
constexpr u16 ID_ACCOUNT_CONFIRM = 1223;
constexpr u16 ID_ACCOUNT_CONTACT = 1224;
constexpr u16 ID_RESULT_TEXT = 1;
constexpr u16 ID_RESULT_SECOND = 2;

// Screens these lead to.
constexpr i32 SCREEN_FRONT_MAIN_MENU = 1;
constexpr i32 SCREEN_LOGIN_MESSAGE = 50;

// Messages.
constexpr i32 TEXT_LOGIN_USER_ID = 4603;
constexpr i32 TEXT_ACCOUNT_USER_ID = 4604;
constexpr i32 TEXT_REMEMBER_PASSWORD = 4620;
constexpr i32 TEXT_CONFIRM_PASSWORD = 4621;
constexpr i32 TEXT_LOGIN_PASSWORD = 4622;
constexpr i32 TEXT_CONTACT = 4651;
constexpr i32 TEXT_ACCOUNT_HINT_1 = 28185;
constexpr i32 TEXT_ACCOUNT_HINT_2 = 28186;
constexpr i32 TEXT_BAD_USER_ID = 28187;
constexpr i32 TEXT_LOGIN_HELP_CREATE = 4000;
constexpr i32 TEXT_LOGIN_HELP_LOG_IN = 4002;
constexpr i32 TEXT_LOGIN_HELP_ACCOUNT_BACK = 4020;
constexpr i32 TEXT_LOGIN_HELP_BACK = 4021;
constexpr i32 TEXT_LOGIN_HELP_NEW_ACCOUNT = 28251;
// The message of a login or account result code 1..6; 0 for others.
i32 Login_Result_Text(i32 code);
// Result 2, a refused password, is also the text of an unconfirmed one.
constexpr i32 TEXT_PASSWORD_MISMATCH = 28084;

// The name the login screen puts into an empty stored-name list.
constexpr char LOGIN_UNKNOWN_NAME[] = "Unknown";
// The stored name that holds the last online user id.
constexpr i32 LOGIN_NAME_ENTRY = 1;

// Screen 22.
Control* Create_Login_Panel(i32 argument);
void Exit_Login_Panel();
i32 Login_Panel_Init(const ControlDesc* desc, Control* root);
// Screen 25.
Control* Create_NewAccount_Panel(i32 argument);
void Exit_NewAccount_Panel();
i32 New_Account_Form_Init(const ControlDesc* desc, Control* root);
i32 NewAccount_Next_Field(const InputEvent* event, Control* control, i32 code);
// Screen 80.
Control* Create_LoginResult_Panel(i32 argument);
void Exit_LoginResult_Panel();

// The login form's callbacks: the log-in button and Tab between the fields.
i32 Login_Form_Callback(const InputEvent* event, Control* control, i32 code);
i32 Next_Field_Focus(const InputEvent* event, Control* control, i32 code);

// 1 when the text may be used as a user id: at least 3 bytes, none of
// space, '"', '*', '/', ':', '<', '>', '?', '\' and '|' outside the trail
// byte of a double-byte character of the running code page.
i32 Is_Valid_User_Id(const char* text);

// Fills the screen table's rows 22, 25 and 80, and the guild form's name
// check.
void Install_Login_Screens();
