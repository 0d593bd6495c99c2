#include "tests/support/step_clock.h"

#include <iterator>

#include "tests/support/state_wait.h"

std::uint32_t StepClock::Now() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::uint32_t>(now_);
}

void StepClock::Sleep(std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t wake = now_ + ms;
    const auto entry = wakes_.insert(wake);
    Advance_If_Idle();
    moved_.wait(lock, [&] { return now_ >= wake; });
    wakes_.erase(entry);
}

void StepClock::Leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    --members_;
    Advance_If_Idle();
}

void StepClock::Advance_If_Idle() {
    // Members woken but not yet running still hold their (past) wake-ups.
    const auto waiting = wakes_.upper_bound(now_);
    if (members_ <= 0 || std::distance(waiting, wakes_.end()) < members_) return;
    // Every member waits: nothing touches the clock while what they sent
    // is still on its way.
    if (settled_) Eventually(settled_);
    now_ = *waiting;
    moved_.notify_all();
}
