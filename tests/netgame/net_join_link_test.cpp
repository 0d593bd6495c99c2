// Hosting over the TCP link and its receive thread: a raw TCP peer joins
// the hosting machine, its data frames reach the dispatch (refused ones do
// not), its departure reaches the room as the player-left notice, and
// closing the session ends the thread and the link.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/defs/le_bytes.h"
#include "core/shell/game_state.h"
#include "core/shell/net_calls.h"
#include "netgame/join/join_install.h"
#include "netgame/join/net_close.h"
#include "netgame/join/net_join.h"
#include "netgame/join/receive_threads.h"
#include "netgame/link/link_frame.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "tests/netgame/net_join_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "tools/formats/net_message_writer.h"

using namespace net_test;

namespace {

constexpr u16 JOIN_LINK_PORT = 4801;

// What the receive thread changes is read under the net-state lock.
bool Join_Locked(const std::function<bool()>& condition) {
    std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
    return condition();
}

// Waits for the condition, for minutes at most.
bool Join_Eventually(const std::function<bool()>& condition) {
    return Eventually([&] { return Join_Locked(condition); });
}

// A joiner speaking the link's frames on a blocking socket.
class RawLinkJoiner {
  public:
    explicit RawLinkJoiner(const char* host) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(JOIN_LINK_PORT);
        inet_pton(AF_INET, host, &a.sin_addr);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close();
    }
    ~RawLinkJoiner() { Close(); }
    bool Connected() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    void Frame(i32 type, i32 sender, i32 target, const std::vector<u8>& payload) {
        std::vector<u8> f(LINK_HEADER_SIZE);
        Link_Put_Header(f.data(), LINK_HEADER_SIZE + static_cast<i32>(payload.size()), type, sender,
                        target);
        f.insert(f.end(), payload.begin(), payload.end());
        ASSERT_EQ(send(fd_, f.data(), f.size(), MSG_NOSIGNAL), static_cast<ssize_t>(f.size()));
    }
    // The next frame whole, or empty after a second without one.
    std::vector<u8> Read() {
        std::vector<u8> f(LINK_FRAME_MAX);
        return TcpLink_RecvFrame(fd_, f.data(), 1000) ? f : std::vector<u8>{};
    }
    // Joins as the named player: the id the host gave, or -1.
    i32 Join(const char* name) {
        std::vector<u8> request(LINK_REQUEST_PAYLOAD, 0);
        std::snprintf(reinterpret_cast<char*>(request.data()), 21, "%s", name);
        Frame(LINK_JOIN_REQUEST, 0, 0, request);
        const std::vector<u8> answer = Read();
        if (answer.empty() || Link_Frame_Type(answer.data()) != LINK_JOIN_ANSWER) return -1;
        const u8* p = answer.data() + LINK_HEADER_SIZE;
        if (Peek_I32(p + LINK_ANS_RESULT) != LINK_ADMITTED) return -1;
        return Peek_I32(p + LINK_ANS_PLAYER);
    }

  private:
    int fd_ = -1;
};

std::vector<i32> g_joinGone;
i32 g_joinLost = 0;

class NetJoinLink : public NetLinkGame {
  protected:
    void SetUp() override {
        NetGame::SetUp();
        Open_Link_Game(HOST.c_str());
        g_joinGone.clear();
        g_joinLost = 0;
        Net_Session_Notice_Hooks.playerGone = [](i32 id) { g_joinGone.push_back(id); };
        Net_Session_Notice_Hooks.sessionLost = [] { ++g_joinLost; };
    }

    // The link hosts a room of eight as the TCP/IP screens open it.
    void Host() {
        NetConnection c{};
        c.kind = CONNECT_TCPIP;
        ASSERT_EQ(NetConnect(c), 1);
        ASSERT_EQ(Net_Session.transport, TRANSPORT_UDP);
        ASSERT_EQ(NetHostSession("room", "host", 8), 1);
    }

    static std::vector<u8> Progress(u8 sender, u8 percent, u32 stamp) {
        ByteWriter w;
        Write_Byte_Payload(w, percent);
        return Net_Message(Net_Header_For(NETMSG_LOAD_PROGRESS, stamp, sender), w);
    }

    inline static const std::string HOST = Loopback_Address(67, 1);
};

