/*
 * Puts the program's windows, input and screen output on SDL2. Create_Sdl2_Backend starts SDL and
 * must come first; the main loop then sleeps in Wait_Events and calls Pump_Events, which drains
 * SDL's queue through Handle and redraws at most once afterwards. Handle turns events into posted
 * window messages or calls of Backend_Input_Hooks, finding the target window by its SDL id in
 * windows_. Pictures reach a window by two ways: Present shows the captured primary surface in the
 * DirectDraw window, and Present_Own shows what a dialog drew itself.
 */
#include "platform/sdl2/backend_sdl2.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/backend_input.h"
#include "platform/ddraw.h"
#include "platform/dialog.h"
#include "platform/imm.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/screen_capture.h"
#include "platform/window_record.h"

namespace {
// The SDL side of one PlatformWindow, hung on its backendData by Open_Window and freed by
// Close_Window. While it hangs there, window and renderer are both non-null; the texture is made
// when the first picture is drawn.
struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The size the texture was last made for. A picture of another size makes the drawing code
    // replace the texture, and To_Page scales pointer positions into this size.
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_Rect shown{0, 0, 0, 0};  // where the picture lies in the window
    ScreenPicture own;           // what the program drew itself (a dialog)
};

// The window must not be null. The result is null once Close_Window has run, so callers test it
// before use.
SdlWindow* Of(PlatformWindow* window) {
    return static_cast<SdlWindow*>(window->backendData);
}

class Sdl2Backend : public PlatformBackend {
  public:
    explicit Sdl2Backend(Uint32 wakeEvent) : wakeEvent_(wakeEvent) {}

    const char* Name() const override { return "sdl2"; }

    // SDL has no call to drop a composition: stopping and restarting text
    // input ends it.
    void Cancel_Composition() override {
        SDL_StopTextInput();
        SDL_StartTextInput();
    }

    // False also for an empty string, so a caller that gets true has at least one byte of text.
    bool Clipboard_Utf8(std::string* text) override {
        if (!SDL_HasClipboardText()) return false;
        char* got = SDL_GetClipboardText();
        if (got == nullptr) return false;
        *text = got;
        // The string was allocated by SDL and has to go back through SDL_free, after it has been
        // copied.
        SDL_free(got);
        return !text->empty();
    }

    bool Open_Window(PlatformWindow* window) override {
        // An empty or inverted client rectangle still gives a window of at least 1 x 1: left 10
        // and right 10 make a width of 1.
        int w = std::max(1, window->client.right - window->client.left);
        int h = std::max(1, window->client.bottom - window->client.top);
        // Created hidden, so nothing appears until Show_Window is called.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (window->style & WS_POPUP)
            flags |= SDL_WINDOW_BORDERLESS;
        else
            flags |= SDL_WINDOW_RESIZABLE;
        auto* sdl = new SdlWindow();
        sdl->window = SDL_CreateWindow(window->title.c_str(), window->client.left,
                                       window->client.top, w, h, flags);
        if (!sdl->window) {
            delete sdl;
            return false;
        }
        // Flags of 0 let SDL choose, which favours an accelerated driver; the software renderer is
        // tried when that fails.
        sdl->renderer = SDL_CreateRenderer(sdl->window, -1, 0);
        if (!sdl->renderer)
            sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
        // Both attempts failed: the window is undone here and backendData stays as it was, so a
        // false return leaves nothing to close.
        if (!sdl->renderer) {
            SDL_DestroyWindow(sdl->window);
            delete sdl;
            return false;
        }
        window->backendData = sdl;
        // SDL events name their window by id alone; this entry is what lets Find lead them back to
        // the PlatformWindow.
        windows_[SDL_GetWindowID(sdl->window)] = window;
        return true;
    }

