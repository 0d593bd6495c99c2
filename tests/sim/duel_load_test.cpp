// Duels are not part of a saved game, so a hero loaded from one fights
// none: its duel bit, which keeps every other unit's blows off it, does not
// come back with it, while its other status bits do.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_factory.h"
#include "world/place/placement.h"

namespace {

class DuelLoad : public DemoBattleFixture {};

TEST_F(DuelLoad, ALoadedHeroFightsNoDuel) {
    const std::string save = dir.file("duel.sav");
    const std::string out = In_Battle([&](Sim_Battle& battle) {
        K2Object* village = Demo_Unit(DEMO_VILLAGE, DEMO_NEUTRAL_TEAM);
        if (!village) std::_Exit(7);
        i16 p[3];
        village->GetPosition(p);
        MapPos at{};
        if (!Map_FindPlaceNear(Pack_XY(p[0], p[1]), p[2], DEMO_BLADE_HERO, &at, 0)) std::_Exit(5);
        Unit* hero = CreateUnit(-1, DEMO_BLADE_HERO, at.xy, at.z, 0);
        if (!hero) std::_Exit(6);
        hero->SetEffect(0, static_cast<i32>(EFFECT2_DUEL | EFFECT2_AIR_ATTACK));
        if (!battle.Save(save) || battle.Load(save) != 1) std::_Exit(8);
        K2Object* loaded = Demo_Unit(DEMO_BLADE_HERO, 0);
        if (!loaded) std::_Exit(9);
        std::printf("duel %d other %d", loaded->TestEffect(0, static_cast<i32>(EFFECT2_DUEL)) != 0,
                    loaded->TestEffect(0, static_cast<i32>(EFFECT2_AIR_ATTACK)) != 0);
    });
    EXPECT_EQ(out, "duel 0 other 1");
}

}  // namespace
