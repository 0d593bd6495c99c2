// What each message type does on arrival beyond the command traffic: leave
// and pause notices and their answers, the report pass's resend, and which
// path takes which types (the room, map, ping and vote types reach their
// handlers only on the paths that carry them).
#include <gtest/gtest.h>

#include <cstring>

#include "control/message/message_lines.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/receive/net_sync.h"
#include "netgame/ring/net_ring.h"
#include "tests/netgame/net_receive_fixture.h"

using namespace net_test;

namespace {

// The hooks set in SetUp are lambdas without captures, so they can only leave what they saw in
// globals such as this one. SetUp empties them, so no test sees the findings of the one before.
std::vector<i32> g_handled;  // types that reached a handler hook
i32 g_pingFrom = 0;
i32 g_roomFrom = 0;  // the sender id the room and map hooks saw

// Replaces the dispatch hooks with recorders, so a test can tell whether a message reached a
// handler without running the real one. Tests either open a game and send through the peers'
// sockets, with Pump doing the receiving, or call Dispatch and choose the path and the transport's
// sender themselves.
class NetDispatch : public NetReceiveGame {
  protected:
    void SetUp() override {
        NetReceiveGame::SetUp();
        // The hook table is global, so it is saved before the first replacement below and put back
        // in TearDown.
        savedHooks = Net_Dispatch_Hooks;
        g_handled.clear();
        g_pingFrom = 0;
        g_roomFrom = 0;
        Net_Dispatch_Hooks.roomMessage = [](const u8* m, i32, i32 from) {
            g_roomFrom = from;
            g_handled.push_back(m[NETHDR_TYPE]);
        };
        Net_Dispatch_Hooks.mapMessage = [](const u8* m, i32, i32 from) {
            g_roomFrom = from;
            g_handled.push_back(m[NETHDR_TYPE]);
        };
        Net_Dispatch_Hooks.dropVote = [](const u8* m, i32, i32) {
            g_handled.push_back(m[NETHDR_TYPE]);
        };
        // This hook gets the sender first, unlike the three above, and records its type as a
        // constant instead of reading it from the bytes.
        Net_Dispatch_Hooks.pingEcho = [](i32 from, const u8*, i32) {
            g_handled.push_back(NETMSG_PING_ECHO);
            g_pingFrom = from;
        };
        // The tests below expect zero for a machine that has not answered, so no mark from an
        // earlier test may remain.
        NetLockstep_Reset();
    }
    void TearDown() override {
        Net_Dispatch_Hooks = savedHooks;
        NetReceiveGame::TearDown();
    }
    // Goes straight to the dispatch, past the sockets. The last argument is the player id the
    // transport reports, which is separate from the sender byte in the message header.
    static void Dispatch(const std::vector<u8>& m, NetReceivePath path, i32 from = 0) {
        Net_Dispatch_Message(m.data(), static_cast<i32>(m.size()), path, from);
    }

