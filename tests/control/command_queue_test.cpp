// The user command ring: its capacity of 255, order, the single pending
// pointer movement, pushes from several threads, and its saved form against
// the ring writer, bad indices refused.
#include "control/command/command_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "control/command/user_cmd_exec.h"
#include "core/save/save_load_manager.h"
#include "engine/input/mouse_status.h"
#include "tests/support/temp_dir.h"
#include "tools/records/command_records.h"
#include "tools/formats/sav_writer.h"

namespace {

constexpr i32 RING_BLOCK = 4000;

// The ring is one global object, so each test starts from a reset, emptied and opened one and
// leaves it reset.
class Ring : public ::testing::Test {
  protected:
    // Reset keeps old slot contents; the saved-form tests need them clean.
    void SetUp() override {
        gCommandQueue.Reset(1);
        for (u32 i = 0; i < COMMAND_QUEUE_SLOTS; ++i) gCommandQueue.Slot(i) = {};
        gCommandQueue.Open();
    }
    void TearDown() override { gCommandQueue.Reset(1); }
};

TEST_F(Ring, HoldsTwoHundredFiftyFiveInOrderAndRefusesTheNext) {
    // The ring has slots 0 to 255 and one stays free, so the 256th push is refused. The parameter
    // serves as a serial number for checking the order.
    for (i32 i = 0; i < 255; ++i) ASSERT_EQ(gCommandQueue.PushParam(63, i), 1) << i;
    EXPECT_EQ(gCommandQueue.IsFull(), 1u);
    EXPECT_EQ(gCommandQueue.PushParam(63, 255), 0);
    for (i32 i = 0; i < 255; ++i) {
        UserCmd* c = gCommandQueue.Pop();
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->param, i);
    }
    EXPECT_EQ(gCommandQueue.Pop(), nullptr);
}

TEST_F(Ring, APopFromFullMakesRoomForOneAndTheIndicesWrap) {
    for (i32 i = 0; i < 255; ++i) gCommandQueue.PushParam(63, i);
    ASSERT_EQ(gCommandQueue.Pop()->param, 0);
    EXPECT_EQ(gCommandQueue.IsFull(), 0u);
    // The pop moved the read index to 1, so the write index may go from 255 to 0 but no further: 0
    // + 1 would meet the read index.
    EXPECT_EQ(gCommandQueue.PushParam(63, 1000), 1);
    EXPECT_EQ(gCommandQueue.IsFull(), 1u);
    EXPECT_EQ(gCommandQueue.PushParam(63, 1001), 0);
    EXPECT_EQ(gCommandQueue.WriteIndex(), 0u);  // wrapped from 255
    for (i32 i = 1; i < 255; ++i) gCommandQueue.Pop();
    EXPECT_EQ(gCommandQueue.Pop()->param, 1000);
}

TEST_F(Ring, ARecordTakesThePointerAndPushKeepsTheSlotsParameter) {
    MouseStatus.x = 321;
    MouseStatus.y = 123;
    MouseStatus.buttons = 2;
    MouseStatus.shown = 1;
    // Leftovers in the slot the next record will use: Push must keep param but overwrite keyCode.
    gCommandQueue.Slot(0).param = 55;
    gCommandQueue.Slot(0).keyCode = 9;
    ASSERT_EQ(gCommandQueue.Push(UC_ESCAPE), 1);
    ASSERT_EQ(gCommandQueue.PushParam(UC_WHEEL, -120), 1);
    // Pop hands out a pointer, so each record is copied before the ring is used again.
    UserCmd pushed = *gCommandQueue.Pop();
    UserCmd withParam = *gCommandQueue.Pop();
    EXPECT_EQ(pushed.code, UC_ESCAPE);
    EXPECT_EQ(pushed.mouseX, 321);
    EXPECT_EQ(pushed.mouseY, 123);
    EXPECT_EQ(pushed.buttons, 2);
    EXPECT_EQ(pushed.cursorShown, 1);
    EXPECT_EQ(pushed.param, 55);   // left as it was
    EXPECT_EQ(pushed.keyCode, 0);  // no keyboard: no key
    EXPECT_EQ(withParam.param, -120);
    EXPECT_EQ(withParam.keyCode, 0);
    EXPECT_EQ(withParam.modifiers, 0);
    // MouseStatus is global and the fixture does not restore it.
    MouseStatus.x = 0;
    MouseStatus.y = 0;
    MouseStatus.buttons = 0;
    MouseStatus.shown = 0;
}

