// Hiring a hero out of a village in the demo battle: refused while the
// team has one, at a village that hires no heroes, and, by the team's
// faction, to a team without a hero or the buildings that train them; paid
// and placed otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "core/defs/data_file.h"
#include "core/defs/le_bytes.h"
#include "core/object/cmd.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/task_battle.h"
#include "tools/demo/demo_defs.h"
#include "units/orders/order_codes.h"
#include "units/unit/item_shop.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "world/place/placement.h"

namespace {

using task_battle::Battle;
using task_battle::In_Battle;

std::string& Hiring_Log() {
    static std::string log;
    return log;
}

// A unit of the kind on the team as near to the object as it fits.
Unit* Hiring_Unit_Near(K2Object* o, i32 kind, i32 team) {
    i16 p[3];
    o->GetPosition(p);
    MapPos at{};
    if (!Map_FindPlaceNear(Pack_XY(p[0], p[1]), p[2], kind, &at, 0)) std::_Exit(5);
    Unit* u = CreateUnit(-1, kind, at.xy, at.z, team);
    if (!u) std::_Exit(6);
    return u;
}

i32 Hired_Heroes(i32 team) {
    i32 n = 0;
    while (Demo_Unit_Index(DEMO_HIRED_HERO, team, n) >= 0) ++n;
    return n;
}

// The customer buys the hired hero: "paid ki texts[..] hired n".
std::string Hire(Battle& battle, Unit* customer) {
    TeamRecord* t = Team_At(customer->GetTeam());
    const i32 ki = t->GetKi();
    const i32 heroes = Hired_Heroes(customer->GetTeam());
    Hiring_Log().clear();
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = static_cast<i32>(GameTick);
    c.code = ORDER_BUY_ITEM;
    c.team = static_cast<u8>(customer->GetTeam());
    c.unit = customer->InstanceIndex();
    c.param1 = DEMO_HIRED_HERO;
    SetCmd2Instance(&c);
    battle.Run(3);
    return "paid " + std::to_string(ki - t->GetKi()) + " texts[" + Hiring_Log() + "] hired " +
           std::to_string(Hired_Heroes(customer->GetTeam()) - heroes);
}

TEST(HeroHiring, AVillageHiresAHeroOutOnlyWhenItsConditionsHold) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit_Hooks.showMessageToPlayer = [](i32, i32 text) {
            Hiring_Log() += std::to_string(text) + " ";
        };
        // The shop sells the hero in place of the spearman.
        Poke_I32(ItemShopTable + FindItemDef(1001) * ITEM_SHOP_ENTRY_SIZE, DEMO_HIRED_HERO);
        TeamRecord* team = Team_At(0);
        team->AddResources(500, 500, 0);
        K2Object* plainVillage = Demo_Unit(DEMO_VILLAGE, DEMO_NEUTRAL_TEAM);
        if (!plainVillage) std::_Exit(7);
        Unit* atPlain = Hiring_Unit_Near(plainVillage, 1001, 0);
        std::printf("plain village: %s\n", Hire(battle, atPlain).c_str());
        // Placed the way the map places its villages, finished at once.
        i16 p[3];
        control_battle::Spawn(1001, 0, 1000)->GetPosition(p);
        MapPos at{};
        if (!Map_FindPlaceNear(Pack_XY(p[0], p[1]), p[2], DEMO_HERO_VILLAGE, &at, 1)) std::_Exit(8);
        K2Object* village = CreateUnitAt(DEMO_HERO_VILLAGE, at.xy, at.z, DEMO_NEUTRAL_TEAM, 1, 0);
        if (!village) std::_Exit(9);
        Unit* customer = Hiring_Unit_Near(village, 1001, 0);
        const i32 tribe = team->tribe;
        for (i32 faction : {0, 1, 2}) {
            team->tribe = faction;
            std::printf("no hero, faction %d: %s\n", faction, Hire(battle, customer).c_str());
        }
        team->tribe = tribe;
        Unit* hero = Hiring_Unit_Near(village, DEMO_BLADE_HERO, 0);
        std::printf("with a hero: %s\n", Hire(battle, hero).c_str());
        std::printf("again: %s\n", Hire(battle, hero).c_str());
    });
    EXPECT_EQ(out,
              "plain village: paid 0 texts[28127 ] hired 0\n"
              "no hero, faction 0: paid 0 texts[28130 ] hired 0\n"
              "no hero, faction 1: paid 0 texts[28129 ] hired 0\n"
              "no hero, faction 2: paid 0 texts[28128 ] hired 0\n"
              "with a hero: paid 30 texts[28066 ] hired 1\n"
              "again: paid 0 texts[28016 ] hired 0\n");
}

}  // namespace
