// A clock that test threads share in place of the system's: time moves only
// when every thread taking part waits in Sleep, straight to the earliest
// wake-up, once the bytes in flight between the threads (through ptys,
// sockets) have arrived. Minutes of a protocol's waits run in a fraction of
// a second, in the same order as in real time, however loaded the machine.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

class StepClock {
  public:
    // members: the threads that take part; each calls Leave when done.
    // settled: whether what they sent one another has arrived; time waits
    // for it before it moves (none: the threads share nothing in flight).
    explicit StepClock(int members, std::function<bool()> settled = {})
        : members_(members), settled_(std::move(settled)) {}

    std::uint32_t Now();
    void Sleep(std::uint32_t ms);
    void Leave();

  private:
    // Under the lock: when no member can run, to the next wake-up.
    void Advance_If_Idle();

    std::mutex mutex_;
    std::condition_variable moved_;
    std::uint64_t now_ = 0;
    int members_;
    std::function<bool()> settled_;
    std::multiset<std::uint64_t> wakes_;
};
