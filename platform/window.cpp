/*
 * Keeps the registered window classes and the window records, and passes visible effects on to the
 * active backend. A window takes its procedure from its class, is opened by the backend, enters
 * the list and only then receives WM_CREATE; destroying it marks the record dead but leaves it
 * listed. One mutex guards both lists, not the fields of a record. It is not recursive, so
 * messages and backend calls go out with it released, since a window procedure may call back into
 * these functions.
 */
#include "platform/window.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/message.h"
#include "platform/window_record.h"

namespace {
// Lookups compare the copied name, so they do not depend on the caller's lpszClassName staying
// valid; the pointers inside wc are copied as they are.
struct ClassRecord {
    std::string name;
    WNDCLASSA wc;
};

std::mutex g_window_lock;
std::vector<ClassRecord> g_classes;
// Window records live as long as the process, so that a handle kept after
// DestroyWindow still names a (dead) record.
std::vector<std::unique_ptr<PlatformWindow>> g_windows;

// The caller holds g_window_lock. The result points into g_classes and is good only until the lock
// is released or the list changes.
const ClassRecord* Find_Class(const char* name) {
    for (const ClassRecord& c : g_classes)
        if (c.name == name) return &c;
    return nullptr;
}
}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName) return 0;
    std::lock_guard<std::mutex> hold(g_window_lock);
    if (Find_Class(windowClass->lpszClassName)) return 0;
    g_classes.push_back(ClassRecord{windowClass->lpszClassName, *windowClass});
    // The size after the insertion, so the first class gets 1 and not the 0 that means failure.
    return static_cast<ATOM>(g_classes.size());
}

BOOL UnregisterClassA(const char* className, HINSTANCE instance) {
    if (!className) return 0;
    std::lock_guard<std::mutex> hold(g_window_lock);
    for (auto it = g_classes.begin(); it != g_classes.end(); ++it) {
        if (it->name == className) {
            g_classes.erase(it);
            return 1;
        }
    }
    return 0;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param) {
    if (!className || width < 0 || height < 0) return nullptr;
    auto window = std::make_unique<PlatformWindow>();
    {
        // What the window needs is copied out under the lock, so unregistering the class later
        // does not affect it.
        std::lock_guard<std::mutex> hold(g_window_lock);
        const ClassRecord* cls = Find_Class(className);
        if (!cls) return nullptr;
        window->proc = cls->wc.lpfnWndProc;
        window->hasMenu = cls->wc.lpszMenuName != nullptr;
    }
    window->className = className;
    window->title = title ? title : "";
    window->style = style;
    window->outer = RECT{x, y, x + width, y + height};
    window->client = window->outer;
    // Takes the frame off the outer rectangle: 640 x 480 at (0, 0) with a caption and no menu
    // gives a client area from (3, 25) to (637, 477). A window smaller than its frame gets an
    // empty client area, not a negative one.
    if (style & WS_CAPTION) {
        window->client.left += WINDOW_BORDER;
        window->client.right -= WINDOW_BORDER;
        window->client.bottom -= WINDOW_BORDER;
        window->client.top += WINDOW_BORDER + WINDOW_CAPTION + (window->hasMenu ? WINDOW_MENU : 0);
        if (window->client.right < window->client.left) window->client.right = window->client.left;
        if (window->client.bottom < window->client.top) window->client.bottom = window->client.top;
    }
    // On refusal the record is freed here, before any list holds it.
    if (!Platform_Backend().Open_Window(window.get())) return nullptr;
    HWND handle = window.get();
    {
        std::lock_guard<std::mutex> hold(g_window_lock);
        g_windows.push_back(std::move(window));
    }
    // The record is already listed, so IsWindow holds for the handle while the procedure handles
    // WM_CREATE.
    SendMessageA(handle, WM_CREATE, 0, 0);
    return handle;
}

BOOL DestroyWindow(HWND window) {
    if (!IsWindow(window)) return 0;
    // Sent while the record is still alive, so the procedure can use the handle. A later call on
    // the dead window returns 0.
    SendMessageA(window, WM_DESTROY, 0, 0);
    Platform_Backend().Close_Window(window);
    window->alive = false;
    window->showCommand = SW_HIDE;
    return 1;
}

HWND Platform_First_Open_Window() {
    std::lock_guard<std::mutex> hold(g_window_lock);
    for (const auto& w : g_windows)
        if (w->alive) return w.get();
    return nullptr;
}

// Compares addresses before reading a record, so an unknown handle is not dereferenced.
BOOL IsWindow(HWND window) {
    if (!window) return 0;
    std::lock_guard<std::mutex> hold(g_window_lock);
    for (const auto& w : g_windows)
        if (w.get() == window) return w->alive ? 1 : 0;
    return 0;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

BOOL ShowWindow(HWND window, int command) {
    if (!window) return 0;
    // A minimized window counts as not visible. On a dead record the command is stored but the
    // backend is not called.
    BOOL wasVisible = window->showCommand != SW_HIDE && window->showCommand != SW_MINIMIZE;
    window->showCommand = command;
    if (window->alive) Platform_Backend().Show_Window(window, command);
    return wasVisible;
}

BOOL UpdateWindow(HWND window) {
    return IsWindow(window);
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (!IsWindow(window) || !rect) return 0;
    *rect = RECT{0, 0, window->client.right - window->client.left,
                 window->client.bottom - window->client.top};
    return 1;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    if (!IsWindow(window) || !point) return 0;
    point->x += window->client.left;
    point->y += window->client.top;
    return 1;
}

// With a caption, a client area of (0, 0) to (640, 480) becomes (-3, -25) to (643, 483); a menu
// moves the top to -45.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    if (!rect) return 0;
    if (style & WS_CAPTION) {
        rect->left -= WINDOW_BORDER;
        rect->right += WINDOW_BORDER;
        rect->bottom += WINDOW_BORDER;
        rect->top -= WINDOW_BORDER + WINDOW_CAPTION;
    }
    if (menu) rect->top -= WINDOW_MENU;
    return 1;
}

int GetSystemMetrics(int index) {
    int width = 0;
    int height = 0;
    Platform_Backend().Desktop_Size(&width, &height);
    if (index == SM_CXSCREEN) return width;
    if (index == SM_CYSCREEN) return height;
    return 0;
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    // Compared as a pointer, not as text: IDC_ARROW is a number cast to a pointer and must not be
    // read.
    return name == IDC_ARROW ? const_cast<char*>(IDC_ARROW) : nullptr;
}
