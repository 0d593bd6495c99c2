/*
 * A backend with no screen: opening a window succeeds without showing anything, and message boxes
 * answer themselves. Waiting is real, though: Wait_Events sleeps until its time is up or Wake is
 * called, the two sharing woken_ under lock_.
 */
#include "platform/backend_headless.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/msgbox.h"

namespace {
int g_desktopWidth = 1024;
int g_desktopHeight = 768;

class HeadlessBackend : public PlatformBackend {
  public:
    const char* Name() const override { return "headless"; }
    bool Open_Window(PlatformWindow*) override { return true; }
    void Close_Window(PlatformWindow*) override {}
    void Show_Window(PlatformWindow*, int) override {}
    void Desktop_Size(int* width, int* height) override {
        *width = g_desktopWidth;
        *height = g_desktopHeight;
    }
    void Pump_Events() override {}
    void Wait_Events(u32 ms) override {
        std::unique_lock<std::mutex> hold(lock_);
        // The flag remembers a Wake that came before the wait, which then returns at once, and
        // filters out spurious wakeups. It is cleared afterwards, so several wakes before one wait
        // count as one.
        wake_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return woken_; });
        woken_ = false;
    }
    void Screen_Changed() override {}
    void Capture_Pointer(bool) override {}
    int Message_Box(HWND, const char*, const char*, UINT type) override {
        // The low four bits hold the button set; the mask drops icon and other flags.
        return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
    }
    void Wake() override {
        std::lock_guard<std::mutex> hold(lock_);
        woken_ = true;
        wake_.notify_all();
    }

  private:
    std::mutex lock_;
    std::condition_variable wake_;
    bool woken_ = false;
};

HeadlessBackend* g_headless = nullptr;
}  // namespace

PlatformBackend* Create_Headless_Backend() {
    // Later calls return the same object, which callers must not delete.
    if (!g_headless) g_headless = new HeadlessBackend();
    return g_headless;
}

void Platform_Headless_Set_Desktop(int width, int height) {
    g_desktopWidth = width;
    g_desktopHeight = height;
}
