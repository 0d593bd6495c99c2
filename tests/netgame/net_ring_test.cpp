// The outgoing command ring and its release by acknowledgements, against a
// simple model over random runs; the full ring's fatal send; the hold
// buffer's refusals.
#include "netgame/ring/net_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "engine/base/engine_clock.h"
#include "netgame/ring/net_ack.h"
#include "netgame/ring/net_hold.h"
#include "tests/netgame/net_session_fixture.h"
#include "tools/formats/net_message_writer.h"

using namespace net_test;

namespace {

// A minimal command block with an empty set of lists. The ring and hold tests look only at its
// sequence, sender and length.
std::vector<u8> Block(u32 sequence, u8 sender = 0) {
    NetMessageHeader h = Net_Header_For(NETMSG_COMMAND_BLOCK, GAME_STAMP, sender);
    h.sequence = sequence;
    ByteWriter payload;
    Write_Command_Block_Payload(payload, {});
    return Net_Message(h, payload);
}

// The header names no sender because the tests pass the machine number to the handler as a
// separate argument.
std::vector<u8> Ack(u32 sequence) {
    ByteWriter payload;
    Write_Word_Payload(payload, sequence);
    return Net_Message(Net_Header_For(NETMSG_COMMAND_ACK, GAME_STAMP), payload);
}

// What the ring should hold: the sequences not yet acknowledged by every
// live remote machine.
struct RingModel {
    // Oldest first and without gaps, so releasing only ever takes from the front.
    std::deque<u32> held;
    // Index m stands for machine m + 1, as machine 0 is the local one and never acknowledges its
    // own blocks.
    std::vector<u32> acked;
    std::vector<bool> dropped;
    bool leaving = false;

