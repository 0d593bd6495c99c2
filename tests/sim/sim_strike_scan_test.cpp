// A demo battle saved while two delayed strikes and the team scan run: the
// loaded battle saves the same bytes, holds one scan task and runs on with
// the digests of the unbroken battle; the strikes fall and the neutral
// creatures wander in both.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "ai/team/team_scan.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/state_hash.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/save_round_trip.h"
#include "tests/support/child_process.h"
#include "tools/demo_orders.h"
#include "units/status/strike.h"
#include "units/unit/unit.h"

namespace {

constexpr u32 STRIKE_TICK = 200;
constexpr u32 SAVE_TICK = STRIKE_TICK + 40;  // two runs of each strike's task left
constexpr u32 AFTER_SAVE = 400;              // past the strikes and two more scans

// The first live unit (not a structure) of a team's list.
Unit* First_Unit(i32 team, i32 skip = 0) {
    const TeamRecord* t = Team_At(team);
    const UnitNode* node = t ? t->firstNode : nullptr;
    for (i32 i = 0; node && i < t->count; ++i, node = node->next) {
        K2Object* o = node->unit;
        if (!o->IsStructure() && o->GetLifeState() == 0 && skip-- == 0)
            return static_cast<Unit*>(o);
    }
    return nullptr;
}

i32 Tasks_Of(i32 jobId) {
    const JobFn job = LookupByID(jobId);
    Task* t = MajorScheduler->head;
    i32 n = 0;
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next) n += t->job == job;
    return n;
}

// The units marked by a strike, by instance index.
std::vector<i32> Struck_Units() {
    std::vector<i32> struck;
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (InstTbl[i] && InstTbl[i]->IsUnit() && InstTbl[i]->TestEffect(0, STRIKE_BIT))
            struck.push_back(i);
    return struck;
}

// The positions of the neutral creatures that wander, in instance order.
std::vector<std::string> Creature_Positions() {
    std::vector<std::string> at;
    for (i32 i = 0; i < MAX_INSTANCES; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || (o->ID() != 1137 && o->ID() != 1131)) continue;
        i16 p[3];
        o->GetPosition(p);
        at.push_back(std::to_string(p[0]) + "," + std::to_string(p[1]));
    }
    return at;
}

// A new battle (load empty) strikes at STRIKE_TICK and saves at SAVE_TICK;
// a loaded one saves at once. Both run AFTER_SAVE ticks on and print the
// chained digests, then what the save held and what became of it: scan
// tasks, strikes running, struck units left alive, creatures that moved.
std::string Save_Then_Run(const std::string& data, const std::string& load,
                          const std::string& saveAs) {
    ChildResult r = Run_In_Child([&] {
        SimOptions options;
        options.data = data;
        options.map = "DEMO.MAP";
        options.load = load;
        options.seed = 7;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::exit(2);
        const std::vector<Cmd> orders = Demo_Orders();
        std::size_t next = 0;
        while (GameTick < SAVE_TICK) {
            if (GameTick == STRIKE_TICK) {
                Unit* striker = First_Unit(1);
                Unit* doomed = First_Unit(0);
                Unit* grazed = First_Unit(0, 1);
                if (!striker || !doomed || !grazed) std::exit(3);
                if (!doomed->StartDelayedStrike(striker, 5000)) std::exit(4);
                if (!grazed->StartDelayedStrike(nullptr, 5)) std::exit(5);
            }
            battle.Tick(orders, &next);
        }
        if (!battle.Save(saveAs)) std::exit(6);
        const i32 scans = Tasks_Of(JOB_TEAM_SCAN);
        const i32 strikes = Tasks_Of(JOB_DELAYED_STRIKE);
        const std::vector<i32> struck = Struck_Units();
        const std::vector<std::string> before = Creature_Positions();
        StateHash chain;
        while (GameTick < SAVE_TICK + AFTER_SAVE) {
            battle.Tick(orders, &next);
            chain.Add(Hash_Game_State());
        }
        i32 alive = 0;
        for (i32 i : struck) alive += InstTbl[i] && InstTbl[i]->GetLifeState() == 0;
        const std::vector<std::string> after = Creature_Positions();
        i32 moved = 0;
        for (std::size_t k = 0; k < before.size() && k < after.size(); ++k)
            moved += before[k] != after[k];
        std::printf("%llu scans %d strikes %d struck %zu alive %d creatures %zu moved %d\n",
                    static_cast<unsigned long long>(chain.value), scans, strikes, struck.size(),
                    alive, before.size(), moved);
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

TEST(SimStrikeScan, SavedWithStrikesAndTheScanRunningLoadsAndRunsOn) {
    TempDir dir;
    const sim_test::SaveRoundTrip trip = sim_test::Run_Save_Round_Trip(dir, Save_Then_Run);
    const std::string& first = trip.first;
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(trip.sameBytes);
    EXPECT_EQ(trip.second, first) << "the loaded battle runs on as the saved one";

    unsigned long long digest = 0;
    int scans = 0, strikes = 0, alive = 0, moved = 0;
    std::size_t struck = 0, creatures = 0;
    ASSERT_EQ(std::sscanf(first.c_str(),
                          "%llu scans %d strikes %d struck %zu alive %d creatures %zu moved %d",
                          &digest, &scans, &strikes, &struck, &alive, &creatures, &moved),
              7)
        << first;
    EXPECT_EQ(scans, 1) << "one scan task, also in the loaded battle";
    EXPECT_EQ(strikes, 2);
    EXPECT_EQ(struck, 2u);
    EXPECT_EQ(alive, 1) << "5000 kills, 5 grazes";
    EXPECT_EQ(creatures, 2u) << "the demo map's horse and flyer";
    EXPECT_GT(moved, 0) << first;
}

}  // namespace
