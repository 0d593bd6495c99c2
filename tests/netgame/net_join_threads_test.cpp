// The TCP link's threads (service and ping) and the receive thread that
// dispatches what the link queues, against a main thread that sends
// guaranteed messages and looks up players, while a joined peer keeps
// sending. Run under ThreadSanitizer, which picks the *Threads suites.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "core/defs/le_bytes.h"
#include "core/shell/net_calls.h"
#include "netgame/join/join_install.h"
#include "netgame/join/net_close.h"
#include "netgame/join/net_join.h"
#include "netgame/join/receive_threads.h"
#include "netgame/link/link_frame.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "tests/netgame/net_join_fixture.h"
#include "tests/support/loopback_block.h"
#include "tools/formats/net_message_writer.h"

using namespace net_test;

namespace {

// Runs a hosted TCP game on a loopback address while a second thread plays a peer over a plain
// socket. The peer asks to join, takes its player id from the answer and sends load progress in a
// loop; the main thread meanwhile sends guaranteed chat messages and queries the link about that
// id. They share two atomics: the peer publishes its id, where 0 means not admitted yet, and the
// main thread sets the stop flag.
const std::string THREADS_HOST = Loopback_Address(69, 1);
constexpr int THREADS_ROUNDS = 200;

// A peer that joins and then sends its load progress until told to stop.
void Peer_Sends(std::atomic<bool>* stop, std::atomic<i32>* id) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(4801);
    inet_pton(AF_INET, THREADS_HOST.c_str(), &a.sin_addr);
    // A failed connect or a missing answer leaves the id at 0, so the main thread's count of
    // lookups stays 0 and its check fails.
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return;
    }
    u8 frame[LINK_FRAME_MAX] = {};
    Link_Put_Header(frame, LINK_HEADER_SIZE + LINK_REQUEST_PAYLOAD, LINK_JOIN_REQUEST, 0, 0);
    // Room for 20 characters and the closing zero; the rest of the request payload stays zero from
    // the frame's initialisation.
    std::snprintf(reinterpret_cast<char*>(frame + LINK_HEADER_SIZE), 21, "peer");
    send(fd, frame, LINK_HEADER_SIZE + LINK_REQUEST_PAYLOAD, MSG_NOSIGNAL);
    if (!TcpLink_RecvFrame(fd, frame, 2000)) {
        ::close(fd);
        return;
    }
    *id = Peek_I32(frame + LINK_HEADER_SIZE + LINK_ANS_PLAYER);
    for (u8 percent = 0; !stop->load(); percent = static_cast<u8>((percent + 1) % 100)) {
        ByteWriter w;
        Write_Byte_Payload(w, percent);
        const std::vector<u8> m =
            Net_Message(Net_Header_For(NETMSG_LOAD_PROGRESS,
                                       Net_Stamp_For_Type(NETMSG_LOAD_PROGRESS, GAME_STAMP), 1),
                        w);
        Link_Put_Header(frame, LINK_HEADER_SIZE + static_cast<i32>(m.size()), LINK_DATA, *id, 0);
        std::memcpy(frame + LINK_HEADER_SIZE, m.data(), m.size());
        send(fd, frame, LINK_HEADER_SIZE + m.size(), MSG_NOSIGNAL);
        // Drains what the host sends back, so its sends never block.
        u8 sink[4096];
        while (recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(fd);
}

class NetJoinLinkThreads : public NetLinkGame {
  protected:
    void SetUp() override {
        NetGame::SetUp();
        Open_Link_Game(THREADS_HOST.c_str());
    }
};

TEST_F(NetJoinLinkThreads, TheMainThreadSendsAndLooksUpWhileThePeerIsHeard) {
    NetConnection c{};
    c.kind = CONNECT_TCPIP;
    ASSERT_EQ(NetConnect(c), 1);
    ASSERT_EQ(NetHostSession("room", "host", 8), 1);
    std::atomic<bool> stop{false};
    std::atomic<i32> peerId{0};
    // The session is hosted first because the peer tries to connect once, without a retry. Up to
    // the join the checks are EXPECTs: an ASSERT would return with the thread still joinable,
    // which terminates the process.
    std::thread peer(Peer_Sends, &stop, &peerId);

    ByteWriter w;
    Write_Text_Payload(w, "hello");
    const std::vector<u8> chat = Net_Message(
        Net_Header_For(NETMSG_ROOM_CHAT, Net_Stamp_For_Type(NETMSG_ROOM_CHAT, GAME_STAMP), 0), w);
    u32 found = 0;
    // At 2 ms of sleep a round, 200 rounds give the peer at least 400 ms to be admitted and found.
    for (int round = 0; round < THREADS_ROUNDS; ++round) {
        EXPECT_EQ(NetSendGuaranteed(1, 0, chat.data(), static_cast<i32>(chat.size())), 1);
        const i32 id = peerId.load();
        if (id != 0 && TcpLink_GetPlayerAddress(id) != 0) ++found;
        i32 rating = 0;
        TcpLink_GetPlayerRating(id, &rating);
        Net_GetPlayerPing(id);
        TcpLink_GetPlayerPort(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Without the flag the peer's loop would not end and the join would hang. The join in turn
    // must come before stop and peerId go out of scope, since the thread holds pointers to both.
    stop = true;
    peer.join();
    EXPECT_GT(found, 0u) << "the peer was admitted and looked up";
    {
        std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
        EXPECT_GT(Net_Session.received, 0u) << "the receive thread took the peer's frames";
    }
    EXPECT_EQ(Close_Network_Session(), 1);
    EXPECT_FALSE(Net_Receive_Thread_Running());
}

}  // namespace