TEST_F(Ring, AClosedRingTakesAndGivesNothing) {
    gCommandQueue.PushParam(63, 1);
    gCommandQueue.Close();
    EXPECT_EQ(gCommandQueue.PushParam(63, 2), 0);
    EXPECT_EQ(gCommandQueue.Pop(), nullptr);
    // The record queued before closing survives and comes out once the ring is open again.
    gCommandQueue.Open();
    EXPECT_EQ(gCommandQueue.Pop()->param, 1);
}

TEST_F(Ring, ManyMovesBetweenFramesQueueOneUntilItIsHandled) {
    for (int i = 0; i < 20; ++i) QueueMouseMove();
    UserCmd* c = gCommandQueue.Pop();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->code, UC_MOUSE_MOVE);
    EXPECT_EQ(gCommandQueue.Pop(), nullptr);
    QueueMouseMove();
    EXPECT_EQ(gCommandQueue.Pop(), nullptr);  // still pending
    // Popping the movement does not clear the pending mark; executing a movement command does, and
    // it need not be the popped one.
    UserCmd move{};
    move.code = UC_MOUSE_MOVE;
    move.mouseX = 100;
    move.mouseY = 100;
    ExecUserCommand(&move);
    QueueMouseMove();
    ASSERT_NE(c = gCommandQueue.Pop(), nullptr);
    EXPECT_EQ(c->code, UC_MOUSE_MOVE);
}

// Two input threads push numbered records while the main thread drains:
// every accepted record comes out once, in its thread's order.
TEST(CommandQueueThreads, TwoPushersAndTheDrainingMainThreadLoseNothing) {
    gCommandQueue.Reset(1);
    gCommandQueue.Open();
    constexpr i32 PER_THREAD = 20000;
    // Each accepted list is filled by its own thread and read only after the join, so it needs no
    // lock.
    std::vector<i32> accepted[2];
    std::atomic<i32> finished{0};
    std::thread pushers[2];
    for (i32 t = 0; t < 2; ++t) {
        pushers[t] = std::thread([t, &accepted, &finished] {
            // A full ring refuses pushes, which is no error here; only accepted numbers have to
            // come out again.
            for (i32 i = 0; i < PER_THREAD; ++i)
                if (gCommandQueue.PushParam(20 + t, i)) accepted[t].push_back(i);
            finished.fetch_add(1);
        });
    }
    std::vector<i32> popped[2];
    auto drain = [&popped] {
        while (UserCmd* c = gCommandQueue.Pop()) {
            ASSERT_TRUE(c->code == 20 || c->code == 21);
            popped[c->code - 20].push_back(c->param);
        }
    };
    while (finished.load() < 2) drain();
    for (std::thread& p : pushers) p.join();
    // A last record may have been pushed after the loop's last empty Pop and before finished
    // reached 2, so one more pass is needed once the threads are done.
    drain();
    for (i32 t = 0; t < 2; ++t) {
        EXPECT_EQ(popped[t], accepted[t]) << "thread " << t;
    }
    gCommandQueue.Reset(1);
}

class RingSave : public Ring {
  protected:
    TempDir dir{true};

    // Returns what SLCommandQueue answered, or 0 if the file or the block could not be opened. The
    // block and file are closed before the test reads the file back.
    i32 Save(const char* name) {
        SaveLoadManager s;
        if (s.Open4Save(name) != 1 || s.BeginBlock(RING_BLOCK) != 1) return 0;
        i32 ok = SLCommandQueue(&s);
        s.EndBlock();
        s.Close();
        return ok;
    }
    // Wraps the bytes in a save file holding just the ring's block. An answer of 0 can also mean
    // that the file or block did not open, not only that the ring was refused.
    i32 Load(const std::string& ringBytes) {
        dir.write("RING.SAV", SavWriter().block(RING_BLOCK, ringBytes).str());
        SaveLoadManager s;
        if (s.Open4Load("RING") != 1 || s.GotoBlock(RING_BLOCK) != 1) return 0;
        return SLCommandQueue(&s);
    }
    // Differs from RunUserCommands, so a test can tell whether a load replaced the executor or
    // kept it.
    static i32 Other_Executor() { return 7; }
};

