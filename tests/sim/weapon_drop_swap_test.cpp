// Dropping (6018) and swapping (6019) a weapon picked up from the map, on a
// spearman of the demo battle that takes up a fallen hero's blade: each puts
// the blade back on the map and the spearman's own weapon back in hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/shell/shell_globals.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "units/orders/item_orders.h"
#include "units/orders/order_codes.h"
#include "units/weapon/attacker.h"
#include "units/weapon/visual_weapon.h"

namespace {

using namespace control_battle;

class WeaponDropSwap : public DemoBattleFixture {};

i32 Slot_Id(Unit* u, i32 slot) {
    Weapon* w = static_cast<Attacker*>(u->GetAttacker())->WeaponAt(slot);
    return w ? w->ID() : 0;
}

void Swap_Order(Unit* u, i32 code) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = static_cast<i32>(GameTick);
    c.code = code;
    c.team = static_cast<u8>(u->GetTeam());
    c.unit = u->InstanceIndex();
    SetCmd2Instance(&c);
}

// The hand and second slot of the unit and whether the blade lies on the
// map, as "hand/second lies".
std::string Hands(Unit* u, VisualWeapon* blade) {
    return std::to_string(Slot_Id(u, 0)) + "/" + std::to_string(Slot_Id(u, 1)) + " " +
           std::to_string(blade->IsInserted());
}

TEST_F(WeaponDropSwap, BothOrdersPutThePickedUpBladeBackOnTheMap) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 1);
        Unit* hero = Spawn(DEMO_BLADE_HERO, 0);
        auto* blade = dynamic_cast<VisualWeapon*>(hero->GetCurrentWeapon());
        if (!blade) std::_Exit(6);
        hero->ChangeHP(-100000);
        for (i32 t = 0; t < 300 && !blade->IsInserted(); ++t) Run_For(battle, 1);
        Unit* spearman = Spawn(1001, 0);
        const std::string before = Hands(spearman, blade);
        std::printf("before %s took %d holds %s\n", before.c_str(), spearman->PickupWeapon(blade),
                    Hands(spearman, blade).c_str());
        Swap_Order(spearman, ORDER_DROP_WEAPON);
        Run_For(battle, 2);
        std::printf("dropped %s\n", Hands(spearman, blade).c_str());
        // Nothing picked up: dropping leaves the spearman as it is.
        Swap_Order(spearman, ORDER_DROP_WEAPON);
        Run_For(battle, 2);
        std::printf("again %s\n", Hands(spearman, blade).c_str());
        std::printf("took %d ", spearman->PickupWeapon(blade));
        Swap_Order(spearman, ORDER_SWAP_WEAPON);
        Run_For(battle, 2);
        std::printf("swapped %s\n", Hands(spearman, blade).c_str());
        Run_For(battle, 200);
        std::printf("alive %d\n", spearman->GetLifeState() != 1);
    });
    // The swap puts the spear back in hand, then trades the first and second
    // positions, as the weapon switch does.
    EXPECT_EQ(out,
              "before 2001/0 1 took 1 holds 2030/0 0\n"
              "dropped 2001/0 1\n"
              "again 2001/0 1\n"
              "took 1 swapped 0/2001 1\n"
              "alive 1\n");
}

}  // namespace
