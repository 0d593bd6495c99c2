/*
 * Keeps one message queue for the whole process, guarded by a lock. Posting appends to it and
 * wakes the backend; PeekMessageA and GetMessageA first let the backend and the timers add what is
 * due, then take the first match. While the seam is active, each answer, including "none", passes
 * through it, and in a replay the recorded answer replaces the live one. Dispatching and sending
 * call the window's procedure directly on the caller's thread, without the queue.
 */
#include "platform/message.h"

#include <deque>
#include <mutex>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "platform/window_record.h"
#include "platform/window_timer.h"

namespace {
std::mutex g_message_lock;
std::deque<MSG> g_queue;

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    // Messages queued for no window are found only when the caller asks for no particular window.
    if (window && msg.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

bool Take_Live(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    std::lock_guard<std::mutex> hold(g_message_lock);
    for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
        if (!Matches(*it, window, filterMin, filterMax)) continue;
        if (out) *out = *it;
        if (remove) g_queue.erase(it);
        return true;
    }
    return false;
}

// The window a replayed message went to: the one asked about, else the
// first window still open.
HWND Replayed_Window(HWND asked) {
    return asked ? asked : Platform_First_Open_Window();
}

// The live queue is still taken from in a replay, so that it does not grow
// with the messages the program posts itself; the answer is the record's.
bool Take(MSG* out, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    MSG live{};
    const bool found = Take_Live(&live, window, filterMin, filterMax, remove);
    if (!Platform_Seam_Active()) {
        if (found && out) *out = live;
        return found;
    }
    SeamValue v;
    v.value = found ? 1 : 0;
    if (found) {
        v.question = static_cast<i32>(live.message);
        // Only whether there was a window is passed on, as a handle from one run means nothing in
        // another; Replayed_Window picks one again.
        v.extra = live.hwnd ? 1 : 0;
        v.wParam = static_cast<u64>(live.wParam);
        v.lParam = static_cast<i64>(live.lParam);
    }
    Platform_Seam_Pass(SeamKind::Message, &v);
    if (!v.value) return false;
    if (Platform_Seam_Replaying()) {
        live = MSG{v.extra ? Replayed_Window(window) : nullptr,
                   static_cast<UINT>(v.question),
                   static_cast<WPARAM>(v.wParam),
                   static_cast<LPARAM>(v.lParam),
                   0,
                   POINT{0, 0}};
    }
    if (out) *out = live;
    return true;
}

void Queue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard<std::mutex> hold(g_message_lock);
        g_queue.push_back(
            MSG{window, message, wParam, lParam, Platform_Clock_Unseen(), POINT{0, 0}});
    }
    // The lock is released before the wake, so a thread woken by it can take the message at once.
    Platform_Backend().Wake();
}
}  // namespace

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag) {
    Platform_Backend().Pump_Events();
    Platform_Post_Due_Timers();
    return Take(msg, window, filterMin, filterMax, (removeFlag & PM_REMOVE) != 0) ? 1 : 0;
}

BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    PlatformBackend& backend = Platform_Backend();
    for (;;) {
        backend.Pump_Events();
        Platform_Post_Due_Timers();
        // msg must not be null here, since its message is read after the take; PeekMessageA
        // accepts null.
        if (Take(msg, window, filterMin, filterMax, true)) return msg->message == WM_QUIT ? 0 : 1;
        // The wait is bounded so that the loop comes back to post timers that have fallen due,
        // even when no event arrives.
        backend.Wait_Events(10);
    }
}

BOOL TranslateMessage(const MSG* msg) {
    return 0;
}

LRESULT DispatchMessageA(const MSG* msg) {
    // A window can be destroyed while messages for it still wait, so alive is checked at delivery
    // as well as at posting.
    if (!msg || !msg->hwnd || !msg->hwnd->alive || !msg->hwnd->proc) return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !window->alive) return 0;
    Queue(window, message, wParam, lParam);
    return 1;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window || !window->alive || !window->proc) return 0;
    return window->proc(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    Queue(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

void Wait_For_Message(u32 ms) {
    if (Platform_Seam_Replaying() || Platform_Clock_Is_Driven()) return;
    {
        std::lock_guard<std::mutex> hold(g_message_lock);
        // A message already waiting ends the pause before it starts. The lock is not held during
        // the wait, so other threads can still post.
        if (!g_queue.empty()) return;
    }
    Platform_Backend().Wait_Events(ms);
}

void Platform_Clear_Messages() {
    std::lock_guard<std::mutex> hold(g_message_lock);
    g_queue.clear();
}
