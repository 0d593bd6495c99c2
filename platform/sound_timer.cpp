/*
 * Runs periodic callbacks for up to 16 timers from one background thread. Registering takes a
 * slot, whose index is the handle, and the first registration starts the thread. Starting a timer
 * makes it due and wakes the thread, which picks a due slot, schedules its next run and calls
 * back. Sound_Lock guards the slots and flags but isn't held during a callback. In manual mode the
 * thread only waits, and Platform_Sound_Fire_Timers makes the calls.
 */
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <thread>

#include "platform/sound_internal.h"
#include "platform/sound_null.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TimerSlot {
    bool used = false;
    bool running = false;
    AILTIMERCB callback = nullptr;
    u32 user = 0;
    u32 hertz = 1;
    Clock::time_point due;
};

constexpr i32 TIMER_COUNT = 16;
TimerSlot g_timers[TIMER_COUNT];
bool g_manual = false;
bool g_quit = false;
// Made once and never destroyed: a program may end with timers running.
std::thread* g_thread = nullptr;
std::condition_variable& Wakeup() {
    static auto* cv = new std::condition_variable;
    return *cv;
}

Clock::duration Period(const TimerSlot& t) {
    return std::chrono::microseconds(1000000 / (t.hertz ? t.hertz : 1));
}

// The timer thread: runs each due callback outside the lock, so that the
// callback may call the library.
void Timer_Thread() {
    std::unique_lock<std::mutex> lock(Sound_Lock());
    while (!g_quit) {
        Clock::time_point soonest = Clock::now() + std::chrono::seconds(1);
        i32 due = -1;
        if (!g_manual) {
            for (i32 k = 0; k < TIMER_COUNT; ++k) {
                const TimerSlot& t = g_timers[k];
                if (!t.used || !t.running || !t.callback) continue;
                if (t.due <= Clock::now()) {
                    due = k;
                    break;
                }
                if (t.due < soonest) soonest = t.due;
            }
        }
        if (due < 0) {
            // Waiting gives up the lock. A start, a change of mode or a shutdown notifies, and the
            // loop then looks at the slots afresh.
            Wakeup().wait_until(lock, soonest);
            continue;
        }
        TimerSlot& t = g_timers[due];
        t.due += Period(t);
        // A timer that fell behind skips the missed runs instead of firing them in a burst: with a
        // 10 ms period and 35 ms late, the next run is 10 ms from now.
        if (t.due < Clock::now()) t.due = Clock::now() + Period(t);
        // Copied under the lock, because the slot may be released or reused once it is let go.
        const AILTIMERCB cb = t.callback;
        const u32 user = t.user;
        lock.unlock();
        cb(user);
        lock.lock();
    }
}

bool Valid(HTIMER timer) {
    return timer >= 0 && timer < TIMER_COUNT && g_timers[timer].used;
}

}  // namespace

// Returns -1 when all slots are taken. A new timer has 1 Hz and stays idle until AIL_start_timer.
HTIMER AIL_register_timer(AILTIMERCB callback) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    for (i32 k = 0; k < TIMER_COUNT; ++k) {
        if (g_timers[k].used) continue;
        g_timers[k] = TimerSlot{};
        g_timers[k].used = true;
        g_timers[k].callback = callback;
        if (!g_thread) {
            // A shutdown leaves g_quit set; without this reset a thread made after it would end at
            // once.
            g_quit = false;
            g_thread = new std::thread(Timer_Thread);
            // Callbacks use what the program's statics hold: the thread ends
            // before they are destroyed (those made later end after it).
            static const bool registered = std::atexit(Sound_Timers_Shutdown) == 0;
            (void)registered;
        }
        return k;
    }
    return -1;
}

void AIL_set_timer_user(HTIMER timer, u32 user) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (Valid(timer)) g_timers[timer].user = user;
}

void AIL_set_timer_frequency(HTIMER timer, u32 hertz) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (Valid(timer)) g_timers[timer].hertz = hertz ? hertz : 1;
}

void AIL_start_timer(HTIMER timer) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (!Valid(timer)) return;
    g_timers[timer].running = true;
    // Due now, so the first callback comes at once rather than a period later.
    g_timers[timer].due = Clock::now();
    Wakeup().notify_all();
}

void AIL_stop_timer(HTIMER timer) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (Valid(timer)) g_timers[timer].running = false;
}

void AIL_release_timer_handle(HTIMER timer) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (Valid(timer)) g_timers[timer] = TimerSlot{};
}

void Platform_Sound_Manual_Timers(bool manual) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    g_manual = manual;
    Wakeup().notify_all();
}

// Ignores due times, and locks slot by slot so that a callback may use the library; a timer it
// starts in a higher slot runs in this same pass.
void Platform_Sound_Fire_Timers() {
    for (i32 k = 0; k < TIMER_COUNT; ++k) {
        AILTIMERCB cb = nullptr;
        u32 user = 0;
        {
            std::lock_guard<std::mutex> g(Sound_Lock());
            if (g_timers[k].used && g_timers[k].running) {
                cb = g_timers[k].callback;
                user = g_timers[k].user;
            }
        }
        if (cb) cb(user);
    }
}

void Sound_Timers_Shutdown() {
    {
        std::lock_guard<std::mutex> g(Sound_Lock());
        g_quit = true;
        for (auto& t : g_timers) t = TimerSlot{};
        Wakeup().notify_all();
    }
    if (!g_thread) return;
    // Joined without the lock, which the thread needs to leave its wait and see g_quit.
    g_thread->join();
    delete g_thread;
    g_thread = nullptr;
}
