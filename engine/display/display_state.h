// Display state shared by the display parts and the game.
#pragma once

#include "platform/window.h"

// The table of function entries through which all drawing goes. Every entry
// starts empty; the bound driver fills them.
struct DriverTable {
    void (*Drv_Suspend)() = nullptr;
};

extern DriverTable Driver_Table;

// The engine's main window: null until the display is created; never cleared.
extern HWND Main_Window;

HWND Get_Main_Window();
