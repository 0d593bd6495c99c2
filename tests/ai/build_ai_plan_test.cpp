// The planner's order of work on a computer team: renewing its build order,
// wait and wave steps, pending waves ahead of everything else, entries
// ordered ahead of their turn, and the longest running work.
#include <gtest/gtest.h>

#include "ai/tribe/team_tribe.h"
#include "core/defs/definitions.h"
#include "tests/ai/build_ai_plan_fixture.h"
#include "tools/formats/def_row_writer.h"

using namespace build_ai_test;

namespace {

constexpr BuildOrderStep Wait(i16 seconds) {
    return {STEP_WAIT, seconds, 0};
}
constexpr BuildOrderStep Wave(u32 flags) {
    return {STEP_ATTACK_WAVE, 0, flags};
}

class PlanTeam : public PlannerEnv {};

TEST_F(PlanTeam, AnExhaustedOrderIsRenewedAndItsFirstStepRunInOneCall) {
    Orders = {{Wait(10), Wait(5)}, {Wave(0x4), Wait(1)}};
    EXPECT_EQ(BuildAI_PlanTeam(team), 1);
    EXPECT_EQ(Requests, 1);
    EXPECT_EQ(team->buildOrderRequests, 1);
    EXPECT_EQ(team->stepTotal, 2);
    EXPECT_EQ(team->waitUntil, 1300);

    // Past the order's end the next one comes, and its wave goes at once:
    // nothing of the team is busy.
    team->stepIndex = 2;
    team->waitUntil = 0;
    EXPECT_EQ(BuildAI_PlanTeam(team), 1);
    EXPECT_EQ(Requests, 2);
    EXPECT_EQ(team->stepIndex, 1);
    EXPECT_EQ(team->pendingWaveTick, -1);
    EXPECT_EQ(team->waitUntil, 0);
}

TEST_F(PlanTeam, AnOrderWithoutStepsIsAskedForAgainAtTheNextCall) {
    Orders = {{}, {Wait(2)}};
    EXPECT_EQ(BuildAI_PlanTeam(team), 1);
    EXPECT_EQ(team->waitUntil, 0);
    EXPECT_EQ(BuildAI_PlanTeam(team), 1);
    EXPECT_EQ(Requests, 2);
    EXPECT_EQ(team->waitUntil, 1060);
}

TEST_F(PlanTeam, AWaitIsArmedThenConsumedOnlyPastItsEnd) {
    Hold({Wait(10), Wait(3)});
    struct Call {
        u32 tick;
        i32 waitUntil;
        i32 stepIndex;
    };
    const Call calls[] = {
        {1000, 1300, 0},                   // armed: now + 10 s
        {1200, 1300, 0}, {1300, 1300, 0},  // at its end it still runs
        {1301, 0, 1},                      // consumed
        {1301, 1391, 1},                   // the next one armed
    };
    for (const Call& c : calls) {
        GameTick = c.tick;
        EXPECT_EQ(BuildAI_PlanTeam(team), 1);
        EXPECT_EQ(team->waitUntil, c.waitUntil) << c.tick;
        EXPECT_EQ(team->stepIndex, c.stepIndex) << c.tick;
    }
}

TEST_F(PlanTeam, ANegativeWaitEndsAtTheNextTick) {
    // Early in a battle now - 300 would wrap round to a tick never reached.
    GameTick = 100;
    Hold({Wait(-10), Wait(1)});
    BuildAI_PlanTeam(team);
    EXPECT_EQ(team->waitUntil, 100);
    GameTick = 101;
    BuildAI_PlanTeam(team);
    EXPECT_EQ(team->stepIndex, 1);
}

TEST_F(PlanTeam, AWaveWaitsForTheTeamsWorkAndThenGoesBeforeAnythingElse) {
    Worker* barracks = Unit(1542);
    barracks->hasQueue = true;
    barracks->queue.remaining = 400;
    Hold({Wave(0x4), Wait(1), Wait(1)});
    EXPECT_EQ(BuildAI_PlanTeam(team), 1);
    EXPECT_EQ(team->pendingWaveTick, 1400);
    EXPECT_EQ(team->pendingWaveFlags, 0x4);
    EXPECT_EQ(team->stepIndex, 1);

    // Before its tick the planner goes on with the order.
    GameTick = 1399;
    BuildAI_PlanTeam(team);
    EXPECT_EQ(team->waitUntil, 1429);
    EXPECT_EQ(team->pendingWaveTick, 1400);

    // At its tick the wave is the one thing done.
    GameTick = 1430;
    BuildAI_PlanTeam(team);
    EXPECT_EQ(team->pendingWaveTick, -1);
    EXPECT_EQ(team->stepIndex, 1);
    EXPECT_EQ(team->waitUntil, 1429);
    BuildAI_PlanTeam(team);
    EXPECT_EQ(team->stepIndex, 2);
}

TEST_F(PlanTeam, AWaveDueLeavesTheListUntouched) {
    team->SetPendingWaitData(900, 0);
    team->mfgList[0] = {1001, 0, MFG_PLANNED};
    team->mfgCount = 1;
    EXPECT_EQ(BuildAI_PlanTeam(team), 1);
    EXPECT_EQ(team->pendingWaveTick, -1);
    EXPECT_EQ(team->mfgIndex, 0);
}

TEST(WaveFlags, WavesOfMinutes11To19AttackAlone) {
    struct Case {
        u32 tick;
        i32 flags;
    };
    const Case cases[] = {
        {0, 0x4},          {11 * 1800 - 1, 0x4},  // minute 10
        {11 * 1800, 0x24}, {19 * 1800 + 1799, 0x24}, {20 * 1800, 0x4},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildAI_WaveFlags(0x4, c.tick), c.flags) << c.tick;
    EXPECT_EQ(BuildAI_WaveFlags(0x20, 12 * 1800), 0x20);
}

TEST_F(PlanTeam, EntriesOrderedAheadAreSkippedAndTheNextStepRuns) {
    team->mfgList[0] = {1001, 0, MFG_DONE};
    team->mfgList[1] = {1002, 0, MFG_DONE};
    team->mfgCount = 2;
    Hold({Wait(2)});
    EXPECT_EQ(BuildAI_PlanTeam(team), 1);
    EXPECT_EQ(team->mfgIndex, 2);
    EXPECT_EQ(team->waitUntil, 1060);
}

TEST_F(PlanTeam, AnExpansionListAtWorkStopsThePlanner) {
    // Done, but a product is still queued: the expansion waits, the order
    // is not looked at.
    Worker* barracks = Unit(1542);
    barracks->queuedType = 0;
    barracks->queued = 1;
    team->expansionFlags = EXPANSION_LIST_BIT | EXPANSION_FAR_BIT;
    Hold({Wait(2)});
    EXPECT_EQ(BuildAI_PlanTeam(team), 1);
    EXPECT_EQ(team->expansionFlags, EXPANSION_LIST_BIT | EXPANSION_FAR_BIT);
    EXPECT_EQ(team->waitUntil, 0);
}

TEST_F(PlanTeam, BusyTimeIsTheLongestWorkOfAnyUnit) {
    EXPECT_EQ(BuildAI_BusyTime(team, 1), 0);
    Worker* barracks = Unit(1542);
    barracks->hasQueue = true;
    barracks->queue.remaining = 400;
    Worker* mutating = Unit(1001);
    mutating->mutateLeft = 500;
    Worker* lab = Unit(1503);
    lab->researchLeft = 450;
    EXPECT_EQ(BuildAI_BusyTime(team, 1), 500);
    lab->researchLeft = 650;
    EXPECT_EQ(BuildAI_BusyTime(team, 1), 650);

    // A hero in the making is not waited for when heroes are skipped.
    Worker* altar = Unit(1530);
    altar->hasQueue = true;
    altar->queue.current = 1055;
    altar->queue.remaining = 900;
    EXPECT_EQ(BuildAI_BusyTime(team, 1), 650);
    EXPECT_EQ(BuildAI_BusyTime(team, 0), 900);
}

TEST_F(PlanTeam, OreWorkersAreCheckedAtMostEvery300Ticks) {
    const std::pair<u32, i32> calls[] = {{1000, 1}, {1299, 0}, {1300, 1}, {1301, 0}};
    for (const auto& [tick, result] : calls) {
        GameTick = tick;
        EXPECT_EQ(BuildAI_CheckOreWorkers(team, 1559), result) << tick;
    }
    EXPECT_EQ(team->lastWorkerCheck, 1300);
}

// A worker that keeps the orders it is given.
class OrderedWorker final : public Soldier {
  public:
    using Soldier::Soldier;
    i32 SetCmd(const Cmd* c) override {
        order = *c;
        ++orders;
        return 1;
    }
    i32 orders = 0;
};

// Two workers are sent at most: two builders first in the base would have
// taken both places and left their structures.
TEST_F(PlanTeam, OreIsShortAndOnlyWorkersThatBuildNothingAreSentToIt) {
    constexpr i32 GATHERER = 0x1000;
    constexpr i32 CONSTRUCTING = 0x20000;
    const auto kind = static_cast<u16>(TeamTribe_Table1(team->tribe));
    OrderedWorker* builders[2];
    for (OrderedWorker*& b : builders) {
        b = new OrderedWorker(0, kind, GATHERER);
        b->status = CONSTRUCTING;
        base->mainGroup->AddUnit(b);
    }
    auto* idle = new OrderedWorker(0, kind, GATHERER);
    base->mainGroup->AddUnit(idle);
    team->lastWorkerCheck = 0;
    EXPECT_EQ(BuildAI_CheckOreWorkers(team, 1559), 1);
    for (OrderedWorker* b : builders) EXPECT_EQ(b->orders, 0) << "its structure keeps its builder";
    EXPECT_EQ(idle->orders, 1);
}

}  // namespace

