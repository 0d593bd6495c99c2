// Sending over loopback: the datagram send-to-all and send-to-machine hooks,
// one command block per frame into the ring (a block without lists aside),
// check bytes on the wire, and what a game without remote machines sends.
#include <gtest/gtest.h>

#include <vector>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "core/shell/game_state.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_player.h"
#include "tests/netgame/net_session_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/udp_peer.h"

using namespace net_test;

namespace {

// This test's loopback addresses: 127.63.B.host, B this process's own
// block; the game's socket is at host 1.
std::string At(int host) {
    return Loopback_Address(63, host);
}

// A network game with a real UDP socket on a loopback address. The local player's machine takes
// number 0, so the remote machines a test adds count from 1; the base TearDown closes the socket.
class NetSend : public NetGame {
  protected:
    void SetUp() override {
        // The base set-up clears Net_Session and installs the default hooks, so the transport has
        // to be chosen after it. The bind address must in turn be in place before the socket is
        // opened.
        NetGame::SetUp();
        Net_Session.transport = TRANSPORT_UDP;
        Set_Net_Transport_Hooks(TRANSPORT_UDP);
        BindAddress bind(At(1).c_str());
        ASSERT_EQ(NetOpenSocket(TRANSPORT_UDP), 1);
        Add_Machine(LOCAL_ID);
    }
};

TEST_F(NetSend, WithoutRemoteMachinesSendToAllSucceedsAndKeepsNothing) {
    Add_Machine(0, true);
    std::vector<u8> m = Void_Block(20);
    // With the local player and a computer player both closed there is nobody to send to. That
    // counts as success, but no sequence number or ring slot is used.
    EXPECT_EQ(Net_Session.sendToAll(m.data()), 1);
    EXPECT_EQ(NetRing_Count(), 0);
    EXPECT_EQ(Net_Session.sentCount, 0u);
    EXPECT_EQ(Net_Send_Command_Lists(m.data() + NET_HEADER_SIZE + 1, 0), 1);
}

TEST_F(NetSend, EachOpenMachineGetsOneCheckedDatagramAndOneBlockLeavesPerFrame) {
    UdpPeer open1(At(2).c_str(), NET_UDP_PORT), open2(At(3).c_str(), NET_UDP_PORT);
    UdpPeer closed(At(4).c_str(), NET_UDP_PORT);
    ASSERT_TRUE(open1.Bound() && open2.Bound() && closed.Bound());
    Add_Machine(601)->SetAddress(open1.Word(), nullptr);
    Add_Machine(602)->SetAddress(open2.Word(), nullptr);
    // The computer player's machine gets a reachable address, so the silence checked below comes
    // from its being closed and not from a missing address.
    Add_Machine(0, true)->SetAddress(closed.Word(), nullptr);

    std::vector<u8> first = Void_Block(20);
    ASSERT_EQ(Net_Session.sendToAll(first.data()), 1);
    for (UdpPeer* peer : {&open1, &open2}) {
        const std::vector<u8> got = peer->Receive();
        ASSERT_EQ(got.size(), first.size());
        EXPECT_TRUE(Net_Checksum_Valid(got.data(), static_cast<i32>(got.size())));
        EXPECT_EQ(Net_Message_Sequence(got.data()), 1u);
        EXPECT_EQ(peer->Receive(20).size(), 0u) << "one datagram each";
    }
    EXPECT_EQ(closed.Receive(20).size(), 0u);
    // The ring and sentCount go by block, so two receivers still make one entry. Net_Session.sent
    // goes by datagram and reaches 2.
    EXPECT_EQ(NetRing_Count(), 1);
    EXPECT_EQ(Net_Session.sentCount, 1u);
    EXPECT_EQ(Net_Session.lastBlockFirstTick, 20u);
    EXPECT_EQ(Net_Session.commandsSent, 1);
    EXPECT_EQ(Net_Session.sent, 2u);

    std::vector<u8> second = Void_Block(21);
    // The fixture starts at frame 10, whose block is already out. The refused block uses up no
    // sequence number, which is why it leaves as 2 once GameTick is 11.
    EXPECT_EQ(Net_Session.sendToAll(second.data()), 0) << "a second block in frame 10";
    EXPECT_EQ(Net_Session.sentCount, 1u);
    EXPECT_EQ(open1.Receive(20).size(), 0u);
    GameTick = 11;
    ASSERT_EQ(Net_Session.sendToAll(second.data()), 1);
    EXPECT_EQ(Net_Message_Sequence(open1.Receive().data()), 2u);
    EXPECT_EQ(Net_Message_Sequence(open2.Receive().data()), 2u);
    EXPECT_EQ(NetRing_Count(), 2);

    // A resend goes to the one machine asking, unchanged but its counter.
    ASSERT_EQ(NetResendRange(1, 1, 1), 1);
    const std::vector<u8> again = open1.Receive();
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(Net_Message_Sequence(again.data()), 1u);
    EXPECT_TRUE(Net_Checksum_Valid(again.data(), static_cast<i32>(again.size())));
    EXPECT_EQ(open2.Receive(20).size(), 0u);
}

// A block without lists (the probe of a held clock) takes a sequence and a
// ring slot, but neither the frame's block nor the last block's first tick.
TEST_F(NetSend, ABlockWithoutListsLeavesTheFramesBlockToTheCommands) {
    UdpPeer open1(At(5).c_str(), NET_UDP_PORT);
    ASSERT_TRUE(open1.Bound());
    Add_Machine(601)->SetAddress(open1.Word(), nullptr);
    GameTick = 10;
    // 7 is a marker that neither the frame number 10 nor the later list's tick 20 could produce,
    // so finding it again shows that the empty block left the field alone.
    Net_Session.lastBlockFirstTick = 7;
    ASSERT_EQ(Net_Send_Command_Lists(nullptr, 0), 1);
    EXPECT_EQ(Net_Session.sentCount, 1u);
    EXPECT_EQ(NetRing_Count(), 1);
    EXPECT_EQ(Net_Session.lastBlockFirstTick, 7u);
    std::vector<u8> commands = Void_Block(20);
    // Had the empty block used up frame 10, this would return 0, as a second command block does.
    EXPECT_EQ(Net_Session.sendToAll(commands.data()), 1) << "in the same frame";
    EXPECT_EQ(Net_Session.sentCount, 2u);
    EXPECT_EQ(Net_Session.lastBlockFirstTick, 20u);
}

TEST_F(NetSend, SendToAllLiveAndChatReachTheLiveMachines) {
    UdpPeer open1(At(5).c_str(), NET_UDP_PORT), open2(At(6).c_str(), NET_UDP_PORT);
    Add_Machine(601)->SetAddress(open1.Word(), nullptr);
    Add_Machine(602)->SetAddress(open2.Word(), nullptr);
    u8 m[NET_MESSAGE_SIZE];
    Make_Netdata(NETMSG_PAUSE, nullptr, m);
    EXPECT_EQ(NetSendToAllLive(m), 1);
    EXPECT_EQ(open1.Receive().size(), 21u);
    EXPECT_EQ(open2.Receive().size(), 21u);

    battleRunning = 1;
    EXPECT_EQ(NetSendChat("hello", LOCAL_ID, 602), 1);
    const std::vector<u8> chat = open2.Receive();
    // 27 is the 21 bytes before the text, the 5 letters and the closing 0. The sender's success
    // does not depend on a receiver: the unknown id 999 below also gives 1.
    ASSERT_EQ(chat.size(), 27u);
    EXPECT_EQ(std::string(chat.begin() + 21, chat.end() - 1), "hello");
    EXPECT_EQ(open1.Receive(20).size(), 0u);
    EXPECT_EQ(NetSendChat("to nobody", LOCAL_ID, 999), 1);
    // The fixture does not reset battleRunning, so it is put back to 0 here. Chat then takes the
    // guaranteed route, which has no link in this test and reports 0.
    battleRunning = 0;
    EXPECT_EQ(NetSendChat("room", LOCAL_ID, 0), 0) << "before the battle: guaranteed, not there";
}

TEST_F(NetSend, LoadingProgressOfHumanSlotsGatesTheStart) {
    Net_Session.gameSlots[0].state = SLOT_HUMAN;
    Net_Session.gameSlots[1].state = SLOT_COMPUTER;
    Net_Session.gameSlots[2].state = SLOT_HUMAN;
    // Slot 1 stays at 0 and does not hold up the start, since it is a computer's. Slot 2 at 99
    // does, until it reaches 100.
    Net_Session.loadProgress[0] = 100;
    Net_Session.loadProgress[2] = 99;
    EXPECT_EQ(NetAllLoaded(), 0);
    Net_Session.loadProgress[2] = 100;
    EXPECT_EQ(NetAllLoaded(), 1);
    gim->gameType = GAME_SKIRMISH;
    Net_Session.loadProgress[2] = 0;
    EXPECT_EQ(NetAllLoaded(), 1) << "outside network games";
}

}  // namespace

