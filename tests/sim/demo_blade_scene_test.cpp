// The blade hero scene of the demo's order script, run from the DEMO.ORD
// file torv-mkdemo writes: the west centre trains a blade hero after every
// object of the earlier scenes, at the index the script orders it by; it
// falls to the east group before the script ends and its blade lies on the
// map where it fell, owned by no one.
#include "tools/demo/demo_blade_scene.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_orders.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "units/unit/unit.h"
#include "units/weapon/visual_weapon.h"

namespace {

constexpr i32 BLADE_SCENE_NEAR = 32;  // the blade lies by its hero's last spot
// Looked at well before an uncharged blade lying on the map vanishes.
constexpr u32 BLADE_LOOK_AFTER = 300;

class DemoBladeScene : public DemoBattleFixture {};

// The kinds the later scenes train behind the hero.
bool Late_Kind(i32 id) {
    for (i32 k : {DEMO_PATROL_FLYER, DEMO_ARC_SHOOTER, DEMO_HOMING_SHOOTER, DEMO_MOTHERSHIP,
                  DEMO_ESCORTS[0], DEMO_ESCORTS[1], DEMO_SUMMONED, DEMO_VAN, DEMO_MAGIC_HERO})
        if (id == k) return true;
    return false;
}

TEST_F(DemoBladeScene, TheHeroComesLastFallsToTheEastGroupAndItsBladeLiesWhereItFell) {
    const std::string script = dir.file("demo/") + DEMO_ORDERS;
    const std::string out = In_Battle([&](Sim_Battle& battle) {
        std::vector<Cmd> orders;
        std::string error;
        if (!Load_Sim_Orders(script, &orders, &error)) std::_Exit(4);
        std::vector<K2Object*> seen(InstTbl, InstTbl + MAX_INSTANCES);
        u32 lastMadeTick = 0, heroTick = 0, fellTick = 0;
        i32 heroAt = -1;
        Unit* hero = nullptr;
        VisualWeapon* blade = nullptr;
        i16 lastSpot[3] = {}, lies[3] = {};
        bool inserted = false, onGround = false, owned = true;
        std::size_t next = 0;
        while (GameTick < static_cast<u32>(DEMO_ORDER_TICKS)) {
            battle.Tick(orders, &next);
            for (i32 i = 0; i < MAX_INSTANCES; ++i)
                if (InstTbl[i] != seen[static_cast<std::size_t>(i)]) {
                    seen[static_cast<std::size_t>(i)] = InstTbl[i];
                    if (InstTbl[i] && InstTbl[i]->IsUnit() && InstTbl[i]->ID() != DEMO_BLADE_HERO &&
                        !Late_Kind(InstTbl[i]->ID()))
                        lastMadeTick = GameTick;
                }
            if (!hero) {
                heroAt = Demo_Unit_Index(DEMO_BLADE_HERO, 0);
                if (heroAt < 0) continue;
                hero = dynamic_cast<Unit*>(InstTbl[heroAt]);
                heroTick = GameTick;
                blade = dynamic_cast<VisualWeapon*>(hero->GetCurrentWeapon());
                if (!blade) std::_Exit(5);
                // Held past the hero's end, to look at where it lies.
                blade->AddRef(0, 0);
            }
            if (!fellTick && InstTbl[heroAt] == hero && hero->GetHP() > 0)
                hero->GetPosition(lastSpot);
            else if (!fellTick)
                fellTick = GameTick;
            if (fellTick && GameTick == fellTick + BLADE_LOOK_AFTER) {
                blade->GetPosition(lies);
                inserted = blade->IsInserted();
                onGround = blade->GetLifeState() == MAP_WEAPON_ON_GROUND;
                owned = blade->GetOwner() != nullptr;
            }
        }
        std::printf("hero %d at %d last made %d | fell %d\n", hero != nullptr,
                    heroAt == DEMO_HERO_INDEX, heroTick > lastMadeTick, fellTick > 0);
        if (!blade) return;
        std::printf("blade %d lies %d on ground %d owner %d near %d\n",
                    blade->ID() == DEMO_HERO_BLADE, inserted, onGround, owned,
                    std::abs(lies[0] - lastSpot[0]) <= BLADE_SCENE_NEAR &&
                        std::abs(lies[1] - lastSpot[1]) <= BLADE_SCENE_NEAR);
    });
    EXPECT_EQ(out,
              "hero 1 at 1 last made 1 | fell 1\n"
              "blade 1 lies 1 on ground 1 owner 0 near 1\n");
}

}  // namespace
