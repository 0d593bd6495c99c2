// The game's datagram socket over loopback: its bind setting, the stored
// address forms of UDP and the IPX stand-in, reading an empty socket, and a
// datagram each way.
#include "platform/net_socket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/loopback_block.h"
#include "tests/support/udp_peer.h"

namespace {

// This test's loopback addresses: 127.63.B.host, B this process's own block.
std::string At(int host) {
    return Loopback_Address(63, host);
}
const u8 BLOCK = static_cast<u8>(Loopback_Block());

class NetSocket : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends a test early, so neither an open socket nor the 4801 port
    // setting reaches the next test.
    void TearDown() override {
        NetCloseSocket();
        unsetenv("TORV_IPX_PORT");
    }
};

TEST_F(NetSocket, UdpBindsItsSettingAndTradesDatagrams) {
    BindAddress bind(At(1).c_str());
    ASSERT_EQ(NetOpenSocket(3), 1);
    EXPECT_EQ(NetGetLocalPort(), htons(NET_UDP_PORT));
    u32 word = 0;
    NetGetLocalAddress(&word, nullptr);
    // For 127.63.B.1 the bytes 7F 3F B 01 are read low first: 127 fills bits 0 to 7, 63 bits 8 to
    // 15, B bits 16 to 23 and the host the top byte.
    EXPECT_EQ(word, 0x01003F7Fu | u32{BLOCK} << 16) << At(1) << ", its bytes read low first";

    u8 from[NET_ADDRESS_SIZE];
    u8 buffer[2000];
    EXPECT_EQ(NetSocketRecvFrom(from, buffer, sizeof buffer), 0) << "nothing waits";
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    UdpPeer peer(At(2).c_str(), NET_UDP_PORT);
    ASSERT_TRUE(peer.Bound());
    ASSERT_TRUE(peer.SendTo(At(1).c_str(), NET_UDP_PORT, "ping", 4));
    i32 n = 0;
    // Receiving does not block, so the loop polls up to 100 times with a 1 ms sleep after each
    // empty read.
    for (i32 i = 0; i < 100 && n == 0; ++i) {
        n = NetSocketRecvFrom(from, buffer, sizeof buffer);
        if (n == 0) usleep(1000);
    }
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::memcmp(buffer, "ping", 4), 0);
    // The source in the stored form, fit to send straight back.
    const u8 expected[NET_ADDRESS_SIZE] = {2, 0, 0x17, 0xE0, 127, 63, BLOCK, 2};
    // Family 2 comes low byte first, then port 0x17E0 high byte first, then the address. The
    // initialiser leaves the rest of expected zero, so the comparison also demands a zero tail.
    EXPECT_EQ(std::memcmp(from, expected, NET_ADDRESS_SIZE), 0);
    ASSERT_EQ(NetSocketSendTo(from, "pong", 4), 1);
    EXPECT_EQ(peer.Receive(), (std::vector<u8>{'p', 'o', 'n', 'g'}));
}

TEST_F(NetSocket, IpxStandInKeepsTheAddressInTheNetworkNumberAndThePortInTheNode) {
    BindAddress bind(At(3).c_str());
    setenv("TORV_IPX_PORT", "4801", 1);
    ASSERT_EQ(NetOpenSocket(4), 1);
    u32 network = 0;
    u8 node[6] = {9, 9, 9, 9, 9, 9};
    NetGetLocalAddress(&network, node);
    EXPECT_EQ(network, 0x03003F7Fu | u32{BLOCK} << 16);
    EXPECT_EQ(std::memcmp(node, "\x12\xC1\0\0\0\0", 6), 0) << "port 4801, network order";

    UdpPeer peer(At(4).c_str(), 4801);
    ASSERT_TRUE(peer.Bound());
    // Family 6 in front, the IPv4 address in bytes 4 to 7, and 0x12C1 = 4801 in bytes 8 and 9, the
    // first two of the node. The peer listens on just that address and port.
    u8 to[NET_ADDRESS_SIZE] = {6, 0, 0, 0, 127, 63, BLOCK, 4, 0x12, 0xC1, 0, 0, 0, 0, 0xC0, 0x12};
    ASSERT_EQ(NetSocketSendTo(to, "ipx", 3), 1);
    EXPECT_EQ(peer.Receive(), (std::vector<u8>{'i', 'p', 'x'}));
}

TEST_F(NetSocket, BadSettingsAndAddressesFailCleanly) {
    {
        BindAddress bind("not-an-address");
        EXPECT_EQ(NetOpenSocket(3), 0);
        EXPECT_FALSE(NetSocketIsOpen());
    }
    // A result of 1 does not imply a socket; NetSocketIsOpen tells the two cases apart.
    EXPECT_EQ(NetOpenSocket(1), 1) << "other transports need no socket";
    EXPECT_FALSE(NetSocketIsOpen());
    BindAddress bind(At(5).c_str());
    UdpPeer taken(At(5).c_str(), NET_UDP_PORT);
    ASSERT_TRUE(taken.Bound());
    EXPECT_EQ(NetOpenSocket(3), 0) << "the port is in use";
    EXPECT_EQ(NetGetLocalPort(), 0);
    BindAddress other(At(6).c_str());
    ASSERT_EQ(NetOpenSocket(3), 1);
    const u8 unknownFamily[NET_ADDRESS_SIZE] = {9, 0, 0x17, 0xE0, 127, 63, BLOCK, 5};
    EXPECT_EQ(NetSocketSendTo(unknownFamily, "x", 1), 0);
    u8 buffer[4];
    EXPECT_EQ(NetSocketRecvFrom(nullptr, buffer, 0), 0);
}

TEST_F(NetSocket, ADatagramLargerThanTheBufferIsDropped) {
    BindAddress bind(At(7).c_str());
    ASSERT_EQ(NetOpenSocket(3), 1);
    UdpPeer peer(At(8).c_str(), NET_UDP_PORT);
    std::vector<u8> big(3000, 1);
    ASSERT_TRUE(peer.SendTo(At(7).c_str(), NET_UDP_PORT, big.data(), big.size()));
    // The pause lets the datagram arrive; without it the 0 below could just mean an empty socket
    // instead of a dropped datagram of 3000 bytes.
    usleep(2000);
    u8 buffer[2000];
    EXPECT_EQ(NetSocketRecvFrom(nullptr, buffer, sizeof buffer), 0);
}

}  // namespace
