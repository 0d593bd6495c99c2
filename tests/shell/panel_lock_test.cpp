// The loops that drive a screen hold the set-up lock while they step its
// board, and release it around the screen's exit function and the board's
// idle callback: those take the net-state lock (the pause, leaving, the
// waiting screens), which the receive threads hold when they take the
// set-up lock. Another thread must be able to take the set-up lock then.
#include <gtest/gtest.h>

#include <thread>

#include "core/shell/frame_loop.h"
#include "core/shell/game_state.h"
#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "platform/message.h"
#include "platform/sync.h"
#include "tests/shell/shell_support.h"

namespace {

// Whether another thread, as a receive thread would, gets the set-up lock.
bool Other_Thread_Gets_Setup_Lock() {
    bool got = false;
    std::thread t([&] {
        if (TryEnterCriticalSection(&Screen_Lock)) {
            got = true;
            LeaveCriticalSection(&Screen_Lock);
        }
    });
    t.join();
    return got;
}

struct LockedStepPanel : Panel {
    i32 steps = 0;
    bool lockFreeInStep = true;
    void Step() override {
        ++steps;
        lockFreeInStep = Other_Thread_Gets_Setup_Lock();
        state = PANEL_FINISHED;
    }
} lockedStep;

i32 ends = 0, idleCalls = 0;
bool freeAtEnd = false, freeAtIdle = true;

class PanelLock : public ::testing::Test {
  protected:
    void SetUp() override {
        shelltest::Start_Heap();
        CreateGameInfoManager();
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        Shell_Hooks = {};
        Platform_Clear_Messages();
        lockedStep = LockedStepPanel{};
        ends = idleCalls = 0;
        freeAtEnd = false;
        freeAtIdle = true;
        _mainPanel = _subPanel = nullptr;
        NextPanelId = NO_PANEL;
        GameLoopState = LOOP_NEW_GAME;
        Shell_Hooks.PanelManagerStartPanel = [](i32) {
            _mainPanel = &lockedStep;
            return 1;
        };
        Shell_Hooks.PanelManagerEndPanel = [](i32) {
            ++ends;
            freeAtEnd = Other_Thread_Gets_Setup_Lock();
            _mainPanel = nullptr;
            return 1;
        };
    }
    void TearDown() override {
        Shell_Hooks = {};
        _mainPanel = nullptr;
        DeleteGameInfoManager();
    }
};

TEST_F(PanelLock, TheBattlePumpEndsAScreenOutsideTheSetupLock) {
    NextPanelId = 52;
    Step_Game_Screens();
    EXPECT_EQ(lockedStep.steps, 1);
    // The board itself is stepped under the lock.
    EXPECT_FALSE(lockedStep.lockFreeInStep);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(freeAtEnd);
    EXPECT_EQ(_mainPanel, nullptr);
}

TEST_F(PanelLock, TheFrontEndRunsIdleCallbacksAndExitsOutsideTheSetupLock) {
    Shell_Hooks.RunUserCommands = [](i32) {
        ++idleCalls;
        freeAtIdle = freeAtIdle && Other_Thread_Gets_Setup_Lock();
        return 0;
    };
    ASSERT_EQ(RunPanels(1, 0), 1);
    EXPECT_EQ(lockedStep.steps, 1);
    EXPECT_FALSE(lockedStep.lockFreeInStep);
    EXPECT_GE(idleCalls, 1);
    EXPECT_TRUE(freeAtIdle);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(freeAtEnd);
}

}  // namespace
