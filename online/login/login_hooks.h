// What the login screens call of the front end, which is built above this
// library, beyond the connection screens' hooks (the board's place, the
// main-menu commands, the stored names' count, read and append, the message
// popup): replacing and deleting stored names, and the user profile's
// protected secret that keeps the remembered password. The front end fills
// these at start-up. Empty, no name changes and no password is remembered.
#pragma once

#include "platform/types.h"

struct LoginFrontHooks {
    // Stored name i := name; 0 outside the stored names.
    i32 (*nameSet)(i32 i, const char* name) = nullptr;
    // Deletes stored name i, closing the gap; 0 outside.
    i32 (*nameDelete)(i32 i) = nullptr;
    // The remembered password, null when none; only the login screen asks.
    const char* (*recallPassword)() = nullptr;
    // Keeps the password in the profile's protected secret; 0 when refused.
    i32 (*rememberPassword)(const char* password) = nullptr;
    void (*forgetPassword)() = nullptr;
};
extern LoginFrontHooks Login_Front_Hooks;
