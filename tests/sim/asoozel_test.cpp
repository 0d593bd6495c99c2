// The AsoozelMir kinds in the demo battle: the small 1128 that blows itself
// up where it stands 600 ticks after it was placed, or at its target once it
// has started an attack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/shell/shell_globals.h"
#include "tests/sim/task_battle.h"
#include "units/asoozel/asoozel_mir_a.h"
#include "units/asoozel/asoozel_mir_b.h"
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

namespace {

// Where the escort's order sends it, in the mothership's frame: ahead and
// to the side.
void Print_Goal(AsoozelMirB* m, i32 i) {
    Unit* part = m->Part(i);
    Cmd c{};
    part->GetOrder(&c);
    i16 at[3];
    m->GetPosition(at);
    const float h = m->GetHeading();
    const float dx = static_cast<float>(c.x - at[0]);
    const float dy = static_cast<float>(c.y - at[1]);
    std::printf("place %d state %d order %d ahead %ld aside %ld\n", i, m->PartState(i), c.code,
                std::lround(dx * std::cos(h) + dy * std::sin(h)),
                std::lround(-dx * std::sin(h) + dy * std::cos(h)));
}

TEST(AsoozelMirB, LaunchesItsEscortsAndOrdersOnlyTheMissingKind) {
    const std::string out = In_Battle([](Battle& b) {
        auto* m = Made_At<AsoozelMirB>(MOTHERSHIP_KIND, WEST, 480, 260, 120);
        std::printf("aboard %d out %d\n", m->CountPartsReady(), m->CountPartsBusy());
        Order(m, ORDER_PARTS_A);
        for (i32 t = 0; t < 5 && m->CountPartsBusy() == 0; ++t) b.Run(1);
        // The escorts take up their move order on their next turn.
        b.Run(2);
        Print_Goal(m, 0);
        Print_Goal(m, 1);
        std::printf("full make %d\n", m->ProducerMake(ESCORT_A));
        Unit* lost = m->Part(1);
        m->DetachPart(lost->InstanceIndex());
        const i32 made = m->ProducerMake(ESCORT_A);
        std::printf("make %d queued %d of %d, state %d\n", made != 0,
                    m->ProducerCountQueued(ESCORT_B), m->ProducerCountQueued(ESCORT_A),
                    m->PartState(1));
    });
    EXPECT_NE(out.find("aboard 2 out 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("place 0 state 8 order 3000 ahead 75 aside 35\n"), std::string::npos) << out;
    EXPECT_NE(out.find("place 1 state 8 order 3000 ahead 75 aside -35\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("full make 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("make 1 queued 1 of 0, state 2\n"), std::string::npos) << out;
}

}  // namespace
