// The breath pass over the teams' unit lists: it runs every 30 ticks
// between the battle's start and end (a loaded battle brings its task), it
// refreshes the minimap first, and a broken list or a unit of no team stops
// the game.
#include "ai/team/breath_pass.h"

#include <gtest/gtest.h>

#include "ai/team/team_events.h"
#include "core/sched/job_registry.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "tests/ai/team_fixture.h"
#include "tests/support/fatal_stop.h"
#include "world/events/map_events.h"

using namespace team_test;
using test_support::Fatal;
using test_support::Fatal_Of;

namespace {

i32 Minimap_Updates = 0;

// A unit of the list whose team byte the test chooses.
class Breather : public TeamThing {
  public:
    using TeamThing::TeamThing;
    i32 GetTeam() override { return teamByte; }
    i32 teamByte = 0;
};

class BreathPass : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        Minimap_Updates = 0;
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c}; };
        Shell_Hooks = {};
        Install_Breath_Pass();
        Team_Hooks.miniMapUpdate = [] { ++Minimap_Updates; };
        Teams({Slot(0), Slot(1)});
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);
    }
    void TearDown() override {
        if (*Global_Task_Refs[GLOBAL_TASK_BREATH]) StopBreathProcess();
        Team_Hooks.miniMapUpdate = nullptr;
        Shell_Hooks = {};
        TeamEnv::TearDown();
    }
    static Breather* Join(i32 team) {
        auto* b = new Breather(team);
        b->teamByte = team;
        const GmEvent e{GM_EVENT_JOINED, team, b->InstanceIndex(), 0, 0, 0, 0};
        PostGmEvent_To_Team(&e);
        return b;
    }
    static void Ticks(u32 n) {
        for (u32 i = 0; i < n; ++i) {
            ++GameTick;
            ProcessAllTasks();
        }
    }
};

TEST_F(BreathPass, RunsEvery30TicksFromTheStartUntilTheEnd) {
    EXPECT_EQ(StartBreathProcess(1), 1);  // the saved game brings the task
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(Fatal_Of([] { StopBreathProcess(); }), 2053610);
    ASSERT_EQ(Run_Hook(Shell_Hooks.StartBreathProcess, 0), 1);
    EXPECT_EQ(Fatal_Of([] { StartBreathProcess(0); }), 2053608);
    Task* task = *Global_Task_Refs[GLOBAL_TASK_BREATH];
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(LookupByJob(task->job), 9015);
    Ticks(29);
    EXPECT_EQ(Minimap_Updates, 0);
    Ticks(1);
    EXPECT_EQ(Minimap_Updates, 1);
    Ticks(60);
    EXPECT_EQ(Minimap_Updates, 3);
    ASSERT_EQ(Run_Hook(Shell_Hooks.StopBreathProcess), 1);
    EXPECT_EQ(*Global_Task_Refs[GLOBAL_TASK_BREATH], nullptr);
    Ticks(60);
    EXPECT_EQ(Minimap_Updates, 3);
}

TEST_F(BreathPass, ABrokenListOrAUnitOfNoTeamStopsTheGame) {
    Breather* a = Join(1);
    Join(1);
    TeamRecord* t = Team_At(1);
    EXPECT_EQ(Breath_Process(), 1);
    a->teamByte = 9;
    EXPECT_EQ(Fatal_Of([] { Breath_Process(); }), 7124);
    a->teamByte = 4;  // a slot that holds no team
    EXPECT_EQ(Fatal_Of([] { Breath_Process(); }), 7123);
    a->teamByte = 1;
    a->SetLifeState(1);
    EXPECT_EQ(Fatal_Of([] { Breath_Process(); }), 2053606);
    a->SetLifeState(0);
    K2Object* kept = t->firstNode->next->unit;
    t->firstNode->next->unit = nullptr;
    EXPECT_EQ(Fatal_Of([] { Breath_Process(); }), 2053605);
    t->firstNode->next->unit = kept;
    ++t->count;
    EXPECT_EQ(Fatal_Of([] { Breath_Process(); }), 2053604);
    --t->count;
    EXPECT_EQ(Breath_Process(), 1);
}

}  // namespace
