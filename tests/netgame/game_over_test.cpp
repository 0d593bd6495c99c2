// The victory step: scheduled only on the machines whose player's side
// won, so no part of the state every machine shares (their digests stay
// alike), yet it ends the battle when due.
#include "netgame/machine/game_over.h"

#include <gtest/gtest.h>

#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "tests/control/cmd_world.h"

namespace game_over_test {
namespace {

class GameOver : public cmd_test::CmdWorld {
  protected:
    void SetUp() override {
        CmdWorld::SetUp();
        ASSERT_EQ(Scheduler_Init(50), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 100000);
        ASSERT_EQ(Register_Game_Over_Job(), 1);
        GameLoopState = LOOP_NEW_GAME;
    }
    void TearDown() override {
        GameLoopState = LOOP_NEW_GAME;
        GameTick = 0;
        Scheduler_Shutdown();
        CmdWorld::TearDown();
    }
};

u64 Task_Digest() {
    StateHash h;
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    EXPECT_EQ(SLTaskList(&digest), 1);
    return h.Value();
}

TEST_F(GameOver, TheVictoryStepIsNoPartOfTheDigestAndEndsTheBattleWhenDue) {
    const u64 before = Task_Digest();
    ASSERT_EQ(ScheduleGameOver(3), 1);
    EXPECT_EQ(Task_Digest(), before);
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(GameLoopState, LOOP_NEW_GAME) << tick;
        ++GameTick;
        ProcessAllTasks();
    }
    EXPECT_EQ(GameLoopState, LOOP_VICTORY);
}

}  // namespace
}  // namespace game_over_test
