// Where the backend delivers mouse and keyboard events. The hooks stay empty
// until the input layer fills them; an empty hook drops its events.
#pragma once

#include "platform/types.h"

struct BackendInputHooks {
    // Pointer position in page coordinates of the main window, and the
    // relative motion in window pixels.
    void (*Mouse_Motion)(i32 x, i32 y, i32 dx, i32 dy) = nullptr;
    // button 0 left, 1 right, 2 middle.
    void (*Mouse_Button)(i32 button, bool down) = nullptr;
    // Wheel steps, positive away from the user.
    void (*Mouse_Wheel)(i32 delta) = nullptr;
    // Keyboard scan codes as the backend reports them (USB HID usage ids).
    void (*Key)(i32 scanCode, bool down) = nullptr;
    // Typed text, UTF-8.
    void (*Text_Input)(const char* utf8) = nullptr;
};

extern BackendInputHooks Backend_Input_Hooks;
