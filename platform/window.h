// Windows of the program. The display layer creates the main window; until
// then no window exists and callers pass a null handle.
#pragma once

#include "platform/types.h"

struct PlatformWindow;
using HWND = PlatformWindow*;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// The window's previous visibility (non-zero when it was visible).
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
