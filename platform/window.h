// Windows of the program: window classes, windows, their client areas and
// the desktop metrics. A window is shown by the active backend (a real
// window under sdl2, a record in memory under headless); its messages flow
// through the queue of platform/message.h.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct PlatformWindow;
using HWND = PlatformWindow*;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = u16;
using HINSTANCE = void*;
using HICON = void*;
using HCURSOR = void*;
using HBRUSH = void*;
using HMENU = void*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct RECT {
    i32 left;
    i32 top;
    i32 right;
    i32 bottom;
};

struct POINT {
    i32 x;
    i32 y;
};

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Class styles.
constexpr UINT CS_VREDRAW = 0x1;
constexpr UINT CS_HREDRAW = 0x2;

// Window styles.
constexpr DWORD WS_POPUP = 0x1;
constexpr DWORD WS_CAPTION = 0x2;
constexpr DWORD WS_SYSMENU = 0x4;
constexpr DWORD WS_MINIMIZEBOX = 0x8;

// Frame sizes that AdjustWindowRect adds around a client area.
constexpr i32 WINDOW_BORDER = 3;
constexpr i32 WINDOW_CAPTION = 22;
constexpr i32 WINDOW_MENU = 20;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// The standard arrow cursor for LoadCursorA.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(32512);

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

// 0 when the class has no procedure or name, or the name is taken.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
// 0 when no class of that name is registered.
BOOL UnregisterClassA(const char* className, HINSTANCE instance);
// Creates a window of a registered class at (x, y) with an outer size of
// width x height; null when the class is unknown or the backend refuses.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param);
// Sends WM_DESTROY to the window procedure and closes the window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The default handling: WM_CLOSE destroys the window; everything else 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window's previous visibility (non-zero when it was visible).
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);

// Client rectangle: (0, 0, client width, client height).
BOOL GetClientRect(HWND window, RECT* rect);
// Client coordinates to desktop coordinates.
BOOL ClientToScreen(HWND window, POINT* point);
// Grows a client rectangle to the outer rectangle of a window of that style.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
int GetSystemMetrics(int index);
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
