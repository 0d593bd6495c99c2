/*
 * Forwards UDP datagrams between machines on one background thread, with one socket per machine.
 * sockets_ and own_ run in parallel: what arrives on socket `to` is meant for own_[to], and the
 * source address picks the socket `from` it leaves by. Start fills both before launching the
 * thread and Stop joins the thread before clearing them, so neither needs a lock. Disturbed
 * datagrams are dropped or wait in a list local to Run.
 */
#include "tests/support/net_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int DATAGRAM_MAX = 8192;
constexpr int POLL_MS = 2;
constexpr int BATCH = 16;
// Room for bursts while the relay thread waits for its turn.
constexpr int SOCKET_BUFFER = 1 << 20;

// The word stays in network order, ready for sockaddr_in; only the test for 127 in the top byte
// needs host order.
bool Loopback_Word(const std::string& text, std::uint32_t* word) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    *word = a.s_addr;
    return (ntohl(a.s_addr) >> 24) == 127;
}

// The relay's own generator, so that a seed gives the same choices.
struct Dice {
    std::uint32_t state;
    // The low bits of such a generator repeat quickly, so the lowest 8 are discarded. From state 0
    // the next state is 12345, and 12345 >> 8 is 48, so Next(100) gives 48.
    std::uint32_t Next(std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    }
};

}  // namespace

// A datagram waiting to go: from socket `from` to machine `to`'s own
// address, at `due`, or (reordered) after the next one on its way.
struct NetRelay::Held {
    std::vector<std::uint8_t> data;
    int from = 0, to = 0;
    Clock::time_point due;
    bool behindNext = false;
};

// Destroying a thread that is still joinable would terminate the program.
NetRelay::~NetRelay() {
    Stop();
}

bool NetRelay::Start(const std::vector<Machine>& machines, std::uint16_t port, std::uint32_t seed,
                     std::string* error, std::uint32_t percent) {
    port_ = htons(port);
    seed_ = seed;
    percent_ = percent;
    for (const Machine& m : machines) {
        std::uint32_t relay = 0, own = 0;
        if (!Loopback_Word(m.relayAddress, &relay) || !Loopback_Word(m.ownAddress, &own)) {
            *error = "the relay takes loopback addresses only, not " + m.relayAddress + " / " +
                     m.ownAddress;
            Stop();
            return false;
        }
        // Nonblocking, so that the batch loop in Run ends when the queue is empty instead of
        // waiting there.
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = port_;
        a.sin_addr.s_addr = relay;
        if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &SOCKET_BUFFER, sizeof SOCKET_BUFFER);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            *error = "cannot bind the relay at " + m.relayAddress + ": " + std::strerror(errno);
            if (fd >= 0) close(fd);
            Stop();
            return false;
        }
        sockets_.push_back(fd);
        own_.push_back(own);
    }
    // An earlier Stop leaves this true, and Run tests it before its first pass.
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Also cleans up after a Start that failed halfway, when there is no thread to join. Datagrams
// still held when Run ends are not sent.
void NetRelay::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : sockets_) close(fd);
    sockets_.clear();
    own_.clear();
}

RelayStats NetRelay::Stats() const {
    return {forwarded_, dropped_, delayed_, reordered_, foreign_};
}

void NetRelay::Run() {
    // The seed fixes the sequence of draws; which datagram gets which draw depends on the order of
    // arrival.
    Dice dice{seed_};
    std::vector<Held> held;
    std::vector<pollfd> polls;
    for (int fd : sockets_) polls.push_back({fd, POLLIN, 0});
    auto send = [this](const Held& h) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = port_;
        to.sin_addr.s_addr = own_[static_cast<std::size_t>(h.to)];
        sendto(sockets_[static_cast<std::size_t>(h.from)], h.data.data(), h.data.size(), 0,
               reinterpret_cast<sockaddr*>(&to), sizeof to);
        ++forwarded_;
    };
    while (!stop_) {
        // The timeout bounds how long a quiet relay takes to notice stop_ or a delay that has run
        // out.
        poll(polls.data(), polls.size(), POLL_MS);
        for (std::size_t to = 0; to < polls.size(); ++to) {
            if (!(polls[to].revents & POLLIN)) continue;
            // A batch from each way in turn: one sender's flood does not
            // hold up the others' datagrams.
            for (int taken = 0; taken < BATCH; ++taken) {
                std::vector<std::uint8_t> data(DATAGRAM_MAX);
                sockaddr_in source{};
                socklen_t length = sizeof source;
                const ssize_t n = recvfrom(sockets_[to], data.data(), data.size(), 0,
                                           reinterpret_cast<sockaddr*>(&source), &length);
                if (n <= 0) break;
                data.resize(static_cast<std::size_t>(n));
                int from = -1;
                for (std::size_t k = 0; k < own_.size(); ++k)
                    if (own_[k] == source.sin_addr.s_addr && source.sin_port == port_)
                        from = static_cast<int>(k);
                if (from < 0) {
                    ++foreign_;
                    continue;
                }
                Held h{std::move(data), from, static_cast<int>(to), Clock::now(), false};
                // A datagram held back behind the next on its way goes now,
                // after this one.
                std::vector<Held> behind;
                // Collected before this datagram's own draw, so one that is itself held back
                // cannot release itself. Those collected go out below even when this one is
                // dropped or delayed.
                for (auto it = held.begin(); it != held.end();)
                    if (it->behindNext && it->from == h.from && it->to == h.to) {
                        behind.push_back(std::move(*it));
                        it = held.erase(it);
                    } else {
                        ++it;
                    }
                // Draws run from 0 to 99, so 5 percent means 0 to 4, and 0 disturbs nothing. A
                // second draw then picks one of the three disturbances.
                if (dice.Next(100) < percent_) {
                    switch (dice.Next(3)) {
                        case 0:
                            ++dropped_;
                            break;
                        case 1:
                            ++delayed_;
                            // 1 plus a draw of 0 to 39 gives 1 to 40 ms.
                            h.due += std::chrono::milliseconds(1 + dice.Next(MAX_DELAY_MS));
                            held.push_back(std::move(h));
                            break;
                        default:
                            ++reordered_;
                            h.behindNext = true;
                            h.due += std::chrono::milliseconds(MAX_DELAY_MS);
                            held.push_back(std::move(h));
                            break;
                    }
                } else {
                    send(h);
                }
                for (const Held& b : behind) send(b);
            }
        }
        // Delays run out; a datagram held behind a next that never came
        // goes at the longest delay.
        const Clock::time_point now = Clock::now();
        // erase returns the following element, so the iterator advances only when nothing was
        // removed.
        for (auto it = held.begin(); it != held.end();)
            if (it->due <= now) {
                send(*it);
                it = held.erase(it);
            } else {
                ++it;
            }
    }
}