TEST_F(NetJoinLink, TheHostsReceiveThreadDispatchesItsPeersFramesAndNoticesItsDeparture) {
    Host();
    EXPECT_EQ(Net_Session.localPlayerId, 1) << "the host's own player is the link's first";
    EXPECT_TRUE(Net_Receive_Thread_Running());

    RawLinkJoiner joiner(HOST.c_str());
    ASSERT_TRUE(joiner.Connected());
    ASSERT_EQ(joiner.Join("guest"), 2);
    const u32 stamp = Net_Stamp_For_Type(NETMSG_LOAD_PROGRESS, GAME_STAMP);
    // A message of another game, and a frame report (which the link's path
    // does not take), are dropped; the next good message is dispatched. A
    // message for the machine of another player is no good message.
    Add_Machine(1);
    Add_Machine(0, true);
    for (i32 n = 2; n <= 3; ++n) Add_Machine(2);
    joiner.Frame(LINK_DATA, 2, 0, Progress(2, 55, stamp ^ 1));
    ByteWriter report;
    Write_Frame_Report_Payload(report, 1, 1, 0);
    joiner.Frame(LINK_DATA, 2, 0,
                 Net_Message(Net_Header_For(NETMSG_FRAME_REPORT, GAME_STAMP, 2), report));
    joiner.Frame(LINK_DATA, 2, 1, Progress(1, 66, stamp));
    joiner.Frame(LINK_DATA, 2, 1, Progress(3, 77, stamp));
    EXPECT_TRUE(Join_Eventually([] { return Net_Session.loadProgress[3] == 77; }));
    EXPECT_TRUE(Join_Locked([] { return Net_Session.loadProgress[2] == 0; }));
    EXPECT_TRUE(Join_Locked([] { return Net_Session.loadProgress[1] == 0; }))
        << "no player speaks for another's machine";
    EXPECT_TRUE(Join_Locked([] { return g_joinGone.empty(); })) << "a joining is no departure";

    // A guaranteed message of a TCP/IP game goes through the link.
    ByteWriter text;
    Write_Text_Payload(text, "hello");
    const std::vector<u8> chat = Net_Message(
        Net_Header_For(NETMSG_ROOM_CHAT, Net_Stamp_For_Type(NETMSG_ROOM_CHAT, GAME_STAMP), 0),
        text);
    ASSERT_EQ(NetSendGuaranteed(1, 0, chat.data(), static_cast<i32>(chat.size())), 1);
    std::vector<u8> frame;
    do frame = joiner.Read();
    while (!frame.empty() && Link_Frame_Type(frame.data()) != LINK_DATA);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(Peek_I32(frame.data() + LINK_OFF_SENDER), 1);
    EXPECT_EQ(std::vector<u8>(frame.begin() + LINK_HEADER_SIZE,
                              frame.begin() + Link_Frame_Length(frame.data())),
              chat);

    joiner.Close();
    EXPECT_TRUE(Join_Eventually([] { return !g_joinGone.empty(); }));
    EXPECT_TRUE(Join_Locked([] { return g_joinGone == std::vector<i32>{2} && g_joinLost == 0; }));

    EXPECT_EQ(Close_Network_Session(), 1);
    EXPECT_FALSE(Net_Receive_Thread_Running());
    EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
}

// Once the game has started a departure is the drop vote's business, not
// the room's; the thread itself ends when the battle runs.
TEST_F(NetJoinLink, AfterTheStartNoticesChangeNothingAndTheBattleEndsTheThread) {
    Host();
    RawLinkJoiner joiner(HOST.c_str());
    ASSERT_EQ(joiner.Join("guest"), 2);
    std::atomic_ref<u8>(Net_Session.gameStarted).store(1);
    joiner.Close();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(Join_Locked([] { return g_joinGone.empty(); }));
    std::atomic_ref<i32>(battleRunning).store(1);
    EXPECT_TRUE(Join_Eventually([] { return !Net_Receive_Thread_Running(); }));
    std::atomic_ref<i32>(battleRunning).store(0);
}

// With the room's own handlers installed: the departed player's row opens
// again while the room is open.
TEST_F(NetJoinLink, ADeparturesNoticeOpensTheRoomRowOfThatPlayer) {
    Install_Net_Join();
    const NetRoomState savedRoom = Net_Room;
    Net_Room_Reset_Block();
    Net_Room.panelExists = 1;
    Net_Room.open = 1;
    Host();
    RawLinkJoiner joiner(HOST.c_str());
    ASSERT_EQ(joiner.Join("guest"), 2);
    {
        std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
        NetSlot& row = Get_Net_Slot_Table()[1];
        row.state = SLOT_HUMAN;
        row.playerId = 2;
    }
    joiner.Close();
    EXPECT_TRUE(Join_Eventually([] { return Get_Net_Slot_Table()[1].state == SLOT_OPEN; }));
    EXPECT_EQ(Net_Room.leaveReason, LEAVE_NONE) << "the room stays";
    Close_Network_Session();
    Net_Room_Reset_Block();
    Net_Room = savedRoom;
}

}  // namespace
