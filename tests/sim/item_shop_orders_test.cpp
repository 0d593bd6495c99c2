// The village shop's orders on units of the demo battle, given as a
// player's command gives them: buying and selling items, visiting the shop,
// teleporting. Only what a purchase delivers is paid for, and orders any
// machine may send naming what the shop or the unit lacks end without
// effect.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/team/team.h"
#include "core/defs/data_file.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/task_battle.h"
#include "tools/demo/demo_defs.h"
#include "tools/formats/def_row_writer.h"
#include "units/orders/item_orders.h"
#include "units/orders/order_codes.h"
#include "units/tasks/unit_tasks.h"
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

// Kept in a function's static so that the hook below, a lambda without captures, can reach it.
std::string& Shop_Log() {
    static std::string log;
    return log;
}

// Replaces the message hook: the player is dropped and the text's number goes into the log with a
// space behind it, hence "28066 " in the expected lines.
void Record_Texts() {
    Unit_Hooks.showMessageToPlayer = [](i32, i32 text) {
        Shop_Log() += std::to_string(text) + " ";
    };
}

// The shop all these tests work with. Without it no result would mean anything, so the process
// ends at once with a code of its own, 7.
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

// Sends the order in the unit's own team's name and due at the current tick, so it takes effect
// only once the battle runs on. The meaning of p1 depends on the code: the item for buying and
// selling, the village's index for a visit. The point matters to visits and teleports, and stays 0
// for the rest.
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
    // Read before the order is given: the result is before minus after, so a sale shows as a
    // negative payment, such as -40/-20.
    const i32 ki = t->GetKi(), ore = t->GetOre();
    // Drops the texts of earlier orders, so that the result shows this order's alone.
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
        // Plenty of both resources, so that the refusals that follow can't come from an empty
        // purse.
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
        // Takes exactly the ki that is left and leaves the ore, so the next purchase fails for
        // want of ki. Its count of 1 is the teleport bought earlier.
        t->SpendResources(t->GetKi(), 0, 0);
        std::printf("poor: %s\n", Buy(battle, hero, DEMO_TELEPORT).c_str());
    });
    // Each refusal has its own text, and each costs nothing. The one purchase that is paid for,
    // the teleport at 10 ki, is also the only one that raises a count.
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
        // Shows that the team had such a unit beforehand, so the hired one has to be found by
        // counting and not by mere presence.
        const i32 before = Demo_Unit_Index(1001, 0, 0) >= 0 ? 1 : 0;
        i32 spearmen = 0;
        while (Demo_Unit_Index(1001, 0, spearmen) >= 0) ++spearmen;
        // The same buying order hires when the item is a unit's kind. The item count stays 0, as
        // what arrives is a unit; the price is 30 ki and 10 ore.
        std::printf("%d %s", before, Buy(battle, hero, 1001).c_str());
        i32 after = 0;
        while (Demo_Unit_Index(1001, 0, after) >= 0) ++after;
        // The index lookup turns negative past the last unit of the kind, so the two loops count
        // them before and after, and the difference must be 1.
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
        // Two copies let the sales run from 2 to 1 and from 1 to 0, each giving back 40 ki and 20
        // ore. The sale before this gave nothing although the hero comes with its blade: selling
        // goes by the count, which was 0.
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

// Returns the squared distance, to be held against 200 * 200 without taking a root. The 64-bit
// type is needed because coordinates of 16 bits can lie 65535 apart, whose square does not fit 32
// bits.
i64 Distance_To_Village(K2Object* u) {
    i16 a[3];
    i16 b[3];
    u->GetPosition(a);
    Village()->GetPosition(b);
    const i64 dx = a[0] - b[0];
    const i64 dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

i32& Shops_Opened() {
    static i32 n = 0;
    return n;
}

// Visits the village's shop, going a few pixels from where the unit
// stands: whether the shop opened.
i32 Visit(Battle& battle, Unit* u) {
    // Lets the order pass as one of a player at the controls, and the next hook counts openings
    // instead of showing the shop.
    Item_Order_Hooks.canUsePlayerControl = [](i32) { return 1; };
    Item_Order_Hooks.openItemShop = [](K2Object*) { ++Shops_Opened(); };
    // The counter is shared by all visits, so it starts again from 0 for each.
    Shops_Opened() = 0;
    i16 p[3];
    u->GetPosition(p);
    Give_Item_Order(u, ORDER_VISIT_SHOP, Village()->InstanceIndex(), Pack_XY(p[0] + 8, p[1]), p[2]);
    // Gives the unit 60 ticks to walk its 8 pixels and reach the point where the shop would open.
    battle.Run(60);
    return Shops_Opened();
}

TEST(ItemShopOrders, TheShopOpensWithin200PixelsOfTheVillageOnly) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* near = Near_Village(DEMO_BLADE_HERO);
        Unit* far = Fighter(0);
        std::printf("near %d far %d (%d)", Visit(battle, near), Visit(battle, far),
                    Distance_To_Village(far) >= 200 * 200);
    });
    // The value in brackets guards the premise: the far unit must really stand 200 pixels or more
    // away, or its 0 would prove nothing about the limit.
    EXPECT_EQ(out, "near 1 far 0 (1)");
}

