// A clock that test threads share in place of the system's: time moves only
// when every thread taking part waits in Sleep, straight to the earliest
// wake-up, after a short real pause that lets bytes in flight between the
// threads (through ptys, sockets) arrive. Minutes of a protocol's waits run
// in a fraction of a second, in the same order as in real time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

class StepClock {
  public:
    // members: the threads that take part; each calls Leave when done.
    explicit StepClock(int members, std::uint32_t settleMs = 10)
        : members_(members), settleMs_(settleMs) {}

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
    std::uint32_t settleMs_;
    std::multiset<std::uint64_t> wakes_;
};
