// Walking on the demo battle's real motions: every tribe's fighter and
// worker sent across the map plays its walking action through all of its
// minors, one after the next and back to the first, each for as many ticks
// as its shape has frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "core/instance/instance_table.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_camp_units.h"
#include "tests/sim/save_run.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_defs.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_consts.h"

namespace {

using namespace control_battle;

constexpr u32 WALK_TICKS = 200;

// What a walk showed of the minors while the walking action played.
struct WalkSeen {
    std::set<i32> minors;
    bool inOrder = true;
    std::set<i32> runs;  // ticks a minor lasted, between two changes
    i32 changes = 0;
};

WalkSeen Walk(Sim_Battle& battle, Unit* u) {
    Cmd go{};
    go.code = ORDER_MOVE;
    go.team = static_cast<u8>(u->GetTeam());
    go.unit = u->InstanceIndex();
    go.x = 1300;
    go.y = 1300;
    u->SetCmd(&go);
    const i32 count = u->GetMotionMinorCount(ACTION_MOVE);
    WalkSeen seen;
    i32 last = -1, run = 0;
    bool counted = false;  // the first run began before the walk was seen
    for (u32 t = 0; t < WALK_TICKS; ++t) {
        Run_For(battle, 1);
        if (u->GetSubKind() != ACTION_MOVE) {
            last = -1;
            counted = false;
            continue;
        }
        const i32 minor = u->GetCurrentMinor();
        seen.minors.insert(minor);
        ++run;
        if (last != -1 && minor != last) {
            ++seen.changes;
            if (minor != (last == count ? 1 : last + 1)) seen.inOrder = false;
            if (counted) seen.runs.insert(run - 1);
            counted = true;
            run = 1;
        }
        last = minor;
    }
    return seen;
}

std::string Runs(const std::set<i32>& runs) {
    std::string s;
    for (i32 r : runs) s += (s.empty() ? "" : ",") + std::to_string(r);
    return s;
}

TEST(WalkingMinors, DemoFightersAndWorkersWalkThroughEveryMinorInTurn) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string data = dir.file("demo");
    ChildResult r = Run_In_Child([&] {
        Print_Fatal_And_End();
        Sim_Battle battle;
        Begin_Demo_Battle(battle, data);
        for (const DemoTribe& t : Demo_Tribes()) {
            for (i32 id : {t.fighter, t.worker}) {
                Unit* u = Spawn(id, 0);
                Run_For(battle, 5);
                const i32 count = u->GetMotionMinorCount(ACTION_MOVE);
                const WalkSeen s = Walk(battle, u);
                std::printf("%d: %d of %d seen, in order %d, ticks %s, wraps %d\n", id,
                            static_cast<i32>(s.minors.size()), count, s.inOrder ? 1 : 0,
                            Runs(s.runs).c_str(), s.changes / count >= 2 ? 1 : 0);
            }
        }
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    std::string want;
    for (const DemoTribe& t : Demo_Tribes())
        for (i32 id : {t.fighter, t.worker})
            want += std::to_string(id) + ": 8 of 8 seen, in order 1, ticks " +
                    std::to_string(DEMO_UNIT_FRAMES) + ", wraps 1\n";
    EXPECT_EQ(r.out, want);
}

// The west fighter's action and minor, as a run sees them.
std::string Walker_Minor() {
    auto* u = dynamic_cast<Unit*>(InstTbl[WEST_FIGHTER]);
    if (!u) return " none";
    return " action " + std::to_string(u->GetSubKind()) + " minor " +
           std::to_string(u->GetCurrentMinor());
}

TEST(WalkingMinors, ABattleSavedMidWalkGoesOnFromTheSameMinor) {
    save_run::SaveRun run;
    run.saveTick = 40;
    run.endTick = 140;
    Cmd go{};
    go.delivery = CMD_REPLACE;
    go.executeTick = 10;
    go.unit = WEST_FIGHTER;
    go.team = 0;
    go.code = ORDER_MOVE;
    go.x = 1300;
    go.y = 1300;
    run.orders = {go};
    static std::string atSave;
    run.atSave = [] {
        atSave = Walker_Minor();
        return 0;
    };
    run.report = [] { return " saved" + atSave + " end" + Walker_Minor(); };
    const std::string out = save_run::Expect_Loaded_Battle_Goes_On(run);
    // The save falls inside the walk, past its first minor.
    EXPECT_NE(out.find(" saved action 2 minor "), std::string::npos) << out;
    EXPECT_EQ(out.find(" saved action 2 minor 1 "), std::string::npos) << out;
}

}  // namespace
