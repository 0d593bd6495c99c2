// Walking on the demo battle's real motions: every tribe's fighter and
// worker sent across the map plays its walking action through all of its
// minors, one after the next and back to the first, each for as many ticks
// as its shape has frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle.h"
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

}  // namespace
