// Dropping a machine does the same on every machine however much of its
// queue each holds: a full queue is voided after the drop frame and still
// takes the drop's own list; and the blocks held for the machine's missing
// ones free their slots.
#include "netgame/ring/net_hold.h"
#include "tests/netgame/vote_fixture.h"
#include "tools/formats/net_message_writer.h"

using namespace vote_test;

namespace {

constexpr i32 SOME_ORDER = 6001;

std::vector<u8> Held_Block(u8 sender, u32 sequence) {
    NetMessageHeader h = Net_Header_For(NETMSG_COMMAND_BLOCK, 1, sender);
    h.sequence = sequence;
    ByteWriter w;
    w.u8(0);
    return Net_Message(h, w);
}

TEST_F(Vote, AFullQueueIsVoidedAfterTheDropFrameAndStillTakesTheDropsList) {
    Make_Game(0);
    for (i32 i = 0; i < 299; ++i) Queue_From(2, SOME_ORDER, 0, 0, 21 + i / 10);
    ASSERT_EQ(m[2]->Queue()->full, 1);
    m[2]->Drop(30, DROP_BY_VOTE);
    const std::vector<Cmd> dropped = Queued(2, CMD_MACHINE_DROPPED);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].executeTick, 31);
    // The lists that still run: those up to the drop frame.
    const MachineCmdQueue* q = m[2]->Queue();
    i32 running = 0;
    for (i32 i = q->readIndex; i != q->writeIndex; i = (i + 1) % MACHINE_QUEUE_ENTRIES) {
        if (CmdList_Code(q->entries[i]) != SOME_ORDER) continue;
        EXPECT_LE(CmdList_Tick(q->entries[i]), 30);
        ++running;
    }
    EXPECT_EQ(running, 100);
}

TEST_F(Vote, ADroppedMachinesHeldBlocksFreeTheirSlots) {
    Make_Game(0);
    NetHold_Reset();
    for (u32 q : {5u, 7u}) ASSERT_EQ(NetHold_Put(Held_Block(2, q).data()), 1);
    ASSERT_EQ(NetHold_Put(Held_Block(1, 4).data()), 1);
    m[2]->Drop(GameTick, DROP_SILENT);
    EXPECT_EQ(Net_Hold_Buffer.count, 1);
    u8 out[NET_MESSAGE_SIZE];
    EXPECT_EQ(NetHold_Take(4, 1, out), 1) << "another machine's block stays";
    NetHold_Reset();
}

}  // namespace