    // The slowest machine decides: with 7 and 10 acknowledged, everything up to 7 goes. A dropped
    // machine has NET_ACK_DROPPED here, which has to compare above every real sequence so that it
    // no longer holds anything back.
    void Release() {
        u32 low = UINT32_MAX;
        for (size_t m = 0; m < acked.size(); ++m) low = std::min(low, acked[m]);
        while (!held.empty() && held.front() <= low) held.pop_front();
    }
};

class NetRing : public NetGame {
  protected:
    void SetUp() override {
        NetGame::SetUp();
        Add_Machine(LOCAL_ID);
        remote1 = Add_Machine(601);
        remote2 = Add_Machine(602);
        // The model knows only the two remotes above, so this fourth machine must not hold back
        // any release.
        Add_Machine(0, true);
    }
    NetMachine* remote1 = nullptr;
    NetMachine* remote2 = nullptr;
};

TEST_F(NetRing, FollowsTheModelOverRandomPushAckDropAndResendRuns) {
    // The fixed seed makes a failing run repeat exactly.
    std::mt19937 random(1963);
    for (i32 run = 0; run < 20; ++run) {
        NetReset();
        // The previous run may have left dropped machines behind, while the new model starts with
        // both at 0.
        remote1->acknowledged = remote2->acknowledged = 0;
        RingModel model;
        model.acked = {0, 0};
        u32 next = 1;
        i32 resent = 0;
        // Each send succeeds, so the result of a resend depends only on what the ring holds.
        Net_Session.sendToMachine = [](u8*, i32) { return 1; };
        for (i32 step = 0; step < 400; ++step) {
            // Half of the steps push, three in ten acknowledge, one in eighty drops a machine and
            // one in ten resends. Pushes outweigh acknowledgements so that the ring also gets
            // full.
            const u32 op = random() % 10;
            if (op < 5) {
                const bool full = model.held.size() == 99;
                EXPECT_EQ(NetRing_Push(Block(next).data()), full ? 0 : 1);
                // A refused push does not use up its sequence; the same number is tried again
                // later, which keeps the held run free of gaps.
                if (!full) model.held.push_back(next++);
            } else if (op < 8) {
                const i32 m = static_cast<i32>(random() % 2);
                // Picks a sequence that was already sent, often one older than the machine's last,
                // so stale acknowledgements are covered. Before the first push it is 0.
                const u32 seq = next > 1 ? 1 + random() % (next - 1) : 0;
                if (op == 7)
                    NetOnCommandAck(Ack(seq).data(), m + 1);
                else
                    NetNoteAck(seq, m + 1);
                u32& acked = model.acked[static_cast<size_t>(m)];
                // A frame report that tells nothing new releases nothing; an
                // acknowledgement always looks again.
                if (!model.leaving && (op == 7 || acked < seq)) {
                    // The maximum keeps a stale or dropped value from going backwards. Looking
                    // again matters once both machines are dropped: blocks pushed after that stay
                    // held until a command acknowledgement or another drop runs the release.
                    acked = std::max(acked, seq);
                    model.Release();
                }
            } else if (op == 8 && random() % 8 == 0) {
                const i32 m = static_cast<i32>(random() % 2);
                NetDropMachine(m + 1);
                model.acked[static_cast<size_t>(m)] = NET_ACK_DROPPED;
                // A drop releases even while leaving, unlike the acknowledgements above.
                model.Release();
            } else if (op == 9) {
                if (random() % 6 == 0) model.leaving = Net_Session.leaving = !model.leaving;
                // The first sequence may be one past the last sent and the range spans up to five,
                // so it can miss the held blocks wholly or in part.
                const u32 first = 1 + random() % next, last = first + random() % 5;
                const i32 expect =
                    static_cast<i32>(std::count_if(model.held.begin(), model.held.end(),
                                                   [&](u32 s) { return s >= first && s <= last; }));
                resent = NetResendRange(1, first, last);
                // The result tells only whether anything was resent: 1 for one block as well as
                // for five.
                EXPECT_EQ(resent, expect > 0 ? 1 : 0);
            }
            // Compared after every step, so a failure names the first step at which ring and model
            // part.
            ASSERT_EQ(NetRing_Count(), static_cast<i32>(model.held.size())) << step;
            const u8* oldest = NetRing_Peek();
            if (model.held.empty())
                ASSERT_EQ(oldest, nullptr);
            else
                ASSERT_EQ(Net_Message_Sequence(oldest), model.held.front());
            EXPECT_EQ(NetRing_Full(), model.held.size() == 99);
        }
        // The next model starts out not leaving, so the session has to match it.
        Net_Session.leaving = 0;
    }
}

TEST_F(NetRing, ReleaseNeedsEveryLiveMachine) {
    for (u32 s = 1; s <= 10; ++s) ASSERT_EQ(NetRing_Push(Block(s).data()), 1);
    NetNoteAck(7, remote1->Number());
    EXPECT_EQ(NetRing_Count(), 10) << "one of two live machines releases nothing";
    NetNoteAck(7, remote2->Number());
    // The lower of the two is now 7, which leaves 8, 9 and 10.
    EXPECT_EQ(NetRing_Count(), 3);
    EXPECT_EQ(Net_Message_Sequence(NetRing_Peek()), 8u);
    // The only laggard dropped: what the other acknowledged goes.
    NetNoteAck(10, remote1->Number());
    EXPECT_EQ(NetRing_Count(), 3);
    // Remote 1 stands at 10 and remote 2 at 7. Without remote 2 the lowest is 10, and the last
    // three go.
    NetDropMachine(remote2->Number());
    EXPECT_EQ(NetRing_Count(), 0);
}

TEST_F(NetRing, NothingIsReleasedWhileLeaving) {
    for (u32 s = 1; s <= 4; ++s) NetRing_Push(Block(s).data());
    Net_Session.leaving = 1;
    // Both ways in are tried, the note taken from a frame report and the acknowledgement message
    // itself.
    NetNoteAck(4, remote1->Number());
    NetOnCommandAck(Ack(4).data(), remote2->Number());
    EXPECT_EQ(NetRing_Count(), 4);
    // The acknowledgement is not even recorded, so it cannot release anything later either.
    EXPECT_EQ(remote1->acknowledged, 0u);
}

TEST_F(NetRing, NinetyNineBlocksFillItAndTheNextSendIsFatal) {
    for (u32 s = 1; s <= 99; ++s) ASSERT_EQ(NetRing_Push(Block(s).data()), 1);
    EXPECT_TRUE(NetRing_Full());
    // The ring itself only refuses; it is the send below that turns a full ring into a fatal
    // error.
    EXPECT_EQ(NetRing_Push(Block(100).data()), 0);
    std::vector<u8> next = Block(0);
    // The fatal report ends the process, so the send runs in a child and its text is brought back
    // for the check.
    const std::string report = Fatal_In_Child([&] { Sock_SendToAll(next.data()); });
    EXPECT_EQ(report.rfind("fatal 1814342: NETSEND QUEUE FULL\n", 0), 0u) << report;
}

TEST(NetHold, RefusesADuplicateAndAThirtyFirst) {
    // The buffer is global and this test has no fixture, so it resets it both before and after.
    NetHold_Reset();
    ASSERT_EQ(NetHold_Put(Block(5, 1).data()), 1);
    EXPECT_EQ(NetHold_Put(Block(5, 1).data()), 0) << "same sender and sequence";
    EXPECT_EQ(NetHold_Put(Block(5, 2).data()), 1);
    // Sequences 6 to 33 are 28 blocks; with the two blocks 5 that makes 30, a full buffer.
    for (u32 s = 6; s < 34; ++s) ASSERT_EQ(NetHold_Put(Block(s, 1).data()), 1);
    // Sequence 40 is new for machine 1, so only the lack of room can refuse it.
    EXPECT_EQ(NetHold_Put(Block(40, 1).data()), 0) << "a 31st";
    std::vector<u8> bad = Block(41, 1);
    Poke_U16(bad.data() + NETHDR_LENGTH, NET_MESSAGE_SIZE + 1);
    u8 out[NET_MESSAGE_SIZE];
    // Taking 7 frees 5 and 6 of machine 1 on the way, not machine 2's 5.
    ASSERT_EQ(NetHold_Take(7, 1, out), 1);
    EXPECT_EQ(Net_Message_Sequence(out), 7u);
    // Taking 7 removes 5, 6 and 7 of machine 1, and 30 - 3 = 27.
    EXPECT_EQ(Net_Hold_Buffer.count, 27);
    EXPECT_EQ(NetHold_Take(6, 1, out), 0);
    EXPECT_EQ(NetHold_Take(5, 2, out), 1);
    // By now 26 blocks are held, so the refusal is for the length and not for want of room.
    EXPECT_EQ(NetHold_Put(bad.data()), 0) << "a length beyond a whole message";
    NetHold_Reset();
}

}  // namespace

