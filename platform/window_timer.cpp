/*
 * Holds a list of window timers and turns the due ones into WM_TIMER messages. Nothing fires by
 * itself: messages appear only when Platform_Post_Due_Timers is called. The mutex guards the list,
 * and the callback argument of SetTimer is ignored.
 */
#include "platform/window_timer.h"

#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/message.h"

namespace {

struct WindowTimer {
    HWND window;
    UINT_PTR id;
    UINT period;
    u32 last;
};

std::mutex g_timerLock;
std::vector<WindowTimer> g_windowTimers;

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC) {
    std::lock_guard<std::mutex> g(g_timerLock);
    for (WindowTimer& t : g_windowTimers)
        if (t.window == window && t.id == id) {
            // Setting an existing timer again changes its period and restarts it from now.
            t.period = periodMs;
            t.last = timeGetTime();
            return id ? id : 1;
        }
    g_windowTimers.push_back({window, id, periodMs, timeGetTime()});
    return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    std::lock_guard<std::mutex> g(g_timerLock);
    for (auto it = g_windowTimers.begin(); it != g_windowTimers.end(); ++it)
        if (it->window == window && it->id == id) {
            g_windowTimers.erase(it);
            return 1;
        }
    return 0;
}

void Platform_Post_Due_Timers() {
    // Due timers are copied so that PostMessageA runs without g_timerLock held.
    std::vector<WindowTimer> due;
    {
        std::lock_guard<std::mutex> g(g_timerLock);
        const u32 now = timeGetTime();
        for (WindowTimer& t : g_windowTimers)
            if (now - t.last >= t.period) {
                t.last = now;
                due.push_back(t);
            }
    }
    for (const WindowTimer& t : due) PostMessageA(t.window, WM_TIMER, t.id, 0);
}