    void Close_Window(PlatformWindow* window) override {
        SdlWindow* sdl = Of(window);
        if (!sdl) return;
        // The id has to be read while the SDL window still exists. With the entry gone, events
        // still queued for this window find nothing and are dropped instead of reaching a dead
        // pointer.
        windows_.erase(SDL_GetWindowID(sdl->window));
        // The texture belongs to the renderer and the renderer to the window, so they are
        // destroyed in that order.
        if (sdl->texture) SDL_DestroyTexture(sdl->texture);
        SDL_DestroyRenderer(sdl->renderer);
        SDL_DestroyWindow(sdl->window);
        delete sdl;
        window->backendData = nullptr;
    }

    void Show_Window(PlatformWindow* window, int command) override {
        SdlWindow* sdl = Of(window);
        if (!sdl) return;
        switch (command) {
            case SW_HIDE:
                SDL_HideWindow(sdl->window);
                break;
            case SW_MINIMIZE:
                SDL_MinimizeWindow(sdl->window);
                break;
            case SW_RESTORE:
                SDL_RestoreWindow(sdl->window);
                break;
            default:
                SDL_ShowWindow(sdl->window);
                break;
        }
        // Asks the next Pump_Events to draw the screen again, since a window that was hidden or
        // minimized may have lost its contents.
        dirty_ = true;
    }