namespace {

class SpareWhileBusy : public PlannerEnv {
  protected:
    void TearDown() override {
        Clear_Definitions();
        PlannerEnv::TearDown();
    }
};

TEST_F(SpareWhileBusy, GatherersIncomeOverTheBusyTimeTruncatedTowardsZero) {
    constexpr i32 FIGHTER = 1001;
    const DefRow row = Unit_Row(FIGHTER, "U").i32_at(109, 50).i32_at(113, 20);
    ASSERT_EQ(Create_Definition(FIGHTER, row.str().data(), static_cast<i32>(row.str().size())), 1);
    struct Case {
        i32 kiWorkers;
        i32 oreWorkers;
        i32 ticks;
        i32 ki;
        i32 ore;
        i32 spareKi;
        i32 spareOre;
    };
    const Case cases[] = {
        // 3 x 17.733334 + 50 = 103.2; 2 x 18.4 + 280 = 316.8
        {3, 2, 400, 100, 300, 103, 316},
        {0, 0, 400, 10, 5, -40, -15},                        // nothing comes in: short by the cost
        {1, 0, 10, 50, 20, 0, 0},                            // 0.44 beyond the cost
        {1, 1, 10, 49, 19, 0, 0},                            // -0.56 and -0.54 truncate to 0
        {1, 1, 30, 48, 18, 0, 0},                            // -0.67 and -0.62
        {30, 30, 0x7FFFFFFF, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF},  // past i32: saturated
    };
    std::vector<Worker*> ki;
    std::vector<Worker*> ore;
    for (i32 i = 0; i < 30; ++i) {
        ki.push_back(Unit(1124));
        ore.push_back(Unit(1124));
    }
    for (const Case& c : cases) {
        for (i32 i = 0; i < 30; ++i) {
            ki[static_cast<size_t>(i)]->order.code = i < c.kiWorkers ? 4001 : 0;
            ore[static_cast<size_t>(i)]->order.code = i < c.oreWorkers ? 4002 : 0;
        }
        team->SetKi(c.ki);
        team->SetOre(c.ore);
        i32 spareKi = 0;
        i32 spareOre = 0;
        BuildAI_SpareWhileBusy(team, FIGHTER, c.ticks, &spareKi, &spareOre);
        EXPECT_EQ(spareKi, c.spareKi) << c.ticks << " " << c.ki;
        EXPECT_EQ(spareOre, c.spareOre) << c.ticks << " " << c.ore;
    }
}

}  // namespace