namespace {

// A block not yet acknowledged holds the command frame below its first tick.
TEST_F(NetRing, TheCommandFrameStaysBelowUnacknowledgedBlocks) {
    Net_Session.netDelay = 9;
    // With nothing in the ring, the delay alone sets the command frame.
    EXPECT_EQ(NetCommandFrame(), 19u);
    std::vector<u8> block = Block(1);
    // Room for the header, the count byte and one list. The count and the header's length are then
    // set to match, as the block was built empty.
    block.resize(NET_HEADER_SIZE + 1 + CMD_LIST_ROOM);
    block[NET_HEADER_SIZE] = 1;
    u8* list = block.data() + NET_HEADER_SIZE + 1;
    CmdList_SetVoid(list);
    Poke_I32(list + CMD_LIST_TICK, 15);
    Poke_U16(block.data() + NETHDR_LENGTH, static_cast<u16>(block.size()));
    ASSERT_EQ(NetRing_Push(block.data()), 1);
    EXPECT_EQ(NetCommandFrame(), 19u) << "a void list holds nothing back";
    // A code makes the list a real command. The ring is reset and the block pushed anew so that it
    // holds the changed list.
    Poke_I32(list + CMD_LIST_CODE, 1001);
    NetRing_Reset();
    ASSERT_EQ(NetRing_Push(block.data()), 1);
    // One below the list's tick of 15, which is lower than the 19 that the delay would give.
    EXPECT_EQ(NetCommandFrame(), 14u);
}

TEST_F(NetRing, LatencyLevelsGiveTheDelayOfTheTransport) {
    Set_Frame_Rate(30);
    // Each row is a latency level, the delay over UDP and the delay over IPX, which is half of it.
    // Levels 60 and 61 lie on either side of a step. The numbers hold for a frame rate of 30.
    const i32 rows[][3] = {{0, 8, 4}, {60, 12, 6}, {61, 16, 8}, {180, 24, 12}, {255, 32, 16}};
    for (const auto& r : rows) {
        Net_Session.transport = TRANSPORT_UDP;
        Latency_Level_To_Delay(r[0]);
        EXPECT_EQ(Net_Session.netDelay, static_cast<u32>(r[1])) << r[0];
        Net_Session.transport = TRANSPORT_IPX_DATAGRAM;
        Latency_Level_To_Delay(r[0]);
        EXPECT_EQ(Net_Session.netDelay, static_cast<u32>(r[2])) << r[0];
    }
    Net_Session.transport = TRANSPORT_NONE;
    Latency_Level_To_Delay(0);
    // The 16 is left over from the last IPX row; level 0 would have given 8 or 4.
    EXPECT_EQ(Net_Session.netDelay, 16u) << "other transports keep the delay";
}

}  // namespace
