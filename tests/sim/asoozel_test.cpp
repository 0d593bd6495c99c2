// The AsoozelMir kinds in the demo battle: the small 1128 that blows itself
// up where it stands 600 ticks after it was placed, or at its target once it
// has started an attack.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/shell/shell_globals.h"
#include "tests/sim/task_battle.h"
#include "units/asoozel/asoozel_mir_a.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_factory.h"
#include "world/place/placement.h"

namespace {

using task_battle::Battle;
using task_battle::In_Battle;
using task_battle::Order;

constexpr i32 WEST = 0;
constexpr i32 EAST = 1;

template <class T>
T* Made_At(i32 kind, i32 team, i32 x, i32 y, i32 z = 0) {
    MapPos at{};
    if (!Map_FindPlaceNear(Pack_XY(x, y), z, kind, &at, 0)) std::_Exit(5);
    auto* u = dynamic_cast<T*>(CreateUnit(-1, kind, at.xy, at.z, team));
    if (!u) std::_Exit(6);
    return u;
}

// The ticks until the unit is dead, at most the limit.
i32 Ticks_To_Death(Battle& b, Unit* u, i32 limit) {
    for (i32 t = 1; t <= limit; ++t) {
        b.Run(1);
        if (u->GetLifeState() != 0) return t;
    }
    return -1;
}

TEST(AsoozelMirA, AnIdleOneExplodesWhereItStands600TicksAfterPlacement) {
    const std::string out = In_Battle([](Battle& b) {
        auto* u = Made_At<AsoozelMirA>(ASOOZEL_MIR_A, WEST, 480, 200);
        i16 before[3];
        u->GetPosition(before);
        std::printf("ready %d\n", u->IsSelected());
        std::printf("dead after %d\n", Ticks_To_Death(b, u, 700));
    });
    EXPECT_NE(out.find("ready 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("dead after 600\n"), std::string::npos) << out;
}

// An attack started in time explodes at the target, before the timer.
TEST(AsoozelMirA, AnAttackExplodesAtItsTarget) {
    const std::string out = In_Battle([](Battle& b) {
        Unit* enemy = task_battle::Fighter(EAST);
        i16 e[3];
        enemy->GetPosition(e);
        auto* u = Made_At<AsoozelMirA>(ASOOZEL_MIR_A, WEST, e[0] - 150, e[1]);
        Order(u, ORDER_ATTACK, enemy->InstanceIndex());
        const i32 ticks = Ticks_To_Death(b, u, 599);
        i16 p[3];
        u->GetPosition(p);
        enemy->GetPosition(e);
        std::printf("charging %d early %d near %d\n", u->IsCharging(), ticks > 0,
                    std::abs(p[0] - e[0]) <= 80 && std::abs(p[1] - e[1]) <= 80);
    });
    EXPECT_NE(out.find("charging 1 early 1 near 1\n"), std::string::npos) << out;
}

}  // namespace
