// The datagram receiver against fake peers: command blocks in and out of
// order, frame reports and their resend requests, malformed datagrams, a
// peer whose port changed, pause notices, and when a peer counts as heard.
#include <gtest/gtest.h>

#include "control/message/message_lines.h"
#include "netgame/lockstep/net_wait.h"
#include "netgame/receive/net_sync.h"
#include "netgame/ring/net_ring.h"
#include "netgame/vote/drop_vote.h"
#include "netgame/vote/machine_drop.h"
#include "tests/netgame/net_receive_fixture.h"

using namespace net_test;

namespace {

TEST_F(NetReceiveGame, AGapIsHeldAndAskedForThenQueuedInOrderWithOneAcknowledgement) {
    Open(1);
    // With 3 received the next in order is 4, so block 5 leaves a gap of exactly one.
    a->received = 3;
    Send(*peerA, Block(1, 5, 20));
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(Queued(a), 0) << "held";
    EXPECT_EQ(Net_Hold_Buffer.count, 1);
    auto requests = Got(*peerA, NETMSG_RESEND_REQUEST);
    ASSERT_EQ(requests.size(), 1u);
    // The request's payload is the first and the last missing sequence. Here both are 4, as the
    // held 5 need not be sent again.
    EXPECT_EQ(Peek_U32(requests[0].data() + NET_HEADER_SIZE), 4u);
    EXPECT_EQ(Peek_U32(requests[0].data() + NET_HEADER_SIZE + 4), 4u);
    // Nothing is acknowledged while the gap is open, and only the machine whose block is missing
    // is asked.
    EXPECT_TRUE(Got(*peerA, NETMSG_COMMAND_ACK).empty() &&
                Got(*peerB, NETMSG_RESEND_REQUEST).empty());

    // The last argument is the frame in the header, which becomes machine 1's frame count below.
    Send(*peerA, Block(1, 4, 19, 15));
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(Queued(a), 2);
    // The queue follows the sequence, not the arrival: block 4 with tick 19 comes before block 5
    // with tick 20.
    EXPECT_EQ(CmdList_Tick(a->Queue()->entries[0]), 19);
    EXPECT_EQ(CmdList_Tick(a->Queue()->entries[1]), 20);
    EXPECT_EQ(a->received, 5u);
    EXPECT_EQ(a->FrameCount(), 15u);
    EXPECT_EQ(Net_Hold_Buffer.count, 0);
    auto acks = Got(*peerA, NETMSG_COMMAND_ACK);
    ASSERT_EQ(acks.size(), 1u);
    // One acknowledgement covers both blocks by naming the highest sequence taken in order.
    EXPECT_EQ(Peek_U32(acks[0].data() + NET_HEADER_SIZE), 5u);
}

TEST_F(NetReceiveGame, ADuplicateBlockIsAcknowledgedAgainAndQueuesNothing) {
    Open(2);
    Send(*peerA, Block(1, 1, 20));
    Pump();
    ASSERT_EQ(Queued(a), 1);
    // Got takes what has arrived so far, so the later count sees only the acknowledgement of the
    // duplicate.
    ASSERT_EQ(Got(*peerA, NETMSG_COMMAND_ACK).size(), 1u);
    Send(*peerA, Block(1, 1, 20));
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(Queued(a), 1);
    auto acks = Got(*peerA, NETMSG_COMMAND_ACK);
    ASSERT_EQ(acks.size(), 1u);
    // The sender keeps a block in its ring until it is acknowledged. If the first acknowledgement
    // were lost and the repeat went unanswered, that block would never be released.
    EXPECT_EQ(Peek_U32(acks[0].data() + NET_HEADER_SIZE), 1u);
}

TEST_F(NetReceiveGame, FrameReportsAskForMissingBlocksAtMostOnceIn500Ms) {
    Open(3);
    // From here the clock moves only when the test advances it, which makes the exact 500 ms limit
    // testable.
    Platform_Clock_Drive(1000);
    a->received = 3;
    Send(*peerA, Report(1, 30, 0, 6));
    // Arrives at the same clock time as the first report, so it may not ask again, yet its frame
    // 31 is still taken.
    Send(*peerA, Report(1, 31, 0, 6));
    EXPECT_EQ(Pump(), 2);
    auto requests = Got(*peerA, NETMSG_RESEND_REQUEST);
    ASSERT_EQ(requests.size(), 1u);
    // Received is 3 and the peer announces 6, so the range asked for is 4 to 6.
    EXPECT_EQ(Peek_U32(requests[0].data() + NET_HEADER_SIZE), 4u);
    EXPECT_EQ(Peek_U32(requests[0].data() + NET_HEADER_SIZE + 4), 6u);
    EXPECT_EQ(a->FrameCount(), 31u);
    EXPECT_EQ(a->announced, 6u);
    EXPECT_EQ(a->lastHeard, 1000u);

    // The limit is strict: at 1500 nothing is sent, at 1501 the request goes out again.
    Platform_Clock_Advance(500);
    Send(*peerA, Report(1, 32, 0, 6));
    Pump();
    EXPECT_TRUE(Got(*peerA, NETMSG_RESEND_REQUEST).empty()) << "500 ms later: still the same";
    Platform_Clock_Advance(1);
    Send(*peerA, Report(1, 33, 0, 6));
    Pump();
    EXPECT_EQ(Got(*peerA, NETMSG_RESEND_REQUEST).size(), 1u) << "after 500 ms, again";

    // The other machine's request is its own.
    b->received = 3;
    // The clock still stands at 1501, the moment of machine 1's last request, so a limit shared
    // between machines would suppress this one.
    Send(*peerB, Report(2, 30, 0, 6));
    Pump();
    EXPECT_EQ(Got(*peerB, NETMSG_RESEND_REQUEST).size(), 1u);
}

TEST_F(NetReceiveGame, ASizeUnlikeItsLengthIsMalformedAndChangesNothing) {
    Open(4);
    const u32 frame = a->FrameCount();
    std::vector<u8> m = Report(1, 30, 0, 6);
    // Two bytes fewer than the length in the header states.
    m.resize(m.size() - 2);
    Send(*peerA, m);
    std::vector<u8> bad = Report(1, 30, 0, 6);
    // Right size but one flipped bit in the check field, so this datagram fails on its checksum.
    bad[NETHDR_CHECK] ^= 1;
    Send(*peerA, bad);
    // Malformed datagrams are not part of Pump's count; they are tallied in the session instead.
    EXPECT_EQ(Pump(), 0);
    EXPECT_EQ(Net_Session.malformed, 2u);
    EXPECT_EQ(a->FrameCount(), frame);
    EXPECT_EQ(a->announced, 0u);
    EXPECT_TRUE(Got(*peerA, NETMSG_RESEND_REQUEST).empty());
}

TEST_F(NetReceiveGame, ANewPortOfTheRecordedHostBecomesTheMachinesAddress) {
    Open(5);
    // Address(2) is machine 1's host. peerA stays open on the old port, so the test can tell which
    // of the two sockets is served afterwards.
    UdpPeer moved(Address(2).c_str(), 7001);
    ASSERT_TRUE(moved.Bound());
    Send(moved, Report(1, 30, 0, 0));
    EXPECT_EQ(Pump(), 1);
    // The port is stored high byte first in bytes 2 and 3: 7001 is 27 * 256 + 89.
    EXPECT_EQ(a->address[2] << 8 | a->address[3], 7001);
    EXPECT_EQ(b->address[2] << 8 | b->address[3], NET_UDP_PORT);
    u8 m[NET_MESSAGE_SIZE];
    Make_Netdata(NETMSG_PAUSE, nullptr, m);
    // Sending by machine number goes through the recorded address, so this proves that the new
    // port is really used, not just stored.
    ASSERT_EQ(Net_Session.sendToMachine(m, 1), 1);
    EXPECT_EQ(moved.Receive().size(), 21u);
    EXPECT_TRUE(peerA->Receive(30).empty());
}

TEST_F(NetReceiveGame, APauseWhilePausedIsOnlyAcknowledged) {
    Open(6);
    Net_Session.paused = 1;
    Message_Lines = {};
    Send(*peerA, Message(NETMSG_PAUSE, ByteWriter(), 1));
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(Net_Session.paused, 1);
    EXPECT_EQ(Message_Lines.activeCount, 0);
    // The acknowledgement goes out although the pause changes nothing here and shows no line.
    EXPECT_EQ(Got(*peerA, NETMSG_PAUSE_ACK).size(), 1u);
}

TEST_F(NetReceiveGame, ChatIsReadWithinItsMessageAndCutTo256Bytes) {
    Open(7);
    Message_Lines = {};
    ByteWriter w;
    // With 300 bytes and no terminator, reading has to end at the message and writing at the size
    // of a line.
    w.bytes(std::string(300, 'x'));  // no terminator
    Send(*peerA, Message(NETMSG_CHAT, w, 1));
    EXPECT_EQ(Pump(), 1);
    ASSERT_EQ(Message_Lines.activeCount, 1);
    const std::string line = Message_Lines.lines[0].text;
    // Searching backwards from position 0 is a test for a prefix. The four characters of the
    // prefix count towards the 256, so at most 252 of the x's fit.
    EXPECT_EQ(line.rfind("[]: ", 0), 0u);
    EXPECT_LE(line.size(), 256u);
    EXPECT_EQ(Message_Lines.lines[0].owner, 1);
}

TEST_F(NetReceiveGame, AReportPassSendsEachLiveMachineItsFrameReport) {
    Open(8);
    // Different counts for the two machines show that each report carries the number received from
    // its own addressee, while the sent count 4 is common to both.
    a->received = 7;
    b->received = 2;
    Net_Session.sentCount = 4;
    NetReportPass();
    for (auto [peer, expected] : {std::pair{peerA.get(), 7u}, std::pair{peerB.get(), 2u}}) {
        auto reports = Got(*peer, NETMSG_FRAME_REPORT);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(Peek_U32(reports[0].data() + NET_HEADER_SIZE), expected);
        EXPECT_EQ(Peek_U32(reports[0].data() + NET_HEADER_SIZE + 4), 4u);
        // In a frame report the header's sequence field carries the command frame, not a block
        // number.
        EXPECT_EQ(Net_Message_Sequence(reports[0].data()), NetCommandFrame());
        // The byte after the two words is a mask with one bit for each machine number.
        EXPECT_EQ(reports[0][NET_HEADER_SIZE + 8], Machine_Bit(0)) << "the local machine closed";
    }
}

// A peer that reports its frames but leaves this machine's blocks
// unacknowledged is not heard from: it holds the game as a silent one does,
// and is found silent and voted out like one.
TEST_F(NetReceiveGame, AMachineIsHeardFromOnlyWhileItsAcknowledgementsKeepUp) {
    Open(50);
    Platform_Clock_Drive(10000);
    // Three blocks sent and one acknowledged leave two waiting, so the peer has to make progress
    // to count as heard.
    Net_Session.sentCount = 3;
    a->acknowledged = 1;
    a->lastHeard = 0;
    // The clock steps on before each message, so lastHeard equals the present time only if this
    // very message renewed it.
    const auto heard_after = [&](const std::vector<u8>& m) {
        Platform_Clock_Advance(10);
        Send(*peerA, m);
        Pump();
        return a->lastHeard == timeGetTime();
    };
    EXPECT_FALSE(heard_after(Report(1, 30, 1, 0))) << "no more acknowledged";
    EXPECT_TRUE(heard_after(Report(1, 31, 2, 0))) << "one more";
    ByteWriter w;
    Write_Word_Payload(w, 3);
    EXPECT_TRUE(heard_after(Message(NETMSG_COMMAND_ACK, w, 1, 0, 32))) << "the last, by type 4";
    // Once acknowledged has caught up with the sent count, a plain report is enough.
    EXPECT_TRUE(heard_after(Report(1, 33, 3, 0))) << "nothing left to acknowledge";
    // A fourth block makes acknowledgement 3 incomplete again, and a report that repeats it no
    // longer renews lastHeard.
    Net_Session.sentCount = 4;
    EXPECT_FALSE(heard_after(Report(1, 34, 3, 0))) << "a new block left waiting";
}

// A machine voted out that missed its order (it was not running yet when
// it was sent) reports on, unheard: it is told again, once a second.
TEST_F(NetReceiveGame, AMachineVotedOutIsToldAgainWhenItIsHeard) {
    Open(51);
    Install_Drop_Vote();
    Platform_Clock_Drive(10000);
    // Both machines are dropped at the same frame but for different reasons, and the reason alone
    // decides who is told again.
    b->Drop(40, DROP_BY_VOTE);
    b->dropped = 1;
    a->Drop(40, DROP_LEFT);
    // Sends one report from the peer and returns the drop orders that came back to that same peer.
    const auto orders_after = [&](UdpPeer& peer, u8 sender) {
        Send(peer, Report(sender, 41, 0, 0));
        Pump();
        return Got(peer, NETMSG_DROP_ORDER);
    };
    std::vector<std::vector<u8>> orders = orders_after(*peerB, 2);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0][NET_HEADER_SIZE], Machine_Bit(2));
    // After the mask byte comes one word for each machine number, so machine 2's frame is at
    // offset 1 + 4 * 2 = 9.
    EXPECT_EQ(Peek_U32(orders[0].data() + NET_HEADER_SIZE + 1 + 4 * 2), 40u);
    EXPECT_TRUE(orders_after(*peerB, 2).empty()) << "not twice in a second";
    // Advancing by exactly the interval is enough here, unlike the resend limit, which needs one
    // millisecond more.
    Platform_Clock_Advance(NET_NOTICE_INTERVAL_MS);
    EXPECT_EQ(orders_after(*peerB, 2).size(), 1u);
    EXPECT_TRUE(orders_after(*peerA, 1).empty()) << "one that left is not told";
    // The hooks are global and would otherwise still be in place for the tests that follow.
    Net_Dispatch_Hooks = {};
}

// A block without lists (another machine's probe of a held clock) is taken
// in its turn and acknowledged, and queues nothing.
TEST_F(NetReceiveGame, ABlockWithoutListsIsAcknowledgedAndQueuesNothing) {
    Open(52);
    a->received = 3;
    ByteWriter w;
    // The payload is a single list count of zero. That is a complete block, unlike one with an
    // empty payload, which is dropped.
    w.u8(0);
    Send(*peerA, Message(NETMSG_COMMAND_BLOCK, w, 1, 4, 12));
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(a->received, 4u);
    EXPECT_EQ(Queued(a), 0);
    const auto acks = Got(*peerA, NETMSG_COMMAND_ACK);
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(Peek_U32(acks[0].data() + NET_HEADER_SIZE), 4u);
    // Having no lists is not the same as having late ones, so the sender is not reported.
    EXPECT_TRUE(g_cheaters.empty());
}

}  // namespace
