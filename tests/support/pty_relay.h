// A null-modem cable between two pseudo-terminals: each end is a pty whose
// device path a test gives a program as its serial port, and a thread copies
// what one end's program writes to the other end. The relay keeps both ends
// open itself, so a program may open its end late (or close it and open it
// again) without breaking the cable; what reaches an end nobody reads stays
// in its input queue until that end is purged, and what does not fit is
// dropped, as on a line.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class PtyRelay {
  public:
    PtyRelay() = default;
    ~PtyRelay();
    PtyRelay(const PtyRelay&) = delete;
    PtyRelay& operator=(const PtyRelay&) = delete;

    // Makes both ends and starts copying: false with the reason in *error.
    bool Start(std::string* error);
    void Stop();
    // The device path of end 0 or 1.
    const std::string& End(int side) const { return path_[side]; }
    // Bytes copied so far between the ends.
    unsigned long long Copied() const { return copied_.load(); }
    // Whether nothing is on its way: no end holds bytes for the relay to
    // copy and no copy is under way. What a program wrote to its end before
    // the call is seen, and once copied it is in the far end's input.
    bool Idle();

  private:
    void Run();

    int master_[2] = {-1, -1};
    int hold_[2] = {-1, -1};  // the relay's own descriptors of the ends
    std::string path_[2];
    std::thread thread_;
    // Held over each copy, from the read at one end to the write at the other.
    std::mutex copying_;
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long long> copied_{0};
};
