// A played battle recorded and replayed: torv-sim --view runs the user
// commands a player's mouse and keys push, keeps them in an input record
// with the live run's printed lines, and --replay of that record prints the
// same lines, each time it runs. Every run is a child process of its own
// (a battle leaves the game arena full behind it), drawn by the software
// renderer: what is drawn is not this test's concern, and the reference 3D
// device would take most of its time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "control/command/command_queue.h"
#include "control/command/user_cmd.h"
#include "engine/input/mouse_status.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/input_record.h"

namespace {

constexpr u32 PLAYED_TICKS = 300;

// Where the pointer is and what it holds, then a push, as the mouse's and
// the keyboard's handlers do.
void Push_At(i32 code, i32 x, i32 y, u16 buttons) {
    MouseStatus.x.store(static_cast<u16>(x));
    MouseStatus.y.store(static_cast<u16>(y));
    MouseStatus.buttons.store(buttons);
    gCommandQueue.Push(code);
}

// A player's first seconds: the pointer wanders over the view, the own
// units on screen are selected and seven of the eight command-button keys
// are pressed (the eighth, E, would build a kind the demo does not define),
// a box is dragged and the units are sent by right clicks, a view position
// is stored and recalled.
void Play(u32 tick) {
    const i32 x = 120 + static_cast<i32>(tick * 7 % 500);
    const i32 y = 80 + static_cast<i32>(tick * 3 % 300);
    if (tick % 5 == 0) Push_At(UC_MOUSE_MOVE, x, y, 0);
    if (tick == 20) Push_At(UC_SELECT_ON_SCREEN, x, y, 0);
    constexpr i32 SLOT_KEYS[] = {31, 36, 30, 19, 17, 32, 14, 31};
    if (tick >= 30 && tick < 30 + 8 * 10 && tick % 10 == 0)
        Push_At(SLOT_KEYS[(tick - 30) / 10], x, y, 0);
    if (tick == 150) {
        Push_At(UC_LEFT_DOWN, 40, 40, 1);
        Push_At(UC_MOUSE_MOVE, 300, 250, 1);
        Push_At(UC_MOUSE_MOVE, 700, 420, 1);
        Push_At(UC_LEFT_UP, 700, 420, 0);
    }
    if (tick == 170 || tick == 230) {
        Push_At(UC_RIGHT_DOWN, 650 - static_cast<i32>(tick), 300, 2);
        Push_At(UC_RIGHT_UP, 650 - static_cast<i32>(tick), 300, 0);
    }
    if (tick == 200) gCommandQueue.PushParam(UC_STORE_VIEW, 1);
    if (tick == 210) Push_At(UC_SCROLL_RIGHT, x, y, 0);
    if (tick == 260) gCommandQueue.PushParam(UC_RECALL_VIEW, 1);
}

class SimReplay : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }

    // The demo battle in the view without a window, played by feed (none:
    // left alone), recording to record when given.
    ChildResult Live(const SimInputFeed& feed, const std::string& record) {
        return Run_In_Child([&] {
            setenv("RENDER3D", "SOFTWARE", 1);
            SimOptions options = Demo_Battle_Options(dir.file("demo"));
            options.ticks = PLAYED_TICKS;
            options.view = true;
            options.pngAt = PLAYED_TICKS;
            options.pngFile = dir.file("last.png");
            options.record = record;
            std::_Exit(Run_Sim(options, stdout, stderr, feed));
        });
    }

    ChildResult Replay(const std::string& record) {
        return Run_In_Child([&] {
            setenv("RENDER3D", "SOFTWARE", 1);
            SimOptions options;
            options.data = dir.file("demo");
            options.replay = record;
            std::_Exit(Run_Sim(options, stdout, stderr));
        });
    }

    TempDir dir;
};

TEST_F(SimReplay, APlayedRunReplaysToItsDigestsTwice) {
    const std::string record = dir.file("played.rec");
    const ChildResult live = Live(Play, record);
    ASSERT_TRUE(live.exited && live.status == 0) << live.err;
    EXPECT_EQ(dir.read("played.rec.digests"), live.out);

    InputRecord kept;
    std::string error;
    ASSERT_TRUE(Load_Input_Record(record, &kept, &error)) << error;
    ASSERT_EQ(kept.ticks.size(), PLAYED_TICKS);
    EXPECT_EQ(kept.map, "DEMO.MAP");
    std::size_t commands = 0;
    for (const InputTick& t : kept.ticks) commands += t.commands.size();
    EXPECT_GE(commands, 60u + 1 + 8 + 4 + 4 + 3);
    EXPECT_EQ(kept.ticks[149].tick, 150u);
    // The wandering pointer's move, then the drag in the order pushed.
    ASSERT_EQ(kept.ticks[149].commands.size(), 5u);
    EXPECT_EQ(kept.ticks[149].commands[1].code, UC_LEFT_DOWN);
    EXPECT_EQ(kept.ticks[149].commands[3].code, UC_MOUSE_MOVE);
    EXPECT_EQ(kept.ticks[149].commands[3].mouseX, 700);
    EXPECT_EQ(kept.ticks[149].commands[3].buttons, 1);

    // The player changed the battle: left alone it runs otherwise.
    const ChildResult alone = Live(nullptr, "");
    ASSERT_TRUE(alone.exited && alone.status == 0) << alone.err;
    EXPECT_TRUE(alone.out != live.out) << "the played commands changed nothing";

    for (int run = 0; run < 2; ++run) {
        const ChildResult again = Replay(record);
        ASSERT_TRUE(again.exited && again.status == 0) << again.err;
        EXPECT_TRUE(again.out == live.out) << "replay " << run << " printed otherwise";
    }
}

TEST_F(SimReplay, ABadRecordIsRefusedAndRunsNothing) {
    dir.write("bad.rec", "TVIR\x02");
    const ChildResult r = Replay(dir.file("bad.rec"));
    EXPECT_TRUE(r.exited && r.status == 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("bad.rec: the header is cut short"), std::string::npos) << r.err;
}

}  // namespace