  private:
    NetDispatchHooks savedHooks;
};

// The notice carries two words, 601 and 40. The second becomes the drop frame of the sender's
// machine, and both come back unchanged in the answer. The other machine must stay open.
TEST_F(NetDispatch, ALeaveNoticeDropsTheSenderAndIsReturnedAsType18) {
    Open(40);
    ByteWriter w;
    Write_Two_Words_Payload(w, 601, 40);
    Send(*peerA, Message(NETMSG_LEAVE, w, 1));
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(a->closed, 1);
    EXPECT_EQ(a->dropFrame, 40u);
    EXPECT_EQ(b->closed, 0);
    auto answers = Got(*peerA, NETMSG_LEAVE_ACK);
    ASSERT_EQ(answers.size(), 1u);
    // Two words of four bytes each follow the header, hence 8.
    ASSERT_EQ(answers[0].size(), static_cast<size_t>(NET_HEADER_SIZE + 8));
    EXPECT_EQ(Peek_U32(answers[0].data() + NET_HEADER_SIZE), 601u);
    EXPECT_EQ(Peek_U32(answers[0].data() + NET_HEADER_SIZE + 4), 40u);
}

TEST_F(NetDispatch, AnswersToLeaveAndPauseNoticesMarkTheirSender) {
    Open(41);
    Send(*peerB, Message(
                     NETMSG_LEAVE_ACK,
                     [] {
                         ByteWriter w;
                         Write_Two_Words_Payload(w, 501, 30);
                         return w;
                     }(),
                     2));
    Send(*peerA, Message(NETMSG_PAUSE_ACK, ByteWriter(), 1));
    EXPECT_EQ(Pump(), 2);
    // The marks are indexed by the sender byte of the header: peer B wrote 2 and peer A wrote 1.
    // The zero checks make sure that each answer marks its own kind and its own sender only.
    EXPECT_EQ(Net_Lockstep.leaveAnswered[2], 1);
    EXPECT_EQ(Net_Lockstep.leaveAnswered[1], 0);
    EXPECT_EQ(Net_Lockstep.pauseAcknowledged[1], 1);
    EXPECT_EQ(Net_Lockstep.pauseAcknowledged[2], 0);
}

// A repeated notice changes nothing more but still earns an answer: peer B sends two resumes and
// gets two acknowledgements. The resume comes from the other peer, so a pause can be ended by
// someone who did not start it.
TEST_F(NetDispatch, PauseAndResumeNoticesApplyOnceAndAreAlwaysAnswered) {
    Open(42);
    Message_Lines = {};
    Send(*peerA, Message(NETMSG_PAUSE, ByteWriter(), 1));
    Pump();
    EXPECT_EQ(Net_Session.paused, 1);
    EXPECT_EQ(Message_Lines.activeCount, 1);
    Send(*peerB, Message(NETMSG_RESUME, ByteWriter(), 2));
    Send(*peerB, Message(NETMSG_RESUME, ByteWriter(), 2));
    Pump();
    EXPECT_EQ(Net_Session.paused, 0);
    EXPECT_EQ(Got(*peerA, NETMSG_PAUSE_ACK).size(), 1u);
    EXPECT_EQ(Got(*peerB, NETMSG_PAUSE_ACK).size(), 2u);
}

TEST_F(NetDispatch, AReportPassWhileABlockHoldsTheFrameBackResendsItInstead) {
    Open(43);
    u8 list[CMD_LIST_ROOM];
    CmdList_SetVoid(list);
    // A real code, so that the block holds the command frame below its tick.
    Poke_I32(list + CMD_LIST_CODE, 5017);
    Poke_I32(list + CMD_LIST_TICK, 12);
    ASSERT_EQ(Net_Send_Command_Lists(list, 1), 1);
    // Reads away the first sending, so that the single block found on each peer after the report
    // pass can only be the resend.
    Got(*peerA, NETMSG_COMMAND_BLOCK);
    Got(*peerB, NETMSG_COMMAND_BLOCK);
    // The resend depends on the command frame being held back from its usual place, the tick plus
    // the delay. Without that the rest of the test would prove nothing, so it stops here.
    ASSERT_NE(NetCommandFrame(), GameTick + Net_Session.netDelay);
    NetReportPass();
    EXPECT_EQ(Net_Session.commandsSent, 0);
    for (UdpPeer* peer : {peerA.get(), peerB.get()}) {
        auto blocks = Got(*peer, NETMSG_COMMAND_BLOCK);
        ASSERT_EQ(blocks.size(), 1u);
        // The resent block keeps sequence 1 and is not numbered afresh.
        EXPECT_EQ(Net_Message_Sequence(blocks[0].data()), 1u);
    }
    NetReportPass();
    EXPECT_EQ(Got(*peerA, NETMSG_FRAME_REPORT).size(), 1u) << "the flag is spent";
}

TEST_F(NetDispatch, EachPathTakesOnlyItsTypes) {
    GameTick = 10;
    Add_Machine(LOCAL_ID);
    // The order of adding matters: the local machine takes index 0 and player 601 index 1, which
    // is why sender byte 1 agrees with transport sender 601 below.
    Add_Machine(601);
    struct Case {
        i32 type;
        // One flag for each path, in the same order as the paths array in the loop. The last three
        // rows of the table reach no hook on any path.
        bool datagram, directPlay, tcpLink;
    };
    const Case cases[] = {
        {NETMSG_CONTROL_VALUE, false, true, true},
        {NETMSG_SLOT, false, true, true},
        {NETMSG_GAME_SETTINGS, false, true, true},
        {NETMSG_ROOM_CHAT, false, true, true},
        {NETMSG_KICK, false, true, true},
        {NETMSG_MAP_PRESENT, false, true, true},
        {NETMSG_MAP_REQUEST, false, true, true},
        {NETMSG_MAP_DATA, false, true, true},
        {NETMSG_DROP_NOTICE, true, true, false},
        {NETMSG_DROP_PROPOSAL, true, true, false},
        {NETMSG_FRAME_QUERY, true, true, false},
        {NETMSG_FRAME_ANSWER, true, true, false},
        {NETMSG_DROP_ORDER, true, true, false},
        {NETMSG_DROP_ACK, true, true, false},
        {NETMSG_TEAM_SETUP, false, false, false},
        {NETMSG_RESERVED_31, false, false, false},
        {NETMSG_RESERVED_TEXT, false, false, false},
    };
    for (const Case& c : cases) {
        // The same 40 zero bytes serve every type, because the recording hooks read no payload.
        const std::vector<u8> m = Message(c.type, ByteWriter().zeros(40), 1);
        const bool expected[] = {c.datagram, c.directPlay, c.tcpLink};
        const NetReceivePath paths[] = {NET_PATH_DATAGRAM, NET_PATH_DIRECTPLAY, NET_PATH_TCP_LINK};
        for (i32 p = 0; p < 3; ++p) {
            g_handled.clear();
            // The datagram case passes 0 as the transport's sender. The other two pass 601, the
            // player whose machine the sender byte names, so a refusal there comes from the type
            // and not from the sender check.
            Dispatch(m, paths[p], p == 0 ? 0 : 601);
            EXPECT_EQ(g_handled.size(), expected[p] ? 1u : 0u)
                << "type " << c.type << " path " << p;
        }
    }
    // The loading progress comes over the guaranteed paths only.
    const std::vector<u8> progress = Message(NETMSG_LOAD_PROGRESS, ByteWriter().u8(100), 1);
    Dispatch(progress, NET_PATH_DATAGRAM);
    // The datagram is tried first, while the entry is still 0, so that one wrongly taken would
    // show.
    EXPECT_EQ(Net_Session.loadProgress[1], 0);
    Dispatch(progress, NET_PATH_TCP_LINK, 601);
    EXPECT_EQ(Net_Session.loadProgress[1], 100);
    // A sender beyond the slots has none.
    Dispatch(Message(NETMSG_LOAD_PROGRESS, ByteWriter().u8(50), 200), NET_PATH_TCP_LINK, 601);
}

// DirectPlay and the link say which player sent a message; a sender byte
// that names another player's machine is a forgery and changes nothing.
TEST_F(NetDispatch, ASenderByteThatIsNotTheTransportsSenderIsIgnored) {
    GameTick = 10;
    Add_Machine(LOCAL_ID);
    NetMachine* a = Add_Machine(601);
    NetMachine* b = Add_Machine(602);
    Message_Lines = {};
    const u32 frameOfA = a->FrameCount();
    const u32 frameOfB = b->FrameCount();
    // Each message below has sender byte 2, the machine of player 602, while the transport names
    // someone else: 601 owns machine 1, and 0 and 999 own none of those added here.
    const struct {
        NetReceivePath path;
        i32 from;
    } forgers[] = {{NET_PATH_DIRECTPLAY, 601},
                   {NET_PATH_DIRECTPLAY, 0},
                   {NET_PATH_DIRECTPLAY, 999},
                   {NET_PATH_TCP_LINK, 601}};
    for (const auto& f : forgers) {
        SCOPED_TRACE(f.from);
        Dispatch(Message(NETMSG_LOAD_PROGRESS, ByteWriter().u8(100), 2), f.path, f.from);
        // The link case ends after the loading progress. A frame report, for one, is not taken on
        // the link's path, so its being ignored there would say nothing about the sender.
        if (f.path != NET_PATH_DIRECTPLAY) continue;
        // The length 3 takes in the closing zero of the text.
        Dispatch(Message(NETMSG_CHAT, ByteWriter().bytes(std::string("hi", 3)), 2), f.path, f.from);
        // 40 frames ahead is well within the limit of 500, so only the sender check can be what
        // refuses this report.
        Dispatch(Report(2, frameOfB + 40, 0, 0), f.path, f.from);
        ByteWriter leave;
        // The payload names 602, in agreement with sender byte 2, which leaves the transport's
        // sender as the only mismatch.
        Write_Two_Words_Payload(leave, 602, 40);
        Dispatch(Message(NETMSG_LEAVE, leave, 2), f.path, f.from);
        Dispatch(Message(NETMSG_PAUSE, ByteWriter(), 2), f.path, f.from);
    }
    EXPECT_EQ(Net_Session.loadProgress[2], 0);
    EXPECT_EQ(Message_Lines.activeCount, 0);
    EXPECT_EQ(b->FrameCount(), frameOfB);
    EXPECT_EQ(b->closed, 0);
    EXPECT_EQ(Net_Session.paused, 0);
    // The machine's own player is believed.
    Dispatch(Message(NETMSG_LOAD_PROGRESS, ByteWriter().u8(100), 2), NET_PATH_TCP_LINK, 602);
    // The same message from the right player takes effect, which shows that the zeros above came
    // from the sender and not from a malformed message.
    EXPECT_EQ(Net_Session.loadProgress[2], 100);
    Dispatch(Report(1, frameOfA + 40, 0, 0), NET_PATH_DIRECTPLAY, 601);
    EXPECT_EQ(a->FrameCount(), frameOfA + 40);
}

TEST_F(NetDispatch, RoomAndMapMessagesCarryTheTransportsSenderId) {
    const struct {
        i32 type;
        NetReceivePath path;
    } cases[] = {{NETMSG_SLOT, NET_PATH_DIRECTPLAY},
                 {NETMSG_KICK, NET_PATH_TCP_LINK},
                 {NETMSG_MAP_REQUEST, NET_PATH_DIRECTPLAY},
                 {NETMSG_MAP_DATA, NET_PATH_TCP_LINK}};
    for (const auto& c : cases) {
        // Cleared for each case, or the 4242 left by the case before would let a missing call
        // pass.
        g_roomFrom = 0;
        // No machine is added in this test, so 4242 belongs to none. The handlers must still
        // receive it as it stands, and not an id derived from sender byte 1.
        Dispatch(Message(c.type, ByteWriter().zeros(40), 1), c.path, 4242);
        EXPECT_EQ(g_roomFrom, 4242) << "type " << c.type;
    }
}

TEST_F(NetDispatch, PingsAreEchoedOnlyBeforeTheBattleAndOnlyOverDirectPlay) {
    Add_Machine(LOCAL_ID);
    // Static, so that the lambda below can reach them without a capture. They would also outlive
    // one run of the test, hence the clearing.
    static std::vector<std::vector<u8>> echoes;
    static i32 echoTo = 0;
    echoes.clear();
    Net_Link_Hooks.sendGuaranteed = [](i32, i32 to, const u8* m, i32 n) {
        echoes.emplace_back(m, m + n);
        echoTo = to;
        return 1;
    };
    // Sender byte 255 names no machine added here. The echo therefore has to be addressed by the
    // transport's sender, 77.
    const std::vector<u8> ping = Message(NETMSG_PING, ByteWriter().u32(0xABCD), 255);
    Dispatch(ping, NET_PATH_DATAGRAM, 77);
    Dispatch(ping, NET_PATH_TCP_LINK, 77);
    EXPECT_TRUE(echoes.empty());
    Dispatch(ping, NET_PATH_DIRECTPLAY, 77);
    ASSERT_EQ(echoes.size(), 1u);
    EXPECT_EQ(echoTo, 77);
    EXPECT_EQ(echoes[0][NETHDR_TYPE], NETMSG_PING_ECHO);
    EXPECT_EQ(Peek_U32(echoes[0].data() + NET_HEADER_SIZE), 0xABCDu);
    Dispatch(Message(NETMSG_PING_ECHO, ByteWriter().u32(1), 255), NET_PATH_DIRECTPLAY, 78);
    EXPECT_EQ(g_pingFrom, 78);
    battleRunning = 1;
    Dispatch(ping, NET_PATH_DIRECTPLAY, 77);
    battleRunning = 0;
    // Still the one echo from before: the ping sent while battleRunning was 1 added none.
    EXPECT_EQ(echoes.size(), 1u);
    Net_Link_Hooks = {};
}

TEST_F(NetDispatch, TheHostIgnoresAGameSetupAndChatOverDirectPlayIsSystemColoured) {
    Add_Machine(LOCAL_ID);
    Add_Machine(601);
    Net_Session.host = 1;
    const u32 stamp = Net_Session.gameStamp;
    std::vector<u8> setup = Message(NETMSG_GAME_SETUP, ByteWriter().u32(0x1234).zeros(340), 1);
    Dispatch(setup, NET_PATH_DIRECTPLAY, 9);
    EXPECT_EQ(Net_Session.gameStamp, stamp);
    EXPECT_EQ(Net_Session.gameStarted, 0);

    Message_Lines = {};
    Dispatch(Message(NETMSG_CHAT, ByteWriter().bytes(std::string("hi", 3)), 1), NET_PATH_DIRECTPLAY,
             601);
    // Stops the test if no line was added, since the checks below read the first line.
    ASSERT_EQ(Message_Lines.activeCount, 1);
    EXPECT_EQ(Message_Lines.lines[0].owner, MESSAGE_OWNER_SYSTEM);
    EXPECT_STREQ(Message_Lines.lines[0].text, "[]: hi");
}

}  // namespace

namespace {

// DirectPlay hands frame reports straight to the machine, whose own limit
// was fatal: a frame 500 or more ahead is dropped there too.
TEST_F(NetDispatch, AFrameFarAheadIsDroppedOnTheDirectPlayPathToo) {
    Add_Machine(LOCAL_ID);
    NetMachine* remote = Add_Machine(601);
    const u32 frame = remote->FrameCount();
    EXPECT_NO_THROW(Dispatch(Report(1, frame + 600, 0, 0), NET_PATH_DIRECTPLAY, 601));
    // Exactly 500 ahead is already too far. The block is dropped whole, so neither the frame count
    // nor the received count moves.
    EXPECT_NO_THROW(Dispatch(Block(1, 1, 20, frame + 500), NET_PATH_DIRECTPLAY, 601));
    EXPECT_EQ(remote->FrameCount(), frame);
    EXPECT_EQ(remote->received, 0u);
    // 499 is the largest step still accepted, which fixes the limit from the other side.
    Dispatch(Report(1, frame + 499, 0, 0), NET_PATH_DIRECTPLAY, 601);
    EXPECT_EQ(remote->FrameCount(), frame + 499);
}

}  // namespace
