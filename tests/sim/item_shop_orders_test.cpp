// The village shop's orders on units of the demo battle, given as a
// player's command gives them: buying and selling items, visiting the shop,
// teleporting. Only what a purchase delivers is paid for, and orders any
// machine may send naming what the shop or the unit lacks end without
// effect.
#include <gtest/gtest.h>

#include <string>

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/task_battle.h"
#include "tools/demo/demo_defs.h"
#include "units/orders/item_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/item_shop.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "units/weapon/attacker.h"
#include "world/place/placement.h"

namespace {

using task_battle::Battle;
using task_battle::Fighter;
using task_battle::In_Battle;
using task_battle::Set_MP;

std::string& Shop_Log() {
    static std::string log;
    return log;
}

void Record_Texts() {
    Unit_Hooks.showMessageToPlayer = [](i32, i32 text) {
        Shop_Log() += std::to_string(text) + " ";
    };
}

K2Object* Village() {
    K2Object* v = Demo_Unit(DEMO_VILLAGE, DEMO_NEUTRAL_TEAM);
    if (!v) std::_Exit(7);
    return v;
}

// A unit of the kind on team 0 placed as near to the village as it fits.
Unit* Near_Village(i32 kind) {
    i16 p[3];
    Village()->GetPosition(p);
    MapPos at{};
    if (!Map_FindPlaceNear(Pack_XY(p[0], p[1]), p[2], kind, &at, 0)) std::_Exit(5);
    Unit* u = CreateUnit(-1, kind, at.xy, at.z, 0);
    if (!u) std::_Exit(6);
    return u;
}

void Give_Item_Order(Unit* u, i32 code, i32 p1, u32 xy = 0, i32 z = 0) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = static_cast<i32>(GameTick);
    c.code = code;
    c.team = static_cast<u8>(u->GetTeam());
    c.unit = u->InstanceIndex();
    c.param1 = p1;
    c.x = Packed_X(xy);
    c.y = Packed_Y(xy);
    c.z = static_cast<i16>(z);
    SetCmd2Instance(&c);
}

// What a team's purse lost to the order, the texts it showed and the
// item's count after it, as "paid ki/ore texts[..] count n".
std::string Buy(Battle& battle, Unit* u, i32 item, i32 code = ORDER_BUY_ITEM) {
    TeamRecord* t = Team_At(u->GetTeam());
    const i32 ki = t->GetKi(), ore = t->GetOre();
    Shop_Log().clear();
    Give_Item_Order(u, code, item);
    battle.Run(3);
    return "paid " + std::to_string(ki - t->GetKi()) + "/" + std::to_string(ore - t->GetOre()) +
           " texts[" + Shop_Log() + "] count " + std::to_string(u->GetItemCount(item));
}

TEST(ItemShopOrders, PurchasesPayOnlyForWhatTheyDeliver) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Record_Texts();
        Unit* hero = Near_Village(DEMO_BLADE_HERO);
        Unit* plain = Fighter(0);
        Team_At(0)->AddResources(500, 500, 0);
        // The blade hero holds its blade: the set refuses a second one.
        std::printf("refused: %s\n", Buy(battle, hero, DEMO_HERO_BLADE).c_str());
        std::printf("plain charm: %s\n", Buy(battle, plain, DEMO_HERO_CHARM).c_str());
        std::printf("plain weapon: %s\n", Buy(battle, plain, DEMO_TELEPORT).c_str());
        // Hero items of this range are never counted: nothing to pay for.
        std::printf("hero charm: %s\n", Buy(battle, hero, DEMO_HERO_CHARM).c_str());
        std::printf("teleport: %s\n", Buy(battle, hero, DEMO_TELEPORT).c_str());
        // An item the shop lacks ends the order.
        std::printf("unknown: %s\n", Buy(battle, hero, 2999).c_str());
        TeamRecord* t = Team_At(0);
        t->SpendResources(t->GetKi(), 0, 0);
        std::printf("poor: %s\n", Buy(battle, hero, DEMO_TELEPORT).c_str());
    });
    EXPECT_EQ(out,
              "refused: paid 0/0 texts[28062 ] count 0\n"
              "plain charm: paid 0/0 texts[28064 ] count 0\n"
              "plain weapon: paid 0/0 texts[28063 ] count 0\n"
              "hero charm: paid 0/0 texts[] count 0\n"
              "teleport: paid 10/0 texts[28066 ] count 1\n"
              "unknown: paid 0/0 texts[] count 0\n"
              "poor: paid 0/0 texts[28065 ] count 1\n");
}

TEST(ItemShopOrders, HiringPlacesTheUnitNearTheVillageAndPaysForIt) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Record_Texts();
        Unit* hero = Near_Village(DEMO_BLADE_HERO);
        Team_At(0)->AddResources(500, 500, 0);
        const i32 before = Demo_Unit_Index(1001, 0, 0) >= 0 ? 1 : 0;
        i32 spearmen = 0;
        while (Demo_Unit_Index(1001, 0, spearmen) >= 0) ++spearmen;
        std::printf("%d %s", before, Buy(battle, hero, 1001).c_str());
        i32 after = 0;
        while (Demo_Unit_Index(1001, 0, after) >= 0) ++after;
        std::printf(" hired %d\n", after - spearmen);
    });
    EXPECT_EQ(out, "1 paid 30/10 texts[28066 ] count 0 hired 1\n");
}

TEST(ItemShopOrders, SellingGivesThePriceBackForHeldCopiesOnly) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Record_Texts();
        Unit* hero = Near_Village(DEMO_BLADE_HERO);
        auto* set = static_cast<Attacker*>(hero->GetAttacker());
        // Not held: nothing to give back.
        std::printf("none: %s\n", Buy(battle, hero, DEMO_HERO_BLADE, ORDER_SELL_ITEM).c_str());
        hero->AddItemCount(DEMO_HERO_BLADE, 2);
        std::printf("one of two: %s weapon %d\n",
                    Buy(battle, hero, DEMO_HERO_BLADE, ORDER_SELL_ITEM).c_str(),
                    set->FindSlotById(DEMO_HERO_BLADE) >= 0);
        std::printf("last: %s weapon %d\n",
                    Buy(battle, hero, DEMO_HERO_BLADE, ORDER_SELL_ITEM).c_str(),
                    set->FindSlotById(DEMO_HERO_BLADE) >= 0);
        // A count of 255 marks what the unit came with: not for sale.
        hero->AddItemCount(DEMO_TELEPORT, 255);
        std::printf("built in: %s\n", Buy(battle, hero, DEMO_TELEPORT, ORDER_SELL_ITEM).c_str());
    });
    EXPECT_EQ(out,
              "none: paid 0/0 texts[] count 0\n"
              "one of two: paid -40/-20 texts[28066 ] count 1 weapon 1\n"
              "last: paid -40/-20 texts[28066 ] count 0 weapon 0\n"
              "built in: paid 0/0 texts[] count 255\n");
}

}  // namespace
