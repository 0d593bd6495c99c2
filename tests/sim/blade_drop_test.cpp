// The demo's blade hero in the demo battle: its blade is a map weapon that
// falls where the hero dies, lies there turning, and an uncharged one is
// gone on the first ground step after 900 ticks while a charged one stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/unit_factory.h"
#include "units/weapon/visual_weapon.h"

namespace {

using namespace control_battle;

class BladeDrop : public DemoBattleFixture {};

// The hero's blade, held by the test past its end.
VisualWeapon* Blade_Of(Unit* hero) {
    auto* blade = dynamic_cast<VisualWeapon*>(hero->GetCurrentWeapon());
    if (!blade) std::_Exit(6);
    blade->AddRef(0, 0);
    return blade;
}

// Ticks until the blade lies on the map; the child ends when it does not.
void Run_Until_Dropped(Sim_Battle& battle, VisualWeapon* blade) {
    for (i32 t = 0; t < 300 && !blade->IsInserted(); ++t) Run_For(battle, 1);
    if (!blade->IsInserted()) std::_Exit(7);
}

TEST_F(BladeDrop, TheBladeFallsWithItsHeroAndAnUnchargedOneGoesAfter900Ticks) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* hero = Spawn(DEMO_BLADE_HERO, 0);
        Unit* charged = Spawn(DEMO_BLADE_HERO, 0, 600);
        VisualWeapon* blade = Blade_Of(hero);
        VisualWeapon* kept = Blade_Of(charged);
        kept->SetChargeFlags(0x2001);
        std::printf("hero %d blade %d carried %d charge %d\n", hero->IsHero(), blade->ID(),
                    blade->GetLifeState() == MAP_WEAPON_CARRIED, blade->GetChargeFlags());
        i16 at[3];
        hero->GetPosition(at);
        hero->ChangeHP(-100000);
        charged->ChangeHP(-100000);
        Run_Until_Dropped(battle, blade);
        Run_Until_Dropped(battle, kept);
        i16 lies[3];
        blade->GetPosition(lies);
        const i32 near = std::abs(lies[0] - at[0]) <= 32 && std::abs(lies[1] - at[1]) <= 32;
        std::printf("on ground %d owner %d near %d\n",
                    blade->GetLifeState() == MAP_WEAPON_ON_GROUND, blade->GetOwner() != nullptr,
                    near);
        const float heading = blade->GetHeading();
        const i32 dropped = blade->DropTick();
        while (static_cast<i32>(GameTick) < dropped + MAP_WEAPON_LIFETIME) Run_For(battle, 1);
        std::printf("at 900 lies %d turned %d\n", blade->IsInserted(),
                    blade->GetHeading() > heading);
        i32 gone = -1;
        for (i32 t = 1; t <= 8 && gone < 0; ++t) {
            Run_For(battle, 1);
            if (blade->GetLifeState() == MAP_WEAPON_DESTROYED)
                gone = static_cast<i32>(GameTick) - dropped;
        }
        std::printf("gone after %d lies %d task %d\n", gone, blade->IsInserted(),
                    blade->GroundTask() != nullptr);
        Run_For(battle, 200);
        std::printf("charged lies %d on ground %d\n", kept->IsInserted(),
                    kept->GetLifeState() == MAP_WEAPON_ON_GROUND);
    });
    EXPECT_EQ(out,
              "hero 1 blade 2030 carried 1 charge 0\n"
              "on ground 1 owner 0 near 1\n"
              "at 900 lies 1 turned 1\n"
              "gone after 902 lies 0 task 0\n"
              "charged lies 1 on ground 1\n");
}

// A hero that finds no room is discarded at once; its blade, no longer
// referenced, waits in the ring for its deletion. A game saved meanwhile
// loads, and the blade goes when its time comes.
TEST_F(BladeDrop, AGameSavedWhileAnUnplacedHerosBladeAwaitsDeletionLoads) {
    const std::string save = dir.file("blade.sav");
    const std::string out = In_Battle([&](Sim_Battle& battle) {
        Run_For(battle, 1);
        K2Object* village = Demo_Unit(DEMO_VILLAGE, DEMO_NEUTRAL_TEAM);
        if (!village) std::_Exit(5);
        i16 at[3];
        village->GetPosition(at);
        const auto blades = [] {
            i32 n = 0;
            for (i32 i = 0; i < MAX_INSTANCES; ++i) n += InstTbl[i] && InstTbl[i]->ID() == 2030;
            return n;
        };
        const i32 before = blades();
        Unit* refused = CreateUnit(-1, DEMO_BLADE_HERO, Pack_XY(at[0], at[1]), at[2], 0);
        Run_For(battle, 70);
        std::printf("refused %d waiting %d ", refused == nullptr, blades() - before);
        if (!battle.Save(save)) std::_Exit(8);
        std::printf("loaded %d ", battle.Load(save));
        Run_For(battle, 70);
        std::printf("left %d\n", blades() - before);
    });
    EXPECT_EQ(out, "refused 1 waiting 1 loaded 1 left 0\n");
}

}  // namespace
