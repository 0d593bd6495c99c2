// A lossy loopback relay for network games between processes: one UDP
// address per machine, the one the other machines know, forwarding what
// arrives there to the machine's own address, from the relay address of
// the machine that sent it (so every machine sees its peers at the
// addresses it knows). A seeded share of the datagrams is dropped, delayed
// (up to 40 ms) or held back behind the next one on the same way. Loopback
// addresses only.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct RelayStats {
    std::uint64_t forwarded = 0;
    std::uint64_t dropped = 0;
    std::uint64_t delayed = 0;
    std::uint64_t reordered = 0;
    std::uint64_t foreign = 0;  // from no machine's own address: not forwarded
};

class NetRelay {
  public:
    struct Machine {
        std::string relayAddress;  // the address the others know
        std::string ownAddress;    // where the machine's socket is bound
    };
    // Percent of the datagrams that are dropped, delayed or reordered.
    static constexpr std::uint32_t DISTURBED_PERCENT = 5;
    static constexpr int MAX_DELAY_MS = 40;

    NetRelay() = default;
    ~NetRelay();
    NetRelay(const NetRelay&) = delete;
    NetRelay& operator=(const NetRelay&) = delete;

    // Binds a socket at each machine's relay address on port and starts
    // forwarding to the own addresses on the same port, disturbing
    // `percent` of the datagrams: false with the reason in *error (an
    // address off loopback, a bind that fails).
    bool Start(const std::vector<Machine>& machines, std::uint16_t port, std::uint32_t seed,
               std::string* error, std::uint32_t percent = DISTURBED_PERCENT);
    void Stop();
    // What has passed so far; after Stop, all of it.
    RelayStats Stats() const;

  private:
    struct Held;
    void Run();

    std::vector<int> sockets_;
    std::vector<std::uint32_t> own_;  // own IPv4 words, network order
    std::uint16_t port_ = 0;          // network order
    std::uint32_t seed_ = 0;
    std::uint32_t percent_ = DISTURBED_PERCENT;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> forwarded_{0}, dropped_{0}, delayed_{0}, reordered_{0}, foreign_{0};
};
