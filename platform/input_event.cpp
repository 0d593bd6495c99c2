/*
 * Implements events and the blocking wait on them over one mutex and one condition variable shared
 * by the process. SetEvent marks its event under the mutex and wakes every waiter, and each waiter
 * then checks its own handles again. Blocked threads are counted in their events, which lets the
 * input code tell that a thread is back in its wait.
 */
#include "platform/input_event.h"

#include <chrono>

#include "platform/input_lock.h"

std::mutex& Input_Platform_Mutex() {
    static std::mutex lock;
    return lock;
}

std::condition_variable& Input_Platform_Changed() {
    static std::condition_variable changed;
    return changed;
}

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, const char*) {
    auto* event = new PlatformEvent;
    event->manualReset = manualReset != 0;
    event->signalled = initialState != 0;
    return event;
}

BOOL SetEvent(HANDLE handle) {
    if (!handle) return 0;
    {
        std::lock_guard<std::mutex> hold(Input_Platform_Mutex());
        static_cast<PlatformEvent*>(handle)->signalled = true;
    }
    // All waits share this condition variable, so waking just one thread could pick one that waits
    // on another event.
    Input_Platform_Changed().notify_all();
    return 1;
}

BOOL ResetEvent(HANDLE handle) {
    if (!handle) return 0;
    std::lock_guard<std::mutex> hold(Input_Platform_Mutex());
    static_cast<PlatformEvent*>(handle)->signalled = false;
    return 1;
}

BOOL CloseHandle(HANDLE handle) {
    if (!handle) return 0;
    delete static_cast<PlatformEvent*>(handle);
    return 1;
}

namespace {

// The index of the event that releases the wait, or -1 while none does.
int Ready_Index(DWORD count, const HANDLE* handles, BOOL waitAll) {
    if (waitAll) {
        for (DWORD i = 0; i < count; ++i)
            if (!static_cast<PlatformEvent*>(handles[i])->signalled) return -1;
        return 0;
    }
    for (DWORD i = 0; i < count; ++i)
        if (static_cast<PlatformEvent*>(handles[i])->signalled) return static_cast<int>(i);
    return -1;
}

// Clears auto-reset events: all of them for waitAll, otherwise just the one at index, so a second
// signalled event can still release the next wait.
void Consume(DWORD count, const HANDLE* handles, BOOL waitAll, int index) {
    for (DWORD i = 0; i < count; ++i) {
        if (!waitAll && static_cast<int>(i) != index) continue;
        auto* event = static_cast<PlatformEvent*>(handles[i]);
        if (!event->manualReset) event->signalled = false;
    }
}

void Count_Waiters(DWORD count, const HANDLE* handles, int delta) {
    for (DWORD i = 0; i < count; ++i) static_cast<PlatformEvent*>(handles[i])->waiters += delta;
}

}  // namespace

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms, DWORD) {
    if (count == 0 || !handles) return WAIT_FAILED;
    for (DWORD i = 0; i < count; ++i)
        if (!handles[i]) return WAIT_FAILED;
    std::unique_lock<std::mutex> hold(Input_Platform_Mutex());
    int index = Ready_Index(count, handles, waitAll);
    if (index < 0) {
        Count_Waiters(count, handles, +1);
        // Platform_Input_Wait_Handled needs to see this waiter; it can check once the wait below
        // releases the mutex.
        Input_Platform_Changed().notify_all();
        auto ready = [&] { return (index = Ready_Index(count, handles, waitAll)) >= 0; };
        // Used as a real timeout, INFINITE would end after about 49.7 days, so this branch waits
        // without one.
        if (ms == INFINITE) {
            Input_Platform_Changed().wait(hold, ready);
        } else {
            Input_Platform_Changed().wait_for(hold, std::chrono::milliseconds(ms), ready);
        }
        Count_Waiters(count, handles, -1);
        Input_Platform_Changed().notify_all();
        if (index < 0) return WAIT_TIMEOUT;
    }
    // The mutex is held from the successful check to here, so no other wait can take the same
    // auto-reset signal.
    Consume(count, handles, waitAll, index);
    return WAIT_OBJECT_0 + static_cast<DWORD>(index);
}
