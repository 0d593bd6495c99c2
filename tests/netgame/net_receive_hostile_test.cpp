// Hostile datagrams: each is refused or dropped, changes none of the
// machines' counters, queues, held blocks or addresses, and is never fatal
// (a fatal report throws here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "control/message/message_lines.h"
#include "netgame/ring/net_ring.h"
#include "tests/netgame/net_receive_fixture.h"

using namespace net_test;

namespace {

// Two snapshots are equal when the six numbers and the raw address bytes all match. lastHeard is
// not among them, so a test built on this says nothing about when a machine was last heard.
struct MachineSnapshot {
    u32 frame, received, announced, acknowledged;
    i32 closed, queued;
    u8 address[MACHINE_ADDRESS_SIZE];
    bool operator==(const MachineSnapshot& o) const {
        return frame == o.frame && received == o.received && announced == o.announced &&
               acknowledged == o.acknowledged && closed == o.closed && queued == o.queued &&
               std::memcmp(address, o.address, sizeof address) == 0;
    }
};

// Copies the values out, so the result keeps its old state while the machine goes on changing. The
// queue is represented by its write index, not by its entries.
MachineSnapshot Snapshot(NetMachine* m) {
    // The values are matched to the fields by position. The first four share one type, so
    // reordering the fields of the struct would mix them up without a compile error.
    MachineSnapshot s{m->FrameCount(),        m->received, m->announced, m->acknowledged, m->closed,
                      m->Queue()->writeIndex, {}};
    std::memcpy(s.address, m->address, sizeof s.address);
    return s;
}

// One row of the table. The send function takes the fixture as an argument because the rows are
// built before they run; naming it with "class" in the signature lets this struct stand ahead of
// the fixture's definition.
struct Hostile {
    const char* name;
    // Sends the datagram(s) through the fixture.
    std::function<void(class NetReceiveHostile&)> send;
    // Whether the sender is reported for the vote.
    bool reported = false;
};

class NetReceiveHostile : public NetReceiveGame {
  public:
    // Uses machine 1's own socket, so the source address is right and only the bytes of the
    // message can be at fault. The sender number inside m is free to differ from 1.
    void From_A(const std::vector<u8>& m) { Send(*peerA, m); }
    void From_Foreign(const std::vector<u8>& m) {
        // The usual game port on a host that belongs to no machine, so the host address is what
        // differs from a real peer.
        UdpPeer foreign(Address(9).c_str(), NET_UDP_PORT);
        ASSERT_TRUE(foreign.SendTo(Address(1).c_str(), NET_UDP_PORT, m.data(), m.size()));
    }
    // From the host at address n of the range, but another port than the
    // one its machine was given.
    void From_Port(i32 n, u16 port, const std::vector<u8>& m) {
        // n is one more than the machine number, since Address(1) is the local host: 2 reaches
        // machine 1's host, 3 machine 2's.
        UdpPeer moved(Address(n).c_str(), port);
        ASSERT_TRUE(moved.Bound());
        Send(moved, m);
    }
    static std::vector<u8> Chat(u8 sender) {
        ByteWriter w;
        // Ten bytes are the nine characters and the terminator, so the text itself is well formed.
        w.bytes(std::string("come here", 10));
        return Message(NETMSG_CHAT, w, sender);
    }
    static std::vector<u8> Ack(u8 sender, u32 sequence, u32 frame) {
        ByteWriter w;
        // The acknowledged sequence travels in the payload. The header's own sequence stays 0, and
        // the last argument sets the header's frame.
        Write_Word_Payload(w, sequence);
        return Message(NETMSG_COMMAND_ACK, w, sender, 0, frame);
    }
    // The sender number goes into the header and the player id into the payload. The rows keep the
    // two consistent (1 with 601, 2 with 602), so a refusal cannot come from a mismatch between
    // them.
    static std::vector<u8> Leave(u8 sender, u32 playerId) {
        ByteWriter w;
        Write_Two_Words_Payload(w, playerId, 40);
        return Message(NETMSG_LEAVE, w, sender);
    }
};

// The rows run one after another in the same open game with no reset between them. That works
// because each must leave the state as it found it; a row that fails can therefore disturb those
// after it.
TEST_F(NetReceiveHostile, EachIsDroppedWithoutChangeOrFatal) {
    Open(20);
    // Makes 4 the next sequence in order, so the rows that send block 4 would advance this counter
    // if they were let through.
    a->received = 3;
    // The lambdas capture this value once, before the loop. It stays the right base for the frame
    // offsets because no row may move machine 1's frame.
    const u32 frameOfA = a->FrameCount();
    Message_Lines = {};
    const std::vector<Hostile> table = {
        {"a foreign source naming machine 1",
         [](NetReceiveHostile& t) { t.From_Foreign(Report(1, 30, 2, 9)); }},
        {"a foreign source's leave notice",
         [](NetReceiveHostile& t) { t.From_Foreign(Leave(1, 601)); }},
        {"sender 9", [](NetReceiveHostile& t) { t.From_A(Report(9, 30, 2, 9)); }},
        {"sender 255", [](NetReceiveHostile& t) { t.From_A(Report(255, 30, 2, 9)); }},
        {"the closed local machine's number",
         [](NetReceiveHostile& t) { t.From_A(Report(0, 30, 2, 9)); }},
        {"an old game's stamp",
         [](NetReceiveHostile& t) {
             std::vector<u8> m = Report(1, 30, 2, 9);
             Poke_I32(m.data() + NETHDR_STAMP, static_cast<i32>(GAME_STAMP - 1));
             // The stamp was changed after the message was built, so the checksum is filled in
             // anew. Otherwise the datagram could fail as damaged and the stamp would go untested.
             Net_Fill_Checksum(m.data());
             t.From_A(m);
         }},
        {"truncated below its length",
         [](NetReceiveHostile& t) {
             std::vector<u8> m = Block(1, 4, 20);
             // The length in the header still states the full size, three bytes more than are
             // sent.
             m.resize(m.size() - 3);
             t.From_A(m);
         }},
        {"shorter than a header",
         [](NetReceiveHostile& t) {
             t.From_A({0x20, 0x80, 1});
         }},
        {"a frame report whose payload stops short",
         [](NetReceiveHostile& t) {
             ByteWriter w;
             // One word only, where a frame report carries two words and a further byte.
             w.u32(2);
             t.From_A(Message(NETMSG_FRAME_REPORT, w, 1, 30, 30));
         }},
        {"a block without its lists",
         [](NetReceiveHostile& t) { t.From_A(Message(NETMSG_COMMAND_BLOCK, ByteWriter(), 1, 4)); }},
        {"frame +600 on a frame report",
         [frameOfA](NetReceiveHostile& t) { t.From_A(Report(1, frameOfA + 600, 2, 3)); }},
        {"frame +600 on a block",
         [frameOfA](NetReceiveHostile& t) { t.From_A(Block(1, 4, 20, frameOfA + 600)); }},
        {"frame +600 on an acknowledgement",
         [frameOfA](NetReceiveHostile& t) { t.From_A(Ack(1, 0, frameOfA + 600)); }},
        {"a frame across the wrap",
         [frameOfA](NetReceiveHostile& t) { t.From_A(Report(1, frameOfA - 5, 0, 0)); }},
        {"a leave notice forged as machine 2",
         [](NetReceiveHostile& t) { t.From_A(Leave(2, 602)); }},
        // A chat carries no game stamp: anyone on a machine's host could
        // send one, so it moves no port.
        {"a chat from machine 1's host on another port",
         [](NetReceiveHostile& t) { t.From_Port(2, 7001, Chat(1)); }},
        {"a chat naming the silent machine 2 from its host on another port",
         [](NetReceiveHostile& t) { t.From_Port(3, 7002, Chat(2)); }},
    };
    for (const Hostile& h : table) {
        // Taken afresh for each row, and of both machines, because some rows name machine 2 while
        // machine 1 sends.
        const MachineSnapshot beforeA = Snapshot(a), beforeB = Snapshot(b);
        const i32 ring = NetRing_Count();
        const i32 held = Net_Hold_Buffer.count;
        h.send(*this);
        // A fatal report throws in this fixture, so it shows up as a failure with the row's name
        // and the remaining rows still run.
        EXPECT_NO_THROW(Pump()) << h.name;
        EXPECT_TRUE(Snapshot(a) == beforeA) << h.name;
        EXPECT_TRUE(Snapshot(b) == beforeB) << h.name;
        EXPECT_EQ(NetRing_Count(), ring) << h.name;
        EXPECT_EQ(Net_Hold_Buffer.count, held) << h.name;
        EXPECT_TRUE(g_cheaters.empty()) << h.name;
    }
    // Counted over the whole table: the frame report, the block and the acknowledgement give one
    // each, so any other row that reported an error would break the sum.
    EXPECT_EQ(g_errorReports.size(), 3u) << "one for each frame +600";
    EXPECT_EQ(Message_Lines.activeCount, 0) << "no forged chat is shown";
}

TEST_F(NetReceiveHostile, ALateBlockDropsItsListsAndReportsItsSender) {
    Open(21);
    a->received = 3;
    // In order, due now.
    From_A(Block(1, 4, 10));
    EXPECT_NO_THROW(Pump());
    // The block is accepted by sequence but its lists are not queued: the two are decided
    // separately.
    EXPECT_EQ(Queued(a), 0);
    EXPECT_EQ(a->received, 4u) << "taken, so it is not asked for again";
    ASSERT_EQ(g_cheaters.size(), 1u);
    EXPECT_EQ(g_cheaters[0], (std::pair<i32, i32>{1, CMD_LIST_VOID_CODE}));
    EXPECT_EQ(Got(*peerA, NETMSG_COMMAND_ACK).size(), 1u);

    // Past a gap, already due: not held, reported.
    From_A(Block(1, 7, 9));
    // After block 4 the next in order is 5, so 7 lies past a gap. Its tick 9 is earlier than the
    // 10 that was already too late above.
    EXPECT_NO_THROW(Pump());
    EXPECT_EQ(Net_Hold_Buffer.count, 0);
    EXPECT_EQ(g_cheaters.size(), 2u);

    // Held in time, due by the time its turn comes.
    From_A(Block(1, 6, 12));
    Pump();
    // The rest of the test depends on block 6 really waiting in the hold buffer, so a failure
    // stops here.
    ASSERT_EQ(Net_Hold_Buffer.count, 1);
    // At tick 12 the held block 6 is due, while block 5, with tick 13, is still ahead.
    GameTick = 12;
    From_A(Block(1, 5, 13));
    EXPECT_NO_THROW(Pump());
    EXPECT_EQ(Queued(a), 1) << "block 5 only";
    // Block 5 closes the gap and brings 6 out of the hold in the same pump. Both sequences count
    // as received, but 6 loses its lists and adds the third report.
    EXPECT_EQ(a->received, 6u);
    EXPECT_EQ(g_cheaters.size(), 3u);
}

TEST_F(NetReceiveHostile, FrameErrorReportsStopAfterTenOfAKind) {
    Open(22);
    const u32 frame = a->FrameCount();
    // Pumped one by one: the socket's small buffer holds only a few.
    for (i32 i = 0; i < 12; ++i) {
        // The frame differs each round, from 600 to 611 ahead, while the block below repeats the
        // same frame. The limit has to hold for both patterns.
        From_A(Report(1, frame + 600 + static_cast<u32>(i), 0, 0));
        Pump();
        From_A(Block(1, 1, 20, frame + 600));
        Pump();
    }
    // Twelve rounds offer 24 bad frames; ten of each kind are reported and the last two rounds add
    // nothing.
    EXPECT_EQ(g_errorReports.size(), 20u);
    // Frame reports and command blocks each report under their own code.
    EXPECT_EQ(std::count(g_errorReportCodes.begin(), g_errorReportCodes.end(), 662444), 10);
    EXPECT_EQ(std::count(g_errorReportCodes.begin(), g_errorReportCodes.end(), 6652424), 10);
    // The datagrams past the limit are still refused, only without a report.
    EXPECT_EQ(a->FrameCount(), frame);
}

}  // namespace