namespace {

TEST(NetLocalPlayer, ANameOverTwentyCharactersIsCutToTwenty) {
    Net_Set_Local_Player(77, "abcdefghijklmnopqrstuvwxyz", 0);
    EXPECT_STREQ(Net_Local_Player.name, "abcdefghijklmnopqrst");
    EXPECT_EQ(Net_Session.localPlayerId, 77);
    Net_Set_Local_Player(78, "short", 4);
    EXPECT_STREQ(Net_Local_Player.name, "short");
    EXPECT_EQ(Net_Local_Player.flags, 4u);
    // Korean: a two-byte character that would end past 20 stays out whole.
    const char* old = std::getenv("LC_ALL");
    // The value is copied because setenv may overwrite the memory that getenv pointed to; old is
    // used afterwards just to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("LC_ALL", "ko_KR.CP949", 1);
    // Nineteen letters and a two-byte character make 21 bytes. The character is left out whole,
    // and the z after it is not moved up into the free twentieth byte.
    Net_Set_Local_Player(79, "aaaaaaaaaaaaaaaaaaa\xB0\xA1z", 0);
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_STREQ(Net_Local_Player.name, "aaaaaaaaaaaaaaaaaaa");
    // A null name gives an empty one. This test has no fixture, so it also clears the player and
    // the session's id for the tests that follow.
    Net_Set_Local_Player(0, nullptr, 0);
    EXPECT_STREQ(Net_Local_Player.name, "");
    Net_Session.localPlayerId = 0;
}

}  // namespace
