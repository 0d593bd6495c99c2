// A machine's queue: its capacity of 299, void entries, lists due now and
// later, voiding after a frame (a full queue too) and freeing the void end,
// and the frame counter's repair and limits.
#include "core/defs/le_bytes.h"
#include "tests/netgame/machine_fixture.h"

namespace machine_test {
namespace {

using Queue = MachineWorld;

std::string Bytes(const CmdListRecord& r) {
    std::string s = r.str();
    s.resize(CMD_LIST_ROOM, '\0');
    return s;
}

const u8* U8(const std::string& s) {
    return reinterpret_cast<const u8*>(s.data());
}

TEST_F(Queue, HoldsTwoHundredNinetyNineListsAndStopsOnTheNext) {
    MachineCmdQueue* q = m1->Queue();
    const std::string list = Bytes(List(1, 6001, {}, 50));
    for (i32 i = 0; i < 299; ++i) q->Enqueue(U8(list));
    EXPECT_EQ(q->full, 1);
    EXPECT_EQ(world_test::Fatal_Of([&] { q->Enqueue(U8(list)); }).code, 2173421);
}

TEST_F(Queue, DueListsRunInOrderVoidOnesAreSkippedLaterOnesWait) {
    OrderedUnit* u = Add_Unit(1, 100, 100);
    const u16 a = static_cast<u16>(Index_Of(u));
    std::string voided = Bytes(List(1, 6002, {a}, 7));
    Poke_I32(voided.data() + CMD_LIST_CODE, CMD_LIST_VOID_CODE);
    m1->Enqueue(U8(voided));
    m1->Enqueue(U8(Bytes(List(1, 6003, {a}, 7))));
    m1->Enqueue(U8(Bytes(List(1, 6004, {a}, 7, "", 1))));
    m1->Enqueue(U8(Bytes(List(1, 6001, {a}, 8))));
    GameTick = 7;
    Machines_SetClosedFrames(7);
    Machines_ProcessCommands();
    ASSERT_EQ(u->orders.size(), 2u);
    EXPECT_EQ(u->orders[0].cmd.code, 6003);
    EXPECT_EQ(u->orders[0].how, 'S');
    EXPECT_EQ(u->orders[1].cmd.code, 6004);
    EXPECT_EQ(u->orders[1].how, 'A');
    GameTick = 8;
    Machines_SetClosedFrames(8);
    Machines_ProcessCommands();
    ASSERT_EQ(u->orders.size(), 3u);
    EXPECT_EQ(u->orders[2].cmd.code, 6001);
}

// It came after its frame ran: it is dropped and its sender reported, and
// the list behind it still runs.
TEST_F(Queue, AListWhoseTickHasPassedIsDroppedAndReported) {
    OrderedUnit* u = Add_Unit(1, 100, 100);
    const u16 a = static_cast<u16>(Index_Of(u));
    m1->Enqueue(U8(Bytes(List(1, 6001, {a}, 3))));
    m1->Enqueue(U8(Bytes(List(1, 6002, {a}, 4))));
    GameTick = 4;
    Machines_SetClosedFrames(4);
    EXPECT_EQ(world_test::Fatal_Of([] { Machines_ProcessCommands(); }).code, 0);
    ASSERT_EQ(u->orders.size(), 1u);
    EXPECT_EQ(u->orders[0].cmd.code, 6002);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], std::make_pair(1, 6001));
}

TEST_F(Queue, VoidAfterVoidsOnlyLaterTicks) {
    MachineCmdQueue* q = m1->Queue();
    for (i32 tick : {99, 100, 101, 105}) q->Enqueue(U8(Bytes(List(1, 6001, {}, tick))));
    q->VoidAfter(100);
    std::vector<i32> codes;
    while (u8* e = q->Pop()) codes.push_back(CmdList_Code(e));
    EXPECT_EQ(codes, (std::vector<i32>{6001, 6001, CMD_LIST_VOID_CODE, CMD_LIST_VOID_CODE}));
}

// A full queue is voided all the same, so that a dropped machine's later
// lists run on no machine; the void ones at its end then free their room.
TEST_F(Queue, AFullQueueIsVoidedAfterAFrameAndItsVoidEndFreed) {
    MachineCmdQueue* q = m1->Queue();
    for (i32 i = 0; i < 299; ++i) q->Enqueue(U8(Bytes(List(1, 6001, {}, 100 + i / 3))));
    ASSERT_EQ(q->full, 1);
    q->VoidAfter(150);
    q->TrimVoidTail();
    EXPECT_EQ(q->full, 0);
    i32 kept = 0;
    while (u8* e = q->Pop()) {
        EXPECT_NE(CmdList_Code(e), CMD_LIST_VOID_CODE);
        EXPECT_LE(CmdList_Tick(e), 150);
        ++kept;
    }
    EXPECT_EQ(kept, 153);
}

TEST_F(Queue, TrimmingStopsAtTheLastListThatRuns) {
    MachineCmdQueue* q = m1->Queue();
    for (i32 tick : {101, 99, 102}) q->Enqueue(U8(Bytes(List(1, 6001, {}, tick))));
    q->VoidAfter(100);
    q->TrimVoidTail();
    std::vector<i32> codes;
    while (u8* e = q->Pop()) codes.push_back(CmdList_Code(e));
    EXPECT_EQ(codes, (std::vector<i32>{CMD_LIST_VOID_CODE, 6001}));
}

TEST_F(Queue, MachinesRunInTheGameInformationOrder) {
    OrderedUnit* u = Add_Unit(1, 100, 100);
    OrderedUnit* v = Add_Unit(0, 200, 100);
    m1->Enqueue(U8(Bytes(List(1, 6001, {static_cast<u16>(Index_Of(u))}, 4))));
    m0->Enqueue(U8(Bytes(List(0, 6002, {static_cast<u16>(Index_Of(v))}, 4))));
    GameTick = 4;
    Machines_SetClosedFrames(4);
    Machines_ProcessCommands();
    ASSERT_EQ(v->orders.size(), 1u);
    ASSERT_EQ(u->orders.size(), 1u);
    EXPECT_LT(v->orders[0].seq, u->orders[0].seq);  // machine 0 first, though queued last
}

TEST_F(Queue, TheFrameCounterIsRepairedFromItsCopyAndReportedOnce) {
    std::vector<std::string> reports;
    static std::vector<std::string>* sink;
    sink = &reports;
    Machine_Hooks.sendErrorReport = [](i32 code, const char* t) {
        sink->push_back(std::to_string(code) + " " + t);
    };
    m1->frameCopy = 40;
    m1->frameCount = 41;
    EXPECT_EQ(m1->FrameCount(), 40u);
    EXPECT_EQ(m1->FrameCount(), 40u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "625241 Machine::FrameCount, oldFrameCount = 40, frameCount = 41\n");
}

TEST_F(Queue, AFrameJumpOfFiveHundredStopsOnlyANetworkGame) {
    m1->SetFrame(100, 1);
    m1->SetFrame(600, 2);
    EXPECT_EQ(m1->FrameCount(), 600u);
    m1->SetFrame(100, 3);
    GetGameInfoManager()->gameType = GAME_NETWORK;
    EXPECT_EQ(world_test::Fatal_Of([&] { m1->SetFrame(600, 4); }).code, 372651);
    m1->SetFrame(599, 5);
    EXPECT_EQ(m1->FrameCount(), 599u);
}

}  // namespace
}  // namespace machine_test
