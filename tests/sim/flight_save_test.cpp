// The demo's flyers saved mid-flight: the loaded battle saves the same
// bytes and runs on with the unbroken battle's digests, the flyers still
// flying in both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/save_run.h"
#include "units/move/move_bird.h"
#include "units/unit/unit.h"

namespace {

constexpr i32 DEMO_FLYER = 1131;
constexpr u32 FLIGHT_START_TICK = 60;
constexpr u32 FLIGHT_SAVE_TICK = 150;
constexpr u32 FLIGHT_END_TICK = 260;

// Each flying controller with a journey: its unit's place, plan count and
// segment kind.
std::string Flights() {
    std::string out;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        auto* u = dynamic_cast<Unit*>(InstTbl[i]);
        if (!u || u->ID() != DEMO_FLYER) continue;
        auto* b = dynamic_cast<MoveBird*>(static_cast<Movement*>(u->GetMover()));
        if (!b || !b->GetTask()) continue;
        i16 p[3];
        u->GetPosition(p);
        out += " " + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
               std::to_string(p[2]) + ":" + std::to_string(b->GetPlanCount()) + "/" +
               std::to_string(b->GetSegmentKind());
    }
    return out;
}

TEST(FlightSaveRun, FlyersSavedMidFlightGoOnAsTheUnbrokenOnes) {
    save_run::SaveRun run;
    run.saveTick = FLIGHT_SAVE_TICK;
    run.endTick = FLIGHT_END_TICK;
    run.seedName = "flight_mid.sav";
    run.beforeTick = [] {
        if (GameTick != FLIGHT_START_TICK) return 0;
        // Three flyers sent far (a plan of two legs) and one near.
        const i16 goals[][3] = {
            {1400, 1300, 120}, {200, 1200, 120}, {1300, 300, 120}, {300, 300, 120}};
        for (const auto& g : goals) {
            Unit* u = control_battle::Spawn(DEMO_FLYER, 1, 600);
            auto* m = static_cast<Movement*>(u->GetMover());
            if (!m || !m->MoveTo(g, 0, 0)) return 5;
        }
        return 0;
    };
    run.atSave = [] { return Flights().empty() ? 4 : 0; };
    run.report = [] { return Flights(); };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    EXPECT_NE(first.find(":2/0"), std::string::npos) << first;
}

}  // namespace
