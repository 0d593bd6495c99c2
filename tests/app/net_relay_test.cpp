// The loopback relay the network runs go through: a datagram sent to a
// machine's known address reaches its own address from the sender's known
// address; strangers are not forwarded; only loopback addresses are taken;
// a seeded share of about 5 % is dropped, delayed at most 40 ms or
// reordered, the same for the same seed.
#include "tests/support/net_relay.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"

namespace relay_test {

constexpr std::uint16_t PORT = 6112;
// The machines' addresses in this process's loopback block: where the others
// know them, and their own.
const std::string KNOWN[2] = {Loopback_Address(91, 1), Loopback_Address(91, 2)};
const std::string OWN[2] = {Loopback_Address(92, 1), Loopback_Address(92, 2)};
constexpr int BURST = 2000;
// Datagrams of a burst sent but not yet received or dropped, at most.
constexpr std::size_t IN_FLIGHT = 64;

sockaddr_in At(const std::string& address) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(PORT);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    return a;
}

// A machine's socket at its own address.
struct Socket {
    explicit Socket(const std::string& address) {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        const sockaddr_in a = At(address);
        bound = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    ~Socket() { close(fd); }
    void Send(const std::string& to, std::uint32_t n) const {
        const sockaddr_in a = At(to);
        sendto(fd, &n, sizeof n, 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    // The next datagram's number and source, within ms; false when none came.
    bool Receive(std::uint32_t* n, std::string* from, int ms) const {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) != 1) return false;
        sockaddr_in source{};
        socklen_t length = sizeof source;
        if (recvfrom(fd, n, sizeof *n, 0, reinterpret_cast<sockaddr*>(&source), &length) !=
            sizeof *n)
            return false;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &source.sin_addr, text, sizeof text);
        *from = text;
        return true;
    }
    int fd = -1;
    bool bound = false;
};

std::vector<NetRelay::Machine> Machines() {
    return {{KNOWN[0], OWN[0]}, {KNOWN[1], OWN[1]}};
}

TEST(NetRelay, ForwardsToTheOwnAddressFromTheSendersKnownOne) {
    Socket a(OWN[0]), b(OWN[1]), stranger(Loopback_Address(93, 1));
    ASSERT_TRUE(a.bound && b.bound && stranger.bound);
    NetRelay relay;
    std::string error;
    ASSERT_TRUE(relay.Start(Machines(), PORT, 1, &error, 0)) << error;
    a.Send(KNOWN[1], 7);
    std::uint32_t n = 0;
    std::string from;
    ASSERT_TRUE(b.Receive(&n, &from, 2000));
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(from, KNOWN[0]) << "b knows a at its relay address";
    b.Send(KNOWN[0], 8);
    ASSERT_TRUE(a.Receive(&n, &from, 2000));
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(from, KNOWN[1]);

    stranger.Send(KNOWN[1], 9);
    EXPECT_FALSE(b.Receive(&n, &from, 200)) << "a stranger's datagram goes nowhere";
    relay.Stop();
    EXPECT_EQ(relay.Stats().foreign, 1u);
    EXPECT_EQ(relay.Stats().forwarded, 2u);

    NetRelay offLoopback;
    EXPECT_FALSE(offLoopback.Start({{"10.0.0.1", OWN[0]}}, PORT, 1, &error));
    EXPECT_NE(error.find("loopback"), std::string::npos) << error;
}

// A burst from a to b: about 5 % disturbed, every datagram not dropped
// arrives (none later than 40 ms after the last was sent, with slack for
// a loaded machine), some out of order; the same seed disturbs the same.
TEST(NetRelay, DisturbsASeededShare) {
    Socket a(OWN[0]), b(OWN[1]);
    ASSERT_TRUE(a.bound && b.bound);
    RelayStats runs[2];
    for (RelayStats& stats : runs) {
        NetRelay relay;
        std::string error;
        ASSERT_TRUE(relay.Start(Machines(), PORT, 77, &error)) << error;
        std::vector<std::uint32_t> got;
        std::uint32_t n = 0;
        std::string from;
        for (std::uint32_t k = 0; k < BURST; ++k) {
            // At most a window of datagrams on the way, so that no socket's
            // buffer overflows however late this thread or the relay runs.
            Eventually([&] {
                while (b.Receive(&n, &from, 0)) got.push_back(n);
                return got.size() + relay.Stats().dropped + IN_FLIGHT > k;
            });
            a.Send(KNOWN[1], k);
        }
        // Every datagram the relay does not drop arrives, later on a loaded
        // machine: they are waited for, then a while for any beyond them.
        Eventually([&] {
            while (b.Receive(&n, &from, 0)) got.push_back(n);
            return got.size() + relay.Stats().dropped >= BURST;
        });
        while (b.Receive(&n, &from, 200)) got.push_back(n);
        relay.Stop();
        stats = relay.Stats();
        const std::uint64_t disturbed = stats.dropped + stats.delayed + stats.reordered;
        EXPECT_GT(disturbed, BURST * 2 / 100u);
        EXPECT_LT(disturbed, BURST * 9 / 100u);
        EXPECT_GT(stats.dropped, 0u);
        EXPECT_GT(stats.reordered, 0u);
        EXPECT_EQ(got.size(), BURST - stats.dropped);
        int late = 0;
        for (std::size_t i = 1; i < got.size(); ++i) late += got[i] < got[i - 1] ? 1 : 0;
        EXPECT_GT(late, 0) << "some arrive after a later one";
    }
    EXPECT_EQ(runs[0].dropped, runs[1].dropped);
    EXPECT_EQ(runs[0].delayed, runs[1].delayed);
    EXPECT_EQ(runs[0].reordered, runs[1].reordered);
}

}  // namespace relay_test
