// The team scan: every 150 ticks the neutral team's horses (1137) wander
// about one scan in five, its flyers (1131) whenever they stand or are near
// the end of their flight; other teams and kinds, carrying horses and units
// the scan must leave alone keep their orders. The scan runs between the
// battle's start and stop, one task only, and a broken list is fatal.
#include "ai/team/team_scan.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/team/team_events.h"
#include "core/object/cmd.h"
#include "core/sched/job_registry.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "tests/ai/team_fixture.h"
#include "tests/support/fatal_stop.h"
#include "units/unit/unit_hooks.h"
#include "world/events/map_events.h"
#include "world/map/map.h"

using namespace team_test;
using test_support::Fatal;
using test_support::Fatal_Of;

namespace {

constexpr i32 NEUTRAL = 2;  // after teams 0 and 1
constexpr i32 EXECUTE_TICK = 77;

// A creature that keeps the orders it is given.
class Creature : public TeamThing {
  public:
    Creature(i32 t, u16 kind) : TeamThing(t) { id = kind; }
    i32 IsCarrier() override { return carrier; }
    i32 IsMoving() override { return stepsLeft; }
    i32 TestEffect(i32, i32 m2) override { return m2 & effects2; }
    i32 SetCmd(const Cmd* c) override {
        orders.push_back(*c);
        return 1;
    }
    i32 carrier = 0;
    i32 stepsLeft = 0;
    i32 effects2 = 0;
    std::vector<Cmd> orders;
};

class TeamScan : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c}; };
        Shell_Hooks = {};
        Install_Team_Scan();
        Teams({Slot(0), Slot(1)});
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);  // every ring starts with it
        Unit_Hooks.netGetExecuteFrame = [] { return EXECUTE_TICK; };
        map.objectColumns = 8;  // 512 x 256 pixels
        map.objectRows = 4;
        CurrentMap = &map;
        Game_Srand(5);
    }
    void TearDown() override {
        if (*Global_Task_Refs[GLOBAL_TASK_TEAM_SCAN]) StopTeamScanTask();
        CurrentMap = nullptr;
        Unit_Hooks = {};
        Shell_Hooks = {};
        TeamEnv::TearDown();
    }
    static Creature* Join(i32 team, u16 kind) {
        auto* c = new Creature(team, kind);
        const GmEvent e{GM_EVENT_JOINED, team, c->InstanceIndex(), 0, 0, 0, 0};
        PostGmEvent_To_Team(&e);
        return c;
    }
    static void Tick() {
        ++GameTick;
        ProcessAllTasks();
    }
    Map map;
};

TEST_F(TeamScan, EachKindWandersAsOftenAsItShould) {
    Creature* horse = Join(NEUTRAL, 1137);
    Creature* carrying = Join(NEUTRAL, 1137);
    carrying->carrier = 1;
    Creature* stays = Join(NEUTRAL, 1137);
    stays->effects2 = 0x80;
    Creature* far = Join(NEUTRAL, 1131);
    far->stepsLeft = 130;
    Creature* near = Join(NEUTRAL, 1131);
    near->stepsLeft = 129;
    Creature* other = Join(NEUTRAL, 1001);
    Creature* players = Join(0, 1137);

    constexpr i32 SCANS = 1000;
    for (i32 i = 0; i < SCANS; ++i) ASSERT_EQ(WanderNeutralCreatures(), 1);
    // About one scan in five: 200 expected, the spread of a fair draw is 13.
    EXPECT_GT(horse->orders.size(), 150u);
    EXPECT_LT(horse->orders.size(), 250u);
    EXPECT_EQ(near->orders.size(), static_cast<size_t>(SCANS));
    for (Creature* c : {carrying, stays, far, other, players})
        EXPECT_TRUE(c->orders.empty()) << c->ID() << " of team " << c->GetTeam();

    for (const Cmd& c : near->orders) {
        ASSERT_EQ(c.delivery, CMD_REPLACE);
        ASSERT_EQ(c.executeTick, EXECUTE_TICK);
        ASSERT_EQ(c.code, 3000);
        ASSERT_EQ(c.team, NEUTRAL);
        ASSERT_EQ(c.unit, near->InstanceIndex());
        ASSERT_EQ(c.param1 | c.param2 | c.param3, 0);
        ASSERT_TRUE(c.x >= 0 && c.x < 512 && c.y >= 0 && c.y < 256) << c.x << "," << c.y;
        ASSERT_EQ(c.z, 0) << "the ground height of a map without tiles";
    }
}

