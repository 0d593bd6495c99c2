// The backend under the platform layer: headless (memory only) or sdl2 (a
// real window). It owns the real windows, turns its events into window
// messages and input-hook calls, shows page 0 and shows message boxes.
#pragma once

#include <string>

#include "platform/screen_capture.h"
#include "platform/window.h"

class PlatformBackend {
  public:
    virtual ~PlatformBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool Open_Window(PlatformWindow* window) = 0;
    virtual void Close_Window(PlatformWindow* window) = 0;
    virtual void Show_Window(PlatformWindow* window, int command) = 0;
    virtual void Desktop_Size(int* width, int* height) = 0;
    // The one event pump: posts window messages for pending events, feeds
    // the input hooks and shows page 0 when it changed.
    virtual void Pump_Events() = 0;
    // Waits up to ms milliseconds for an event (or a posted message).
    virtual void Wait_Events(u32 ms) = 0;
    // Page 0 changed; it is shown at the next pump.
    virtual void Screen_Changed() = 0;
    // Ends a Wait_Events early (a message was posted, maybe from another
    // thread).
    virtual void Wake() = 0;
    // An exclusive mouse device holds the pointer: the system pointer is
    // hidden and only its motion counts, since the program draws its own
    // cursor. Any thread may ask; the window takes it at the next pump.
    virtual void Capture_Pointer(bool captured) = 0;
    // Shows a picture of a window's client area that the program drew itself
    // (a dialog); the headless backend shows nothing.
    virtual void Show_Picture(PlatformWindow* window, const ScreenPicture& picture) {}
    // Throws away the desktop input method's composition (the headless
    // backend has none).
    virtual void Cancel_Composition() {}
    // The clipboard's text as UTF-8: false when it holds none. The headless
    // backend holds a test's text (platform/clipboard.h).
    virtual bool Clipboard_Utf8(std::string* text);
    // Shows a message box that was already recorded; the button pressed.
    virtual int Message_Box(HWND owner, const char* text, const char* caption, UINT type) = 0;
};

// The backend of this process, chosen on first use: TORV_BACKEND=headless or
// sdl2 forces one; otherwise sdl2 when it was built in and a display is
// there (DISPLAY or WAYLAND_DISPLAY set), else headless.
PlatformBackend& Platform_Backend();

// Whether this program was built with the sdl2 backend.
bool Platform_Has_Sdl2();

// Desktop size of the headless backend (1024 x 768 at start), for tests.
void Platform_Headless_Set_Desktop(int width, int height);