    void Desktop_Size(int* width, int* height) override {
        SDL_DisplayMode mode;
        // Display 0 is asked; if SDL cannot tell its mode, 1024 x 768 is assumed so the caller
        // gets a usable size either way.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            *width = mode.w;
            *height = mode.h;
        } else {
            *width = 1024;
            *height = 768;
        }
    }

    void Pump_Events() override {
        bool capture = capture_.load();
        // Applies what Capture_Pointer asked for. The switch is made here, and only on a change,
        // because SDL's video calls belong on the main thread while the request may come from
        // another.
        if (capture != captured_) {
            SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
            captured_ = capture;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
        // After the queue is empty, so changes caused by these events are shown in the same round,
        // and many changes cost one drawing.
        if (dirty_) Present();
    }

    // With a null event pointer SDL leaves the event in the queue, so Pump_Events still finds
    // whatever ended the wait.
    void Wait_Events(u32 ms) override { SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)); }

    // Ends a Wait_Events from any thread by pushing the registered event. Handle has no case for
    // it, so it has no other effect.
    void Wake() override {
        SDL_Event event{};
        event.type = wakeEvent_;
        SDL_PushEvent(&event);
    }

    void Screen_Changed() override { dirty_ = true; }

    void Show_Picture(PlatformWindow* window, const ScreenPicture& picture) override {
        SdlWindow* sdl = Of(window);
        if (!sdl) return;
        // A dialog keeps the size its template gives.
        if (sdl->own.width == 0) SDL_SetWindowResizable(sdl->window, SDL_FALSE);
        // A copy is kept so that Window_Event can redraw the dialog when it is uncovered or
        // restored, without asking the program again.
        sdl->own = picture;
        Present_Own(sdl);
    }

    void Capture_Pointer(bool captured) override {
        // Stored before the wake, so the main loop that wakes up already reads the new value.
        capture_.store(captured);
        Wake();
    }

    int Message_Box(HWND owner, const char* text, const char* caption, UINT type) override {
        Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        // The icon is a number held in these four bits, not a set of flags, so the whole field is
        // compared; testing single bits would mix up icons that share one.
        if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
        if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
        // An owner without an SDL window gives a box without a parent.
        SDL_Window* parent = owner && Of(owner) ? Of(owner)->window : nullptr;
        // Each button's id is the Win32 answer itself, so the pressed id can be returned without
        // translation. Return picks the first button and Escape the second.
        SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                                            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
        SDL_MessageBoxButtonData okCancel[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
        SDL_MessageBoxButtonData ok[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
             IDOK, "OK"}};
        // Starts as a plain OK box; the button field of type, the lowest four bits, may swap in
        // one of the pairs. The box only points at the arrays, which therefore must live until
        // SDL_ShowMessageBox returns.
        SDL_MessageBoxData box{flags, parent, caption, text, 1, ok, nullptr};
        if ((type & 0xF) == MB_YESNO) box.numbuttons = 2, box.buttons = yesNo;
        if ((type & 0xF) == MB_OKCANCEL) box.numbuttons = 2, box.buttons = okCancel;
        int pressed = box.buttons[0].buttonid;
        SDL_ShowMessageBox(&box, &pressed);
        return pressed;
    }

  private:
    // Null for an id not in the map, such as that of a window closed while its events were still
    // queued. The map does not own the windows.
    PlatformWindow* Find(Uint32 id) {
        auto it = windows_.find(id);
        return it == windows_.end() ? nullptr : it->second;
    }

    // Windows with takesInput get their clicks, wheel turns and key presses as messages, and those
    // stop there; otherwise they go to the hooks. A hook may be unset, so each is tested before
    // its call.
    void Handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_WINDOWEVENT:
                Window_Event(event.window);
                break;
            case SDL_MOUSEMOTION:
                if (Backend_Input_Hooks.Mouse_Motion) {
                    i32 x = 0, y = 0;
                    // The position is converted to page pixels, but the relative motion is passed
                    // on as SDL gives it, since in relative mode the motion is what counts and the
                    // position may stand still.
                    To_Page(event.motion.windowID, event.motion.x, event.motion.y, &x, &y);
                    Backend_Input_Hooks.Mouse_Motion(x, y, event.motion.xrel, event.motion.yrel);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (Post_Dialog_Button(event.button)) break;
                if (Backend_Input_Hooks.Mouse_Button) {
                    // The hook numbers the buttons 0 left, 1 right, 2 middle; others become -1 and
                    // are dropped.
                    int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                                 : event.button.button == SDL_BUTTON_RIGHT  ? 1
                                 : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                            : -1;
                    if (button >= 0)
                        Backend_Input_Hooks.Mouse_Button(button, event.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (PlatformWindow* window = Find(event.wheel.windowID);
                    window && window->takesInput) {
                    // The turn travels in the high word as a signed 16-bit amount: one notch down
                    // is -1 x 120, stored as 65416, and the receiver has to read it back as
                    // signed.
                    PostMessageA(window, WM_MOUSEWHEEL,
                                 MAKEWPARAM(0, static_cast<WORD>(event.wheel.y * WHEEL_DELTA)), 0);
                    break;
                }
                if (Backend_Input_Hooks.Mouse_Wheel) Backend_Input_Hooks.Mouse_Wheel(event.wheel.y);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Alt+F4 asks the window to close, as the system does.
                if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F4 &&
                    (event.key.keysym.mod & KMOD_ALT)) {
                    if (PlatformWindow* window = Find(event.key.windowID))
                        PostMessageA(window, WM_CLOSE, 0, 0);
                    break;
                }
                if (event.type == SDL_KEYDOWN && Post_Dialog_Key(event.key)) break;
                if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_LANG1)
                    if (PlatformWindow* window = Find(event.key.windowID))
                        Platform_Hangul_Key(window);
                // Auto-repeated presses are left out, so the hook sees a held key as one press and
                // one release.
                if (Backend_Input_Hooks.Key && !event.key.repeat)
                    Backend_Input_Hooks.Key(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                if (Backend_Input_Hooks.Text_Input) Backend_Input_Hooks.Text_Input(event.text.text);
                if (PlatformWindow* window = Find(event.text.windowID))
                    Platform_Text_Typed(window, event.text.text);
                break;
            case SDL_TEXTEDITING:
                if (PlatformWindow* window = Find(event.edit.windowID))
                    Platform_Text_Editing(window, event.edit.text);
                break;
            default:
                break;
        }
    }

    void Window_Event(const SDL_WindowEvent& event) {
        PlatformWindow* window = Find(event.windowID);
        if (!window) return;
        switch (event.event) {
            case SDL_WINDOWEVENT_CLOSE:
                PostMessageA(window, WM_CLOSE, 0, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Both messages are posted, not sent, so the window handles them in this order
                // when it next reads its queue: the application's activation first, then the
                // focus.
                PostMessageA(window, WM_ACTIVATEAPP, 1, 0);
                PostMessageA(window, WM_SETFOCUS, 0, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                PostMessageA(window, WM_ACTIVATEAPP, 0, 0);
                PostMessageA(window, WM_KILLFOCUS, 0, 0);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
                dirty_ = true;
                // A width above 0 marks a window that has been given its own picture; it is
                // redrawn at once, while the screen waits for Present.
                if (Of(window) && Of(window)->own.width > 0) Present_Own(Of(window));
                break;
            default:
                break;
        }
    }

    // A dialog's window takes its left button as window messages at client
    // coordinates.
    bool Post_Dialog_Button(const SDL_MouseButtonEvent& event) {
        PlatformWindow* window = Find(event.windowID);
        if (!window || !window->takesInput) return false;
        // Other buttons are not posted, yet the function still returns true, so they do not leak
        // through to the game's mouse hook.
        if (event.button == SDL_BUTTON_LEFT) {
            PostMessageA(window, event.type == SDL_MOUSEBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP,
                         0, MAKELPARAM(static_cast<WORD>(event.x), static_cast<WORD>(event.y)));
        }
        return true;
    }

    // ... and the keys that are characters to it: Return, Escape, Backspace
    // (typed text arrives as WM_CHAR already).
    bool Post_Dialog_Key(const SDL_KeyboardEvent& event) {
        PlatformWindow* window = Find(event.windowID);
        if (!window || !window->takesInput) return false;
        WPARAM code = 0;
        switch (event.keysym.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                code = CHAR_RETURN;
                break;
            case SDLK_ESCAPE:
                code = CHAR_ESCAPE;
                break;
            case SDLK_BACKSPACE:
                code = CHAR_BACKSPACE;
                break;
            default:
                // Any other key press is swallowed too: the dialog has the keyboard, and its
                // letters come by way of SDL_TEXTINPUT.
                return true;
        }
        PostMessageA(window, WM_CHAR, code, 1);
        return true;
    }

    void Present_Own(SdlWindow* sdl) {
        const ScreenPicture& picture = sdl->own;
        if (picture.width <= 0 || picture.height <= 0) return;
        // The texture is reused while the picture keeps its size. If making a new one fails, the
        // pointer is null and the next call tries again.
        if (!sdl->texture || sdl->textureWidth != picture.width ||
            sdl->textureHeight != picture.height) {
            if (sdl->texture) SDL_DestroyTexture(sdl->texture);
            sdl->texture =
                SDL_CreateTexture(sdl->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                  picture.width, picture.height);
            sdl->textureWidth = picture.width;
            sdl->textureHeight = picture.height;
        }
        if (!sdl->texture) return;
        // The pitch is the length of a row in bytes: three per pixel without padding, so 320
        // pixels make 960.
        SDL_UpdateTexture(sdl->texture, nullptr, picture.rgb.data(), picture.width * 3);
        SDL_RenderClear(sdl->renderer);
        // Null rectangles stretch the whole picture over the whole window. shown is not touched,
        // so To_Page leaves this window's coordinates unscaled.
        SDL_RenderCopy(sdl->renderer, sdl->texture, nullptr, nullptr);
        SDL_RenderPresent(sdl->renderer);
    }

    // Window pixels to page pixels: undoes the scaling of Present.
    void To_Page(Uint32 id, int wx, int wy, i32* x, i32* y) {
        PlatformWindow* window = Find(id);
        SdlWindow* sdl = window ? Of(window) : nullptr;
        // No picture has been placed by Present yet, so there is no scale to undo. This also keeps
        // the divisions below from dividing by zero. With a 640 x 480 page shown at x 100, 800
        // wide, window x 500 gives (500 - 100) * 640 / 800 = 320; x 50, in the left bar, gives -40
        // and is clamped to 0.
        if (!sdl || sdl->shown.w <= 0 || sdl->shown.h <= 0) {
            *x = wx, *y = wy;
            return;
        }
        *x = std::clamp((wx - sdl->shown.x) * sdl->textureWidth / sdl->shown.w, 0,
                        sdl->textureWidth - 1);
        *y = std::clamp((wy - sdl->shown.y) * sdl->textureHeight / sdl->shown.h, 0,
                        sdl->textureHeight - 1);
    }

    // Shows page 0 in the DirectDraw window, scaled with its aspect kept.
    void Present() {
        // Cleared before the early return as well: with no window to show the screen in, the
        // request is dropped and not tried again on every pump.
        dirty_ = false;
        HWND owner = Platform_DD_Window();
        if (!IsWindow(owner) || !Of(owner)) return;
        SdlWindow* sdl = Of(owner);
        ScreenPicture picture;
        // The clear colour is what remains visible as bars where the scaled picture does not
        // reach.
        SDL_SetRenderDrawColor(sdl->renderer, 0, 0, 0, 255);
        SDL_RenderClear(sdl->renderer);
        const bool captured = Platform_Screen_Capture(&picture);
        // Reading page 0 locks it, which marks it changed: that is not a
        // change to show again.
        dirty_ = false;
        if (captured && picture.width > 0 && picture.height > 0) {
            if (!sdl->texture || sdl->textureWidth != picture.width ||
                sdl->textureHeight != picture.height) {
                if (sdl->texture) SDL_DestroyTexture(sdl->texture);
                sdl->texture =
                    SDL_CreateTexture(sdl->renderer, SDL_PIXELFORMAT_RGB24,
                                      SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
                sdl->textureWidth = picture.width;
                sdl->textureHeight = picture.height;
            }
            if (sdl->texture) {
                SDL_UpdateTexture(sdl->texture, nullptr, picture.rgb.data(), picture.width * 3);
                int ww = 0, wh = 0;
                SDL_GetRendererOutputSize(sdl->renderer, &ww, &wh);
                // The largest rectangle of the picture's aspect that fits.
                int w = ww, h = ww * picture.height / picture.width;
                // Full width is tried first, then full height if that is too tall. For 640 x 480
                // in a 1000 x 600 window, w 1000 gives h 750, which is over 600, so h becomes 600
                // and w 800.
                if (h > wh) h = wh, w = wh * picture.width / picture.height;
                // Centred, so the example lies at x 100, y 0. To_Page relies on this rectangle to
                // map the pointer back.
                sdl->shown = SDL_Rect{(ww - w) / 2, (wh - h) / 2, w, h};
                SDL_RenderCopy(sdl->renderer, sdl->texture, nullptr, &sdl->shown);
            }
        }
        SDL_RenderPresent(sdl->renderer);
    }

    Uint32 wakeEvent_;
    // Set when the screen may need drawing again and cleared by Present; requests made between two
    // pumps merge into one.
    bool dirty_ = false;
    std::atomic<bool> capture_{false};  // asked for, from any thread
    bool captured_ = false;             // in force (main thread)
    std::map<Uint32, PlatformWindow*> windows_;
};
}  // namespace

PlatformBackend* Create_Sdl2_Backend() {
    // The program ends on Ctrl+C as any other; closing the window is its
    // WM_CLOSE.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hint above must be set before this call, because SDL reads it while starting up.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    std::atexit(SDL_Quit);
    Uint32 wake = SDL_RegisterEvents(1);
    // SDL answers with the largest Uint32 when it has no event numbers left. Without a number of
    // its own Wake could not work, so the start counts as failed.
    if (wake == static_cast<Uint32>(-1)) {
        SDL_Quit();
        return nullptr;
    }
    return new Sdl2Backend(wake);
}