TEST_F(RingSave, TheSavedRingMatchesTheWriterWithAPlaceholderForTheExecutor) {
    gCommandQueue.SetExecutor(Other_Executor);
    gCommandQueue.PushParam(62, 3);
    gCommandQueue.PushParam(109, 1);
    gCommandQueue.Pop();
    ASSERT_EQ(Save("SAVED"), 1);

    CommandQueueRecord r;
    r.readIndex = 1;
    r.writeIndex = 2;
    // Two pushes and one pop leave read index 1 and write index 2. Slot 0 was popped, yet its
    // record is still saved.
    r.slots = {{0, {62, 0, 0, 0, 0, 0, 0, 3}}, {1, {109, 0, 0, 0, 0, 0, 0, 1}}};
    EXPECT_EQ(r.str().size(), 4884u);
    EXPECT_EQ(dir.read("SAVED.SAV"), SavWriter().block(RING_BLOCK, r.str()).str());
}

TEST_F(RingSave, ALoadedRingResumesUnderTheBattleExecutor) {
    gCommandQueue.SetExecutor(Other_Executor);
    CommandQueueRecord r;
    r.readIndex = 254;
    r.writeIndex = 1;
    // A value that must be ignored: the load installs RunUserCommands, whatever the file holds
    // here.
    r.executor = 0xDEADBEEF;
    // From read index 254 to write index 1 the ring wraps, so the order is slot 254, 255, 0.
    r.slots = {{254, {109, 0, 0, 0, 0, 0, 0, 1}},
               {255, {62, 0, 0, 0, 0, 0, 0, 4}},
               {0, {UC_GAME_OVER, 0, 0, 0, 0, 0, 0, 0}}};
    ASSERT_EQ(Load(r.str()), 1);
    EXPECT_EQ(gCommandQueue.Executor(), &RunUserCommands);
    EXPECT_TRUE(gCommandQueue.IsOpen());
    std::vector<i32> codes;
    while (UserCmd* c = gCommandQueue.Pop()) codes.push_back(c->code);
    EXPECT_EQ(codes, (std::vector<i32>{109, 62, UC_GAME_OVER}));
}

TEST_F(RingSave, ImpossibleIndicesFailTheLoadAndKeepTheRing) {
    struct Case {
        const char* what;
        CommandQueueRecord ring;
    };
    // Starts from the writer's defaults and changes little, so that each case breaks one rule.
    auto with = [](auto change) {
        CommandQueueRecord r;
        change(r);
        return r;
    };
    const Case cases[] = {
        {"read index 256", with([](CommandQueueRecord& r) { r.readIndex = 256; })},
        {"write index past the slots", with([](CommandQueueRecord& r) { r.writeIndex = 300; })},
        {"full with room left", with([](CommandQueueRecord& r) { r.full = 1; })},
        {"not full with no room", with([](CommandQueueRecord& r) {
             // 4 + 1 meets the read index 5, so there is no room left, but the full flag is still
             // unset.
             r.readIndex = 5;
             r.writeIndex = 4;
         })},
        {"ready neither 0 nor 1", with([](CommandQueueRecord& r) { r.ready = 2; })},
    };
    for (const Case& c : cases) {
        gCommandQueue.Reset(1);
        gCommandQueue.Open();
        gCommandQueue.SetExecutor(Other_Executor);
        gCommandQueue.PushParam(63, 9);
        // A refused load must leave executor and contents alone, so the indices have to be checked
        // before the ring is changed.
        EXPECT_EQ(Load(c.ring.str()), 0) << c.what;
        EXPECT_EQ(gCommandQueue.Executor(), &Other_Executor) << c.what;
        UserCmd* kept = gCommandQueue.Pop();
        ASSERT_NE(kept, nullptr) << c.what;
        EXPECT_EQ(kept->param, 9) << c.what;
    }
}

TEST_F(RingSave, ACutBlockFailsTheLoad) {
    std::string bytes = CommandQueueRecord().str();
    EXPECT_EQ(Load(bytes.substr(0, bytes.size() - 10)), 0);
}

}  // namespace