// Where a teleport to a point 64 pixels aside took the unit, its MP after,
// and its teleport items.
std::string Teleport(Battle& battle, Unit* u) {
    // Remembers the start, since the target is set relative to it and the move is measured from
    // it, along x only. A refused teleport therefore reads "moved 0".
    i16 p[3];
    u->GetPosition(p);
    Give_Item_Order(u, ORDER_TELEPORT, 0, Pack_XY(p[0] + 64, p[1]), p[2]);
    battle.Run(2);
    i16 q[3];
    u->GetPosition(q);
    return "moved " + std::to_string(q[0] - p[0]) + " MP " + std::to_string(u->GetMP()) +
           " items " + std::to_string(u->GetItemCount(DEMO_TELEPORT));
}

TEST(ItemShopOrders, ATeleportPaysItsMPUnlessFreeAndUsesTheItemsUp) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* hero = Near_Village(DEMO_BLADE_HERO);
        hero->AddItemCount(DEMO_TELEPORT, 2);
        // One MP short of the price. The refusal must leave both the 19 MP and the two items
        // untouched.
        Set_MP(hero, DEMO_TELEPORT_MP - 1);
        std::printf("poor: %s\n", Teleport(battle, hero).c_str());
        // With the price at 20 this is 25 MP, of which 5 remain. A single jump takes both items,
        // not one.
        Set_MP(hero, DEMO_TELEPORT_MP + 5);
        std::printf("paid: %s\n", Teleport(battle, hero).c_str());
        // From here on the hero has no MP and no teleport items left, so the effect alone has to
        // carry the jump.
        hero->SetEffect(0, static_cast<i32>(EFFECT_FREE_TELEPORT));
        Set_MP(hero, 0);
        std::printf("free: %s\n", Teleport(battle, hero).c_str());
    });
    EXPECT_EQ(out,
              "poor: moved 0 MP 19 items 2\n"
              "paid: moved 64 MP 5 items 0\n"
              "free: moved 64 MP 0 items 0\n");
}

// The customer the shop's orders name in the log as "hero".
i32 Shop_Hero = -1;

// Instance indices depend on how the battle was set up, so the expected text uses a fixed word for
// the one customer that matters. Any other unit shows as its number and fails the comparison.
std::string Customer_Name(i32 unit) {
    return unit == Shop_Hero ? "hero" : std::to_string(unit);
}

TEST(ItemShopOrders, ACarrierTeleportsOnItsRidersMP) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Unit* horse = task_battle::Find_Unit([](Unit* u) { return u->ID() == task_battle::HORSE; });
        if (!horse) std::_Exit(5);
        Unit* rider = Fighter(0);
        // Mounting takes two steps: the order names the horse as its target and runs for a tick,
        // then StartLink begins the link itself.
        task_battle::Order(rider, ORDER_STAND, horse->InstanceIndex());
        battle.Run(1);
        rider->SetHeading(horse->GetHeading());
        rider->StartLink();
        // Bounds the wait: the link's lock should clear as the battle runs, and after 400 ticks
        // the loop gives up and the check below ends the process.
        const u32 start = GameTick;
        while (rider->TestEffectLock(0, LINK_TASK) && GameTick < start + 400) battle.Run(1);
        if (!rider->IsRiding() || !horse->IsCarrier()) std::_Exit(8);
        // Three MP above the price of 20: enough for one jump of the horse and not for a second.
        // The horse's own MP reads 0 both times, so the rider is the one who pays.
        Set_MP(rider, DEMO_TELEPORT_MP + 3);
        std::printf("rich: %s rider MP %d\n", Teleport(battle, horse).c_str(), rider->GetMP());
        std::printf("poor: %s rider MP %d\n", Teleport(battle, horse).c_str(), rider->GetMP());
    });
    EXPECT_EQ(out,
              "rich: moved 64 MP 0 items 0 rider MP 3\n"
              "poor: moved 0 MP 0 items 0 rider MP 3\n");
}

std::string& Issued() {
    static std::string log;
    return log;
}

