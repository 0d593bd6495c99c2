// Steps the login screens share: leaving the service, the stored names,
// closing the board with a result and the lobby window after a login.
#pragma once

#include "platform/types.h"

class Control;

// Stops the lobby client's threads, logs out and stops the client.
void Login_Leave_Service();
// The board closes with the result, as a button that posts it.
void Login_Post(Control* control, i32 result);
// After a successful login or new account: the searches start from the
// user, the ignore list is emptied and the lobby window opens.
void Login_Enter_Lobby();
// The user id into the network player name.
void Login_Set_Player_Name();
// Result codes of the hot keys' modifier masks and scan codes.
constexpr i16 LOGIN_KEY_ESC = 1, LOGIN_KEY_1 = 2, LOGIN_KEY_2 = 3, LOGIN_KEY_4 = 5,
              LOGIN_KEY_TAB = 15, LOGIN_KEY_ENTER = 28;
constexpr i16 LOGIN_MASK_NONE = 0, LOGIN_MASK_CTRL_OR_ALT = 60;
