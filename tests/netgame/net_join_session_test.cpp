// Hosting and joining on the session layer (the IPX game room) with the
// receive thread running: a peer machine of the session layer joins the
// hosting machine, finds its messages answered to its own player id,
// gets the session layer's send pair's blocks and messages, and its
// departure reaches the room; joining a peer's session takes the session
// record and the id the host gives, and the host's loss reaches the room.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "netgame/join/dp_send.h"
#include "netgame/join/join_install.h"
#include "netgame/join/net_close.h"
#include "netgame/join/net_join.h"
#include "netgame/join/receive_threads.h"
#include "netgame/receive/net_receive.h"
#include "netgame/ring/net_ring.h"
#include "netgame/transport/net_transport.h"
#include "tests/netgame/dplay_fixture.h"
#include "tests/netgame/net_session_fixture.h"
#include "tests/support/state_wait.h"
#include "tools/formats/net_message_writer.h"

using namespace net_test;
using namespace dplay_test;

namespace {

const std::string ROOM_HOST = Loopback_Address(68, 1);
const std::string ROOM_PEER = Loopback_Address(68, 2);
constexpr u16 ROOM_PORT = 24861;

// What the receive thread changes is read under the net-state lock.
bool Session_Locked(const std::function<bool()>& condition) {
    std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
    return condition();
}

// Waits for the condition, for minutes at most.
bool Session_Eventually(const std::function<bool()>& condition) {
    return Eventually([&] { return Session_Locked(condition); });
}

std::vector<i32> g_sessionGone;
std::atomic<i32> g_sessionLost{0};

class NetJoinDirectPlay : public NetGame {
  protected:
    void SetUp() override {
        NetGame::SetUp();
        savedReceive = Net_Receive_Hooks;
        savedLink = Net_Link_Hooks;
        savedNotice = Net_Session_Notice_Hooks;
        Install_Net_Join();
        g_sessionGone.clear();
        g_sessionLost = 0;
        Net_Session_Notice_Hooks.playerGone = [](i32 id) { g_sessionGone.push_back(id); };
        Net_Session_Notice_Hooks.sessionLost = [] { ++g_sessionLost; };
        setenv("TORV_NET_ADDRESS", ROOM_HOST.c_str(), 1);
        setenv("TORV_DPLAY_PORT", std::to_string(ROOM_PORT).c_str(), 1);
        setenv("TORV_DISCOVERY", ROOM_PEER.c_str(), 1);
        ASSERT_EQ(NetTransport_Init(1), 1);
        ASSERT_EQ(NetTransport_Connect(3, ""), 1);
        ASSERT_EQ(Net_Session.transport, TRANSPORT_IPX_DATAGRAM);
        unsetenv("TORV_DISCOVERY");
        unsetenv("TORV_DPLAY_PORT");
    }
    void TearDown() override {
        Close_Network_Session();
        NetTransport_Close();
        unsetenv("TORV_NET_ADDRESS");
        Net_Receive_Hooks = savedReceive;
        Net_Link_Hooks = savedLink;
        Net_Session_Notice_Hooks = savedNotice;
        NetGame::TearDown();
    }

    // With spoil set, the header's stamp is one no game of this session has.
    static std::vector<u8> Typed(i32 type, u8 sender, const ByteWriter& payload,
                                 bool spoil = false) {
        const u32 stamp = Net_Stamp_For_Type(type, GAME_STAMP) ^ (spoil ? 1 : 0);
        return Net_Message(Net_Header_For(type, stamp, sender), payload);
    }
    static bool Has_Player(const char* name) {
        std::lock_guard<std::recursive_mutex> hold(Net_State_Lock);
        for (const NetPlayerNode* p = Net_Transport.players; p; p = p->next)
            if (p->record && std::strcmp(p->record->name, name) == 0) return true;
        return false;
    }

    QuickProtocol quick;

