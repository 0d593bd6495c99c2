// Window timers: WM_TIMER posted to a window every period, on the
// millisecond clock, as the message calls look for messages.
#pragma once

#include "platform/window.h"

using UINT_PTR = std::uintptr_t;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// The timer's id (nonzero) or 0. A window holds one timer per id.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
// Posts WM_TIMER for every timer whose period has passed.
void Platform_Post_Due_Timers();
