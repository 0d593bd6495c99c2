// A structure of the demo battle left waiting for a builder, resumed by two
// workers with 8001 through the command lists: the first builds it to the
// end, the second finds it taken. Either way the order's end leaves each
// worker free of the structure and ready for its player: both take the next
// order the player's selection gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "control/select/issue_commands.h"
#include "control/select/unit_control.h"
#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/wire_lists.h"
#include "tools/demo/demo_defs.h"
#include "units/build/build_bits.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr i32 TEAM = 0;
constexpr i16 AWAY_X = 300;
constexpr i16 AWAY_Y = 420;
// A bound far above what the demo's housing takes.
constexpr u32 BUILD_TICKS = 6000;

class BuildResume : public DemoBattleFixture {};

i32 Code_Of(K2Object* u) {
    Cmd c{};
    return u->GetOrder(&c) ? c.code : 0;
}

// One tick; the orders given in it are queued in the machines as the
// player's orders are and run on the next.
void Tick(Sim_Battle& battle, std::vector<Cmd> orders) {
    for (Cmd& c : orders) c.executeTick = static_cast<i32>(GameTick) + 2;
    std::size_t next = 0;
    battle.Tick(orders, &next);
}

TEST_F(BuildResume, TwoWorkersResumeAWaitingStructureAndBothTakeTheNextOrder) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        using wire_lists::Order;
        wire_lists::Count_Reports();
        K2Object* first = InstTbl[Demo_Unit_Index(Demo_Tribes()[TEAM].worker, TEAM, 0)];
        K2Object* second = InstTbl[Demo_Unit_Index(Demo_Tribes()[TEAM].worker, TEAM, 1)];
        const i32 a = first->InstanceIndex();
        const i32 b = second->InstanceIndex();
        // A housing its builder has left: it waits for the next.
        Unit* site = control_battle::Spawn(Demo_Tribes()[TEAM].housing, TEAM);
        site->SetEffect(0, BIT_WAITS_FOR_BUILDER);
        const i32 s = site->InstanceIndex();

        Tick(battle, {Order(ORDER_BUILD_AT, a, s)});
        for (i32 t = 0; t < 20; ++t) Tick(battle, {});
        Tick(battle, {Order(ORDER_BUILD_AT, b, s)});
        bool firstBuilt = false, secondBuilt = false;
        for (u32 t = 0; t < BUILD_TICKS && !site->IsBuilt(); ++t) {
            Tick(battle, {});
            firstBuilt |= site->GetBuilderIndex() == a;
            secondBuilt |= site->GetBuilderIndex() == b;
        }
        for (i32 t = 0; t < 10; ++t) Tick(battle, {});
        std::printf("built %d by the first %d, the second %d, builder %d\n", site->IsBuilt(),
                    firstBuilt, secondBuilt, site->GetBuilderIndex());
        std::printf("orders %d %d ready %d %d marks %d %d\n", Code_Of(first), Code_Of(second),
                    first->IsSelected(), second->IsSelected(), first->GetMark(), second->GetMark());

        // The player selects both and sends them on.
        K2Object* both[2] = {first, second};
        SelectUnits(both, 2, 0);
        for (i32 i = 0; i < MAX_SELECTED; ++i) {
            K2Object* u = Unit_Control.selected[i];
            if (!u) continue;
            Cmd& c = Unit_Control.pending[i];
            c = Order(ORDER_MOVE, u->InstanceIndex(), 0, AWAY_X, AWAY_Y);
            c.team = TEAM;
            c.executeTick = Net_Get_Execute_Frame();
        }
        FilterUserCmdAndIssue();
        for (i32 t = 0; t < 5; ++t) Tick(battle, {});
        std::printf("next orders %d %d reports %d\n", Code_Of(first), Code_Of(second),
                    wire_lists::Reports());
    });
    EXPECT_EQ(out,
              "built 1 by the first 1, the second 0, builder -1\n"
              "orders 3002 3002 ready 1 1 marks 0 0\n"
              "next orders 3000 3000 reports 0\n");
}

}  // namespace