  private:
    NetReceiveHooks savedReceive;
    NetLinkHooks savedLink;
    NetSessionNoticeHooks savedNotice;
};

TEST_F(NetJoinDirectPlay, AHostedRoomAnswersItsPeerByIdAndItsSendPairReachesIt) {
    ASSERT_EQ(NetHostSession("room", "host", 4), 1);
    const i32 hostId = Net_Session.localPlayerId;
    EXPECT_NE(hostId, 0);
    EXPECT_EQ(Net_Local_Player.playerId, hostId);
    EXPECT_TRUE(Net_Receive_Thread_Running());

    auto peer = Udp_Machine(ROOM_PEER.c_str(), ROOM_HOST.c_str(), ROOM_PORT);
    ASSERT_TRUE(peer);
    ASSERT_EQ(Join_First(*peer), DP_OK);
    DPID peerId = 0;
    ASSERT_EQ(peer->CreatePlayer(&peerId, "guest", nullptr, nullptr, 0, 0), DP_OK);
    EXPECT_TRUE(Session_Eventually([] { return Has_Player("guest"); }))
        << "a player created makes the host list the players again";

    // A ping goes back to the player that sent it, as type 29.
    ByteWriter word;
    Write_Word_Payload(word, 4242);
    const std::vector<u8> ping = Typed(NETMSG_PING, 1, word);
    ASSERT_EQ(peer->SendEx(peerId, hostId, DPSEND_GUARANTEED, ping.data(),
                           static_cast<u32>(ping.size()), 0, 0),
              DP_OK);
    const Received echo = Wait_Data(*peer);
    ASSERT_EQ(echo.from, hostId);
    ASSERT_EQ(echo.bytes.size(), ping.size());
    EXPECT_EQ(Net_Message_Type(echo.bytes.data()), NETMSG_PING_ECHO);

    // Another game's message is dropped; this game's is dispatched. Both
    // name a machine of the player that sent them.
    Add_Machine(hostId);
    Add_Machine(0, true);
    for (i32 n = 2; n <= 3; ++n) Add_Machine(static_cast<i32>(peerId));
    ByteWriter percent;
    Write_Byte_Payload(percent, 55);
    const std::vector<u8> stale = Typed(NETMSG_LOAD_PROGRESS, 2, percent, true);
    ByteWriter full;
    Write_Byte_Payload(full, 77);
    const std::vector<u8> good = Typed(NETMSG_LOAD_PROGRESS, 3, full);
    for (const std::vector<u8>* m : {&stale, &good})
        ASSERT_EQ(peer->SendEx(peerId, hostId, DPSEND_GUARANTEED, m->data(),
                               static_cast<u32>(m->size()), 0, 0),
                  DP_OK);
    EXPECT_TRUE(Session_Eventually([] { return Net_Session.loadProgress[3] == 77; }));
    EXPECT_TRUE(Session_Locked([] { return Net_Session.loadProgress[2] == 0; }));

    // The battle's pair: a block to every player, one block a frame, and a
    // message to one machine's player.
    Set_Net_Transport_Hooks(TRANSPORT_SERIAL);
    Add_Machine(hostId);
    Add_Machine(peerId);
    std::vector<u8> first = Void_Block(20);
    ASSERT_EQ(Net_Session.sendToAll(first.data()), 1);
    EXPECT_EQ(NetRing_Count(), 1);
    EXPECT_EQ(Net_Session.sentCount, 1u);
    std::vector<u8> second = Void_Block(21);
    EXPECT_EQ(Net_Session.sendToAll(second.data()), 0) << "one block a frame";
    EXPECT_EQ(NetRing_Count(), 1);
    const Received block = Wait_Data(*peer);
    EXPECT_EQ(block.from, hostId);
    EXPECT_EQ(block.bytes, first);
    ByteWriter none;
    std::vector<u8> pause = Typed(NETMSG_PAUSE, 0, none);
    ASSERT_EQ(Net_Session.sendToMachine(pause.data(), 1), 1);
    const Received one = Wait_Data(*peer);
    EXPECT_EQ(one.to, peerId);
    EXPECT_EQ(one.bytes, pause);
    EXPECT_EQ(Net_Session.sent, 2u);

    ASSERT_EQ(peer->DestroyPlayer(peerId), DP_OK);
    EXPECT_TRUE(Session_Eventually([] { return !g_sessionGone.empty(); }));
    EXPECT_TRUE(Session_Locked([&] { return g_sessionGone == std::vector<i32>{peerId}; }));

    EXPECT_EQ(Close_Network_Session(), 1);
    EXPECT_FALSE(Net_Receive_Thread_Running());
    EXPECT_EQ(Net_Transport.sessionOpen, 0);
}

TEST_F(NetJoinDirectPlay, JoiningTakesTheFirstSessionAndTheHostsLossClosesTheRoom) {
    EXPECT_EQ(NetJoinSession(nullptr, "guest"), 0) << "no session yet";
    EXPECT_FALSE(Net_Receive_Thread_Running());

    auto peer = Udp_Machine(ROOM_PEER.c_str(), ROOM_HOST.c_str(), ROOM_PORT);
    ASSERT_TRUE(peer);
    DPSESSIONDESC2 desc = Session_Desc("peer room", 4);
    ASSERT_EQ(peer->Open(&desc, DPOPEN_CREATE), DP_OK);
    DPID hostId = 0;
    ASSERT_EQ(peer->CreatePlayer(&hostId, "peer", nullptr, nullptr, 0, 0), DP_OK);

    ASSERT_EQ(NetJoinSession(nullptr, "a player with a long name"), 1);
    EXPECT_STREQ(Net_Joined_Session.name, "peer room");
    EXPECT_STREQ(Net_Local_Player.name, "a player with a long") << "cut to 20 characters";
    const Received created = Wait_System(*peer, DPSYS_CREATEPLAYERORGROUP);
    EXPECT_EQ(System_Player(created), Net_Session.localPlayerId);
    EXPECT_TRUE(Net_Receive_Thread_Running());

    // The host goes silent: the session is lost, once.
    peer.reset();
    EXPECT_TRUE(Session_Eventually([] { return g_sessionLost.load() > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(g_sessionLost.load(), 1);
}

}  // namespace