// The draws are part of the lockstep: a flyer alone takes x then y, and a
// horse before it draws its one-in-five first, and its goal only when it
// goes.
TEST_F(TeamScan, TheDrawsComeInTheListsOrder) {
    Creature* near = Join(NEUTRAL, 1131);
    Creature* horse = Join(NEUTRAL, 1137);  // newest first in the list
    Game_Srand(11);
    const i32 chance = GameRandom();
    i32 horseX = -1, horseY = -1;
    if (chance % 5 == 1) {
        horseX = GameRandom() % 512;
        horseY = GameRandom() % 256;
    }
    const i32 x = GameRandom() % 512;
    const i32 y = GameRandom() % 256;
    Game_Srand(11);
    WanderNeutralCreatures();
    ASSERT_EQ(near->orders.size(), 1u);
    EXPECT_EQ(near->orders[0].x, x);
    EXPECT_EQ(near->orders[0].y, y);
    ASSERT_EQ(horse->orders.size(), horseX >= 0 ? 1u : 0u);
    if (horseX >= 0) EXPECT_EQ(horse->orders[0].x, horseX);
    if (horseY >= 0) EXPECT_EQ(horse->orders[0].y, horseY);
}

TEST_F(TeamScan, TheTaskScansEvery150TicksBetweenStartAndStop) {
    Creature* near = Join(NEUTRAL, 1131);
    ASSERT_EQ(Run_Hook(Shell_Hooks.StartTeamScanTask, 0), 1);
    for (i32 i = 0; i < 149; ++i) Tick();
    EXPECT_TRUE(near->orders.empty());
    Tick();
    EXPECT_EQ(near->orders.size(), 1u);
    for (i32 i = 0; i < 150; ++i) Tick();
    EXPECT_EQ(near->orders.size(), 2u);
    ASSERT_EQ(Run_Hook(Shell_Hooks.StopTeamScanTask), 1);
    for (i32 i = 0; i < 300; ++i) Tick();
    EXPECT_EQ(near->orders.size(), 2u);
}

TEST_F(TeamScan, StartAndStopAreCheckedAndALoadStartsNothing) {
    EXPECT_EQ(StartTeamScanTask(1), 1);  // the saved game brings the task
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(Fatal_Of([] { StopTeamScanTask(); }), 2053617);
    EXPECT_EQ(StartTeamScanTask(0), 1);
    EXPECT_EQ(Fatal_Of([] { StartTeamScanTask(0); }), 2053615);
    EXPECT_EQ(MajorScheduler->taskCount, 2);
    // The task is the one a save stores in its fourth global slot, job 9018.
    Task* task = *Global_Task_Refs[GLOBAL_TASK_TEAM_SCAN];
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(LookupByJob(task->job), JOB_TEAM_SCAN);
    EXPECT_EQ(task->due, GameTick + TEAM_SCAN_PERIOD);
    EXPECT_EQ(StopTeamScanTask(), 1);
    EXPECT_EQ(*Global_Task_Refs[GLOBAL_TASK_TEAM_SCAN], nullptr);
}

TEST_F(TeamScan, ABrokenNeutralListStopsTheGame) {
    Creature* a = Join(NEUTRAL, 1001);
    Join(NEUTRAL, 1001);
    Join(0, 1001)->SetLifeState(1);  // only the neutral team's list is walked
    TeamRecord* t = Team_At(NEUTRAL);
    a->SetLifeState(1);
    EXPECT_EQ(Fatal_Of([] { WanderNeutralCreatures(); }), 2053613);
    a->SetLifeState(0);
    K2Object* kept = t->firstNode->next->unit;
    t->firstNode->next->unit = nullptr;
    EXPECT_EQ(Fatal_Of([] { WanderNeutralCreatures(); }), 2053612);
    t->firstNode->next->unit = kept;
    ++t->count;  // a count beyond the chain
    EXPECT_EQ(Fatal_Of([] { WanderNeutralCreatures(); }), 2053611);
    --t->count;
    EXPECT_EQ(WanderNeutralCreatures(), 1);
}

}  // namespace
