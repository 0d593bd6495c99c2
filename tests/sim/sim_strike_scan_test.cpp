// A demo battle saved while two delayed strikes and the team scan run: the
// loaded battle saves the same bytes, holds one scan task and runs on with
// the digests of the unbroken battle; the strikes fall and the neutral
// creatures wander in both.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "ai/team/team_scan.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/save_run.h"
#include "tests/sim/task_count.h"
#include "tools/demo/demo_orders.h"
#include "units/status/strike.h"
#include "units/unit/unit.h"

namespace {

constexpr u32 STRIKE_TICK = 200;
constexpr u32 STRIKE_SAVE_TICK = STRIKE_TICK + 40;  // two runs of each strike's task left
constexpr u32 STRIKE_AFTER_SAVE = 400;              // past the strikes and two more scans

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

// What the save held, taken just before it: scan tasks, strikes running,
// the struck units and where the creatures stood.
struct AtSave {
    i32 scans = 0;
    i32 strikes = 0;
    std::vector<i32> struck;
    std::vector<i32> kinds;  // the struck units' kinds
    std::vector<std::string> creatures;
};

// A new battle strikes at STRIKE_TICK and saves at STRIKE_SAVE_TICK; a loaded one
// saves at once. Both run STRIKE_AFTER_SAVE ticks on and report what the save held
// and what became of it: struck units left alive, creatures that moved.
TEST(SimStrikeScan, SavedWithStrikesAndTheScanRunningLoadsAndRunsOn) {
    static AtSave held;
    save_run::SaveRun run;
    run.saveTick = STRIKE_SAVE_TICK;
    run.seedName = "strike_scan_mid.sav";
    run.endTick = STRIKE_SAVE_TICK + STRIKE_AFTER_SAVE;
    run.orders = Demo_Orders();
    run.beforeTick = [] {
        if (GameTick != STRIKE_TICK) return 0;
        Unit* striker = First_Unit(1);
        Unit* doomed = First_Unit(0);
        Unit* grazed = First_Unit(0, 1);
        if (!striker || !doomed || !grazed) return 3;
        if (!doomed->StartDelayedStrike(striker, 5000)) return 4;
        if (!grazed->StartDelayedStrike(nullptr, 5)) return 5;
        return 0;
    };
    run.atSave = [] {
        held = {Tasks_Of(JOB_TEAM_SCAN),
                Tasks_Of(JOB_DELAYED_STRIKE),
                Struck_Units(),
                {},
                Creature_Positions()};
        for (i32 i : held.struck) held.kinds.push_back(InstTbl[i]->ID());
        return 0;
    };
    run.report = [] {
        i32 alive = 0;
        // A dead unit's index may have gone to a newer object since.
        for (std::size_t k = 0; k < held.struck.size(); ++k) {
            K2Object* o = InstTbl[held.struck[k]];
            alive += o && o->IsUnit() && o->ID() == held.kinds[k] && o->GetLifeState() == 0;
        }
        const std::vector<std::string> after = Creature_Positions();
        i32 moved = 0;
        for (std::size_t k = 0; k < held.creatures.size() && k < after.size(); ++k)
            moved += held.creatures[k] != after[k];
        char line[160];
        std::snprintf(line, sizeof line,
                      " scans %d strikes %d struck %zu alive %d creatures %zu moved %d", held.scans,
                      held.strikes, held.struck.size(), alive, held.creatures.size(), moved);
        return std::string(line);
    };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());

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
