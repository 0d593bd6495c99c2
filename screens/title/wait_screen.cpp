#include <algorithm>
#include <chrono>
#include <system_error>

#include "core/shell/game_state.h"
#include "platform/clock.h"
#include "platform/sync.h"
#include "screens/title/title_screen.h"

namespace {

constexpr u32 BLINK_PERIOD_MS = 1000;
// How soon the thread looks again when the panel lock was taken, and how
// often it reads a clock that tests drive (which moves only when told).
constexpr u32 BLINK_LOCK_RETRY_MS = 50;
constexpr u32 DRIVEN_CLOCK_SLICE_MS = 5;

// The bar drawn under the panel lock, so that the thread never draws while
// the main thread does. The lock is only tried: a caller that holds it
// while it blocks (and then stops this screen) must not wait on the thread.
bool Draw_Under_Panel_Lock(i32 state) {
    if (!TryEnterCriticalSection(&Screen_Lock)) return false;
    Draw_Progress(state);
    LeaveCriticalSection(&Screen_Lock);
    return true;
}

}  // namespace

WaitScreen::~WaitScreen() {
    Stop();
}

i32 WaitScreen::Start(const char* caption) {
    if (thread.joinable()) Stop();
    Draw_Wait_Box(caption);
    {
        std::lock_guard<std::mutex> hold(stopMutex);
        stopFlag = 0;
    }
    try {
        thread = std::thread([this] { Blink(); });
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> hold(stopMutex);
        stopFlag = 1;
        return 0;
    }
    return 1;
}

i32 WaitScreen::Stop() {
    {
        std::lock_guard<std::mutex> hold(stopMutex);
        if (stopFlag || !thread.joinable()) return 0;
        stopFlag = 1;
    }
    stopChanged.notify_all();
    thread.join();
    Progress_Disable();
    return 1;
}

// Toggles the bar once a period until stopped, sleeping on the stop flag in
// between. The first toggle comes at once: the last one is taken to be at 0.
void WaitScreen::Blink() {
    std::unique_lock<std::mutex> hold(stopMutex);
    while (!stopFlag) {
        currentTime = timeGetTime();
        const u32 since = currentTime - lastToggle;
        u32 wait = BLINK_PERIOD_MS + 1 - std::min(since, BLINK_PERIOD_MS);
        if (since > BLINK_PERIOD_MS) {
            const i32 previous = toggleState;
            hold.unlock();
            const bool drawn = Draw_Under_Panel_Lock(previous);
            hold.lock();
            if (drawn) {
                lastToggle = currentTime;
                toggleState = !previous;
                wait = BLINK_PERIOD_MS + 1;
            } else {
                wait = BLINK_LOCK_RETRY_MS;
            }
        }
        if (Platform_Clock_Is_Driven()) wait = std::min(wait, DRIVEN_CLOCK_SLICE_MS);
        stopChanged.wait_for(hold, std::chrono::milliseconds(wait),
                             [this] { return stopFlag != 0; });
    }
}

LoadScreen::LoadScreen() {
    stopFlag = 1;
}

i32 LoadScreen::Show() {
    Draw_Title_Screen();
    return 1;
}
