// The tribute van in the demo battle: it fetches whole batches from its
// team's purse, and goes over to a nearby enemy once its first 512 ticks
// are over, never to an ally.
#include "units/van/trib_van.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "ai/team/team_alliance.h"
#include "core/object/cmd.h"
#include "tests/sim/task_battle.h"
#include "units/unit/unit_factory.h"
#include "world/place/placement.h"

namespace {

using task_battle::Battle;
using task_battle::In_Battle;
using task_battle::Order;

constexpr i32 WEST = 0;
constexpr i32 EAST = 1;

TribVan* Van_At(i32 team, i32 x, i32 y) {
    MapPos at{};
    if (!Map_FindPlaceNear(Pack_XY(x, y), 0, TRIBUTE_VAN, &at, 0)) std::_Exit(5);
    auto* van = dynamic_cast<TribVan*>(CreateUnit(-1, TRIBUTE_VAN, at.xy, at.z, team));
    if (!van) std::_Exit(6);
    return van;
}

i32 Order_Code(Unit* u) {
    Cmd c{};
    u->GetOrder(&c);
    return c.code;
}

// Runs until the van's fetch order is over: the ticks it ran, or -1 when
// it never started.
i32 Fetch(Battle& b, TribVan* van, i32 code) {
    Order(van, code);
    i32 wait = 0;
    while (Order_Code(van) != code && wait++ < 10) b.Run(1);
    if (Order_Code(van) != code) return -1;
    i32 ticks = 0;
    while (Order_Code(van) == code && ticks < 400) {
        b.Run(1);
        ++ticks;
    }
    return ticks;
}

// Each case on a fresh van beside the west centre: a purse short of a
// whole batch gives nothing, and a van already carrying the kind does not
// set out again.
TEST(TribVan, FetchesWholeBatchesFromItsTeam) {
    const std::string out = In_Battle([](Battle& b) {
        TeamRecord* west = Team_At(WEST);
        west->SetKi(999);
        TribVan* shortVan = Van_At(WEST, 200, 320);
        Fetch(b, shortVan, ORDER_FETCH_KI);
        std::printf("short: van %d team %d kind %d\n", shortVan->GetResource2(), west->GetKi(),
                    shortVan->GetFetchKind());
        west->SetKi(1500);
        TribVan* kiVan = Van_At(WEST, 200, 320);
        Fetch(b, kiVan, ORDER_FETCH_KI);
        std::printf("ki: van %d team %d\n", kiVan->GetResource2(), west->GetKi());
        west->SetOre(1000);
        TribVan* oreVan = Van_At(WEST, 200, 320);
        Fetch(b, oreVan, ORDER_FETCH_ORE);
        std::printf("ore: van %d team %d\n", oreVan->GetResource1(), west->GetOre());
        west->SetKi(1500);
        i16 before[3], after[3];
        kiVan->GetPosition(before);
        const i32 ticks = Fetch(b, kiVan, ORDER_FETCH_KI);
        kiVan->GetPosition(after);
        std::printf("again: ticks %d moved %d ki %d/%d\n", ticks,
                    before[0] != after[0] || before[1] != after[1], kiVan->GetResource2(),
                    west->GetKi());
    });
    EXPECT_NE(out.find("short: van 0 team 999 kind 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ki: van 1000 team 500\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ore: van 1000 team 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("again: ticks 2 moved 0 ki 1000/1500\n"), std::string::npos) << out;
}

// The first tick the van's team differs from its first, and its team then.
void Watch_Side(Battle& b, TribVan* van, i32 ticks) {
    const i32 first = van->GetTeam();
    for (i32 t = 1; t <= ticks; ++t) {
        b.Run(1);
        if (van->GetTeam() != first) {
            std::printf("changed at %d to %d\n", t, van->GetTeam());
            return;
        }
    }
    std::printf("kept %d\n", first);
}

TEST(TribVan, GoesOverToANearEnemyOnlyAfterItsFirstTicks) {
    const std::string out = In_Battle([](Battle& b) {
        TribVan* van = Van_At(WEST, 896, 800);
        Watch_Side(b, van, 600);
    });
    EXPECT_NE(out.find("changed at 512 to 1\n"), std::string::npos) << out;
    // Its trace lines go to the debug trace, not among the printed lines.
    EXPECT_EQ(out.find("ads in"), std::string::npos) << out;
}

TEST(TribVan, StaysWithItsTeamBesideAnAlly) {
    const std::string out = In_Battle([](Battle& b) {
        Team_ExecuteAllianceChange(WEST, 1u << EAST);
        Team_ExecuteAllianceChange(EAST, 1u << WEST);
        TribVan* van = Van_At(WEST, 896, 800);
        Watch_Side(b, van, 600);
    });
    EXPECT_NE(out.find("kept 0\n"), std::string::npos) << out;
}

}  // namespace
