#include "platform/window.h"

#include "platform/window_record.h"

BOOL ShowWindow(HWND window, int command) {
    if (!window) return 0;
    BOOL wasVisible = window->showCommand != SW_HIDE && window->showCommand != SW_MINIMIZE;
    window->showCommand = command;
    return wasVisible;
}

BOOL UpdateWindow(HWND window) { return window ? 1 : 0; }
