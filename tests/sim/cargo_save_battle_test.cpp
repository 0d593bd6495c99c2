// The demo battle saved with passengers aboard a transport and another
// transport's pick-up waiting for a unit out of reach: the loaded battle
// saves the same bytes and goes on as the unbroken one, holds included.
#include <gtest/gtest.h>

#include <string>

#include "core/shell/shell_globals.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/save_run.h"
#include "tests/sim/task_count.h"
#include "tools/demo/demo_orders.h"
#include "units/cargo/cargo.h"
#include "units/unit/unit_target.h"

namespace {

constexpr u32 HOLDS_START = 200;
constexpr u32 HOLDS_SAVE_TICK = 260;
constexpr u32 HOLDS_END_TICK = 700;
constexpr i32 HOLD_KIND = 1110;
constexpr i32 PASSENGER_KIND = 1001;

Cargo* Hold_Of_Unit(Unit* u) {
    return static_cast<Cargo*>(u->GetCargo());
}

// Two passengers aboard one transport; a second waits for a unit 200
// pixels away, which no order brings closer.
int Fill_Holds() {
    using control_battle::Spawn;
    Unit* full = Spawn(HOLD_KIND, 0);
    for (int i = 0; i < 2; ++i)
        if (!Hold_Of_Unit(full)->Load(Spawn(PASSENGER_KIND, 0))) return 4;
    Unit* waiting = Spawn(HOLD_KIND, 0);
    Unit* far = Spawn(PASSENGER_KIND, 0);
    i16 at[3];
    waiting->GetPosition(at);
    far->SetPosition(Pack_XY(at[0] + 200, at[1]), at[2]);
    static_cast<UnitTarget*>(waiting->GetTarget1())->SetUnit(far, 1);
    return Hold_Of_Unit(waiting)->StartPickupTask() ? 0 : 5;
}

TEST(CargoSaveBattle, ABattleSavedWithHoldsGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = HOLDS_SAVE_TICK;
    run.endTick = HOLDS_END_TICK;
    run.seedName = "transport_holds.sav";
    run.orders = Demo_Orders();
    run.beforeTick = [] { return GameTick == HOLDS_START ? Fill_Holds() : 0; };
    run.atSave = [] { return Tasks_Of(JOB_CARGO_PICKUP) == 1 ? 0 : 6; };
    run.report = [] { return " " + std::to_string(Tasks_Of(JOB_CARGO_PICKUP)); };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.substr(first.find(' ')), " 1\n");
}

}  // namespace