// The recorders don't pass the calls on, so buying and selling through the shop leaves purse and
// item counts as they were; the log is the only trace.
void Record_Shop_Hooks() {
    Issued().clear();
    Item_Shop_Hooks.issueBuyItem = [](i32 unit, i32 item) {
        Issued() += "buy " + Customer_Name(unit) + ":" + std::to_string(item) + " ";
    };
    Item_Shop_Hooks.issueSellItem = [](i32 unit, i32 item) {
        Issued() += "sell " + Customer_Name(unit) + ":" + std::to_string(item) + " ";
    };
    Item_Shop_Hooks.showMessage = [](i32 m) { Issued() += "text " + std::to_string(m) + " "; };
}

TEST(ItemShop, TheDemoShopBuysByKindAndSellsWhatItListsInSlotOrder) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Record_Shop_Hooks();
        Unit* hero = Near_Village(DEMO_BLADE_HERO);
        const i32 h = hero->InstanceIndex();
        Shop_Hero = h;
        // The lookup gives an item's position in the shop's table, -1 for one it lacks; the last
        // number is the table's length.
        std::printf("entries %d %d %d %d\n", FindItemDef(DEMO_TELEPORT), FindItemDef(1001),
                    FindItemDef(2999), ItemCount);
        ItemShop_Buy(FindItemDef(DEMO_HERO_CHARM), h);
        // An entry of a kind the shop does not sell issues nothing.
        ItemShopTable[FindItemDef(1001) * ITEM_SHOP_ENTRY_SIZE + 4] = 5;
        std::printf("kind 5 -> %d; ", ItemShop_Buy(FindItemDef(1001), h));
        // The purse now always reads as too small, and the purchase returns 0. The hook stays in
        // place for the sales below, which go through regardless.
        Item_Shop_Hooks.localTeamHasResources = [](i32, i32, i32) { return 0; };
        std::printf("poor -> %d; ", ItemShop_Buy(FindItemDef(DEMO_TELEPORT), h));
        std::printf("%s\n", Issued().c_str());
        // Slot order: a built-in teleport, an item the shop lacks, then the
        // one sellable item.
        hero->AddItemCount(DEMO_TELEPORT, 255);
        hero->AddItemCount(2998, 1);
        hero->AddItemCount(DEMO_HERO_BLADE, 1);
        // The list is made for the selected unit and takes no unit itself. The lambda can't
        // capture h, so it finds the hero again by kind and team.
        Item_Shop_Hooks.firstSelectedUnit = [] { return Demo_Unit_Index(DEMO_BLADE_HERO, 0); };
        char names[7 * ITEM_SHOP_NAME_SIZE] = {};
        // The teleport and the foreign item are skipped without leaving gaps: the blade, added
        // last, fills the first name field, which is what printing the buffer as one string shows.
        const i32 listed = ItemShop_ListUnitItems(names);
        std::printf("listed %d: %s\n", listed, names);
        Issued().clear();
        // Three numbers are tried though a single item can be sold. All return 1, yet the log may
        // hold just one sale, so the return value alone does not tell that something was sold.
        for (i32 n = 0; n < 3; ++n) std::printf("sell %d -> %d; ", n, ItemShop_Sell(n, h));
        std::printf("plain -> %d; ", ItemShop_Sell(0, Fighter(0)->InstanceIndex()));
        std::printf("%s\n", Issued().c_str());
    });
    EXPECT_EQ(out,
              "entries 0 3 -1 4\n"
              "kind 5 -> 1; poor -> 0; buy hero:12001 text 28030 \n"
              "listed 1: Hero blade\n"
              "sell 0 -> 1; sell 1 -> 1; sell 2 -> 1; plain -> 0; sell hero:2030 text 28031 \n");
}

TEST(ItemShop, ANameFillingItsWholeFieldEndsWithTheField) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(1);
        // As long as the field itself, which leaves no room for a closing zero in the row.
        const std::string full(ITEM_NAME_SIZE, 'N');
        const std::string row = Item_Row(2997, 1, 7, 8, {full, full, full, full, full, full}, {});
        const i32 ok = ItemShop_SetEntry(0, reinterpret_cast<const u8*>(row.data()),
                                         static_cast<i32>(row.size()), &ItemTable[0]);
        ItemShopEntry e{};
        // The length is taken from the entry read back. A reader that went on to the next zero
        // byte would give more than the field's 48 characters, and the two prices show that the
        // fields behind the name are still read correctly.
        ItemShop_Entry(0, &e);
        std::printf("%d %d %zu %d/%d", ok, e.id, std::strlen(e.name), e.kiCost, e.oreCost);
    });
    EXPECT_EQ(out, "1 2997 48 7/8");
}

}  // namespace
