// A unit of the demo battle whose weapon has spent its uses when its attack
// order is replaced: the weapon leaves the set and its block goes back to
// the game's heap, which then holds one block less than in the same battle
// whose weapon kept its uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/shell/shell_globals.h"
#include "engine/memory/heap.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/weapon/attacker.h"
#include "units/weapon/weapon.h"

namespace {

Cmd Weapon_Order(i32 code, i32 unit, i32 target) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.code = code;
    c.unit = unit;
    c.param1 = target;
    c.param2 = 0;  // the weapon in slot 0
    return c;
}

// The first armed unit of team 0 and the first unit of team 1, by index.
bool Find_Pair(i32* armed, i32* enemy) {
    *armed = *enemy = -1;
    for (i32 i = 0; i < MAX_INSTANCES; ++i) {
        auto* u = dynamic_cast<Unit*>(InstTbl[i]);
        if (!u || u->IsStructure() || u->GetLifeState() != 0) continue;
        auto* set = static_cast<Attacker*>(u->GetAttacker());
        if (*armed < 0 && u->GetTeam() == 0 && set && set->WeaponAt(0)) *armed = i;
        if (*enemy < 0 && u->GetTeam() == 1) *enemy = i;
    }
    return *armed >= 0 && *enemy >= 0;
}

TEST(ItemWeapon, ASpentWeaponIsFreedWhenItLeavesTheSet) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string data = dir.file("demo");
    // With spend set the weapon runs out before the order is replaced;
    // without, nothing leaves the set. Each prints whether slot 0 is empty
    // and the heap's blocks in use.
    const auto run = [&](bool spend) {
        return Run_In_Child([&] {
            Sim_Battle battle;
            Begin_Demo_Battle(battle, data);
            i32 armed = 0, enemy = 0;
            if (!Find_Pair(&armed, &enemy)) std::_Exit(4);
            auto* set = static_cast<Attacker*>(InstTbl[armed]->GetAttacker());
            const std::vector<Cmd> none;
            std::size_t next = 0;
            Cmd attack = Weapon_Order(ORDER_ATTACK, armed, enemy);
            SetCmd2Instance(&attack);
            battle.Tick(none, &next);
            if (spend) set->WeaponAt(0)->SetUsesLeft(0);
            Cmd stand = Weapon_Order(ORDER_STAND, armed, 0);
            SetCmd2Instance(&stand);
            for (int k = 0; k < 3; ++k) battle.Tick(none, &next);
            std::printf("%d %u\n", set->WeaponAt(0) == nullptr ? 1 : 0, Mem_Get_Used_Blocks());
            std::fflush(stdout);
            std::_Exit(0);
        });
    };
    const ChildResult kept = run(false);
    ASSERT_TRUE(kept.exited && kept.status == 0) << kept.status << kept.err;
    const ChildResult spent = run(true);
    ASSERT_TRUE(spent.exited && spent.status == 0) << spent.status << spent.err;
    int keptEmpty = 0, spentEmpty = 0;
    unsigned keptBlocks = 0, spentBlocks = 0;
    ASSERT_EQ(std::sscanf(kept.out.c_str(), "%d %u", &keptEmpty, &keptBlocks), 2) << kept.out;
    ASSERT_EQ(std::sscanf(spent.out.c_str(), "%d %u", &spentEmpty, &spentBlocks), 2) << spent.out;
    EXPECT_EQ(keptEmpty, 0);
    EXPECT_EQ(spentEmpty, 1) << "the spent weapon left the set";
    EXPECT_EQ(spentBlocks + 1, keptBlocks) << "and its block was freed";
}

}  // namespace
