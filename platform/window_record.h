// The record behind a window handle, for the window layer and its backends.
#pragma once

#include <atomic>
#include <string>

#include "platform/window.h"

struct PlatformWindow {
    WNDPROC proc = nullptr;
    std::string className;
    std::string title;
    DWORD style = 0;
    bool hasMenu = false;
    RECT outer{};   // outer rectangle on the desktop
    RECT client{};  // client area on the desktop
    int showCommand = SW_HIDE;
    std::atomic<bool> alive{true};  // messages may be posted from other threads
    // A dialog's window: the backend posts its mouse buttons and keys to it
    // as window messages.
    bool takesInput = false;
    void* backendData = nullptr;  // the backend's own window, if it has one
};

// The first window not yet destroyed, or null.
HWND Platform_First_Open_Window();
