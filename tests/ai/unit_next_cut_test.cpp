// The animation pass over the teams' unit lists: every live unit steps its
// animation once a tick, a unit that possesses another is left alone, a
// flying attacker levels out, a broken list stops the game, and the task
// runs only between the battle's start and end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/team/team_events.h"
#include "ai/team/unit_next_cut_pass.h"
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

std::vector<std::string> Log;

class Stepper : public TeamThing {
  public:
    Stepper(i32 t, const char* n) : TeamThing(t), name(n) {}
    i32 StepAnimation() override {
        Log.push_back(name);
        return 1;
    }
    i32 TestEffect(i32, i32 m2) override { return m2 & possessing; }
    i32 GetLayer() override { return layer; }
    i32 IsAttacking() override { return attacking; }
    std::string name;
    i32 possessing = 0;
    i32 layer = 0;
    i32 attacking = 0;
};

class NextCutPass : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        Log.clear();
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c}; };
        Shell_Hooks = {};
        Install_Unit_Next_Cut();
        Teams({Slot(0), Slot(1)});
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);  // every ring starts with it
    }
    void TearDown() override {
        if (*Global_Task_Refs[GLOBAL_TASK_NEXT_CUT]) StopAllUnitSetNextCut();
        Shell_Hooks = {};
        TeamEnv::TearDown();
    }
    static Stepper* Join(i32 team, const char* name) {
        auto* s = new Stepper(team, name);
        const GmEvent e{GM_EVENT_JOINED, team, s->InstanceIndex(), 0, 0, 0, 0};
        PostGmEvent_To_Team(&e);
        return s;
    }
    static void Tick() {
        ++GameTick;
        ProcessAllTasks();
    }
};

TEST_F(NextCutPass, StepsEveryUnitOfEveryTeamOnceATick) {
    Join(0, "a");
    Join(1, "b");
    Join(1, "c")->possessing = 0x80;
    Stepper* flyer = Join(0, "d");
    flyer->layer = 1;
    flyer->attacking = 1;
    flyer->SetPitch(1.0f);
    flyer->SetRoll(-0.5f);
    Stepper* idleFlyer = Join(0, "e");
    idleFlyer->layer = 1;
    idleFlyer->SetPitch(1.0f);

    ASSERT_EQ(Run_Hook(Shell_Hooks.StartAllUnitSetNextCut, 0), 1);
    EXPECT_TRUE(Log.empty());
    Tick();
    // Team 0 newest first, then team 1; the possessor is skipped.
    EXPECT_EQ(Log, (std::vector<std::string>{"e", "d", "a", "b"}));
    Tick();
    EXPECT_EQ(Log.size(), 8u);
    EXPECT_FLOAT_EQ(flyer->GetPitch(), 0.81f);
    EXPECT_FLOAT_EQ(flyer->GetRoll(), -0.405f);
    EXPECT_FLOAT_EQ(idleFlyer->GetPitch(), 1.0f);

    ASSERT_EQ(Run_Hook(Shell_Hooks.StopAllUnitSetNextCut), 1);
    Tick();
    EXPECT_EQ(Log.size(), 8u);
}

TEST_F(NextCutPass, StartAndStopAreCheckedAndALoadStartsNothing) {
    EXPECT_EQ(StartAllUnitSetNextCut(1), 1);  // the saved game brings the task
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(Fatal_Of([] { StopAllUnitSetNextCut(); }), 2053597);
    EXPECT_EQ(StartAllUnitSetNextCut(0), 1);
    EXPECT_EQ(Fatal_Of([] { StartAllUnitSetNextCut(0); }), 2053595);
    EXPECT_EQ(MajorScheduler->taskCount, 2);
    // The task is the one a save stores in its global slot, under job 9014.
    Task* task = *Global_Task_Refs[GLOBAL_TASK_NEXT_CUT];
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(LookupByJob(task->job), 9014);
    EXPECT_EQ(StopAllUnitSetNextCut(), 1);
    EXPECT_EQ(*Global_Task_Refs[GLOBAL_TASK_NEXT_CUT], nullptr);
}

TEST_F(NextCutPass, ABrokenUnitListStopsTheGame) {
    Stepper* a = Join(1, "a");
    Join(1, "b");
    TeamRecord* t = Team_At(1);
    a->SetLifeState(1);
    EXPECT_EQ(Fatal_Of([] { AllUnitSetNextCut(); }), 81293131);
    a->SetLifeState(0);
    K2Object* kept = t->firstNode->next->unit;
    t->firstNode->next->unit = nullptr;
    EXPECT_EQ(Fatal_Of([] { AllUnitSetNextCut(); }), 81293130);
    t->firstNode->next->unit = kept;
    ++t->count;  // a count beyond the chain
    EXPECT_EQ(Fatal_Of([] { AllUnitSetNextCut(); }), 81293129);
    --t->count;
    Log.clear();
    EXPECT_EQ(AllUnitSetNextCut(), 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"b", "a"}));
}

}  // namespace
