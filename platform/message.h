// The thread's window-message queue: posted messages and the messages the
// backend makes of its events (a closed window, focus changes).
#pragma once

#include "platform/window.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// The window messages the program handles.
constexpr UINT WM_NULL = 0x000;
constexpr UINT WM_CREATE = 0x001;
constexpr UINT WM_DESTROY = 0x002;
constexpr UINT WM_SETFOCUS = 0x007;
constexpr UINT WM_KILLFOCUS = 0x008;
constexpr UINT WM_PAINT = 0x00F;
constexpr UINT WM_CLOSE = 0x010;
constexpr UINT WM_QUIT = 0x012;
constexpr UINT WM_ACTIVATEAPP = 0x01C;
constexpr UINT WM_SETCURSOR = 0x020;
constexpr UINT WM_KEYDOWN = 0x100;
constexpr UINT WM_KEYUP = 0x101;
constexpr UINT WM_CHAR = 0x102;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x10D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x10E;
constexpr UINT WM_IME_COMPOSITION = 0x10F;
constexpr UINT WM_TIMER = 0x113;
constexpr UINT WM_IME_SETCONTEXT = 0x281;
constexpr UINT WM_IME_NOTIFY = 0x282;
constexpr UINT WM_IME_COMPOSITIONFULL = 0x284;
constexpr UINT WM_USER = 0x400;

constexpr UINT PM_NOREMOVE = 0x0;
constexpr UINT PM_REMOVE = 0x1;

// Takes (or, with PM_NOREMOVE, looks at) the first waiting message for the
// window (null: any window) within the filter range (0, 0: all); 0 when none.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag);
// Waits for a message: 0 for WM_QUIT, 1 for any other.
BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of the message's window; 0 for messages to no window.
LRESULT DispatchMessageA(const MSG* msg);
// Queues a message for a window (from any thread); 0 for a destroyed window.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT with the exit code.
void PostQuitMessage(int exitCode);
// Gives the processor up for at most ms milliseconds, or until a message is
// posted or the window system has an event: the pause of a loop that found
// nothing to do. It returns at once in a replay (the messages are the
// record's, and waiting would only slow it) and on a driven clock (time
// moves only when the test moves it).
void Wait_For_Message(u32 ms);

// Drops every waiting message (tests).
void Platform_Clear_Messages();
