/*
 * Runs the orders that teleport a unit, take it to a village's shop, buy and sell there, and drop
 * or swap a weapon. Register_Item_Orders puts the handlers under their codes; they work from the
 * unit's currentOrder and, except for the shop visit, finish in a single call. A purchase goes
 * from the price lookup through the funds check to a delivery helper, and only a nonzero result
 * from that helper is charged. Calls into other systems go through hooks that are tested first, so
 * an empty one skips its step or gives a default.
 */
#include "units/orders/item_orders.h"

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/tables/sfx_tables.h"
#include "units/build/build_hooks.h"
#include "units/build/build_orders.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/item_shop.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/special_weapons.h"
#include "world/place/placement.h"

ItemOrderHooks Item_Order_Hooks;

namespace {

constexpr i32 EFFECT_TELEPORT = 32;
constexpr i32 SOUND_TELEPORT = 451;
// A hero kind whose teleport items are not used up.
constexpr i32 KIND_1061 = 1061;
// Distances are compared as squares, 200 * 200 = 40000, and strictly: a village exactly 200 away
// is already out of range.
constexpr i32 SHOP_RANGE = 200;

constexpr i32 TEXT_HERO_PRESENT = 28016;
constexpr i32 TEXT_WEAPON_REFUSED = 28062;
constexpr i32 TEXT_WEAPON_ITEMS_HEROES = 28063;
constexpr i32 TEXT_ITEM_HEROES = 28064;
constexpr i32 TEXT_SHOP_CANNOT_PAY = 28065;
constexpr i32 TEXT_SHOP_DONE = 28066;
constexpr i32 TEXT_VILLAGE_HIRES_NO_HERO = 28127;
// The hiring texts for a team without a hero nor a building pair, by
// faction 0, 1 and 2.
constexpr i32 TEXT_HERO_NEEDS_BUILDINGS[] = {28130, 28129, 28128};

constexpr i32 HIRED_HERO = 1078;
constexpr i32 HIRED_NEUTRAL = 1137;
constexpr i32 VILLAGE_HIRES_HEROES = 0x20;  // the village definition's attribute
constexpr i32 HERO_BUILDING_PAIRS[][2] = {{1509, 1514}, {1522, 1533}, {1547, 1538}};
// Item counts are bytes and 255 marks an item the unit came with: a count
// that is sold or bought stays within 1..254.
constexpr i32 MAX_SOLD_COUNT = 254;
constexpr i32 SHOP_ITEM_SLOTS = 7;

bool Item_In_Range(i32 id, i32 low, i32 high) {
    return id >= low && id <= high;
}

void Shop_Text(i32 team, i32 text) {
    if (Unit_Hooks.showMessageToPlayer) Unit_Hooks.showMessageToPlayer(team, text);
}

void Teleport_Effect(K2Object* u) {
    i16 at[3];
    u->GetPosition(at);
    if (Unit_Place_Hooks.createSFXAt)
        Unit_Place_Hooks.createSFXAt(GetSFXDefByCode(EFFECT_TELEPORT), Pack_XY(at[0], at[1]),
                                     at[2]);
}

// The sum is 64-bit because i16 coordinates can lie 65535 apart, and that squared no longer fits
// 32 bits. Height is left out. For example, offsets of 120 and 160 give 14400 + 25600 = 40000.
i64 Shop_Distance_Squared(K2Object* a, K2Object* b) {
    i16 p[3];
    i16 q[3];
    a->GetPosition(p);
    b->GetPosition(q);
    const i64 dx = p[0] - q[0];
    const i64 dy = p[1] - q[1];
    return dx * dx + dy * dy;
}

// One complete pair is enough, such as 1509 with 1514; single buildings from different pairs do
// not count. Without the hook the answer is no.
bool Owns_Hero_Buildings(i32 team) {
    if (!Build_Hooks.teamHasUnitType) return false;
    for (const auto& pair : HERO_BUILDING_PAIRS)
        if (Build_Hooks.teamHasUnitType(team, pair[0]) &&
            Build_Hooks.teamHasUnitType(team, pair[1]))
            return true;
    return false;
}

void Items_Panel(Unit* u) {
    if (u->IsMarkerShown() && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
}

// Wraps a member handler in a plain function, so that its address can stand in the constexpr table
// below.
template <i32 (Unit::*Handler)()>
i32 Run_Item_Order(Unit* u) {
    return (u->*Handler)();
}

struct ItemHandlerEntry {
    i32 code;
    OrderHandler handler;
};

constexpr ItemHandlerEntry ITEM_HANDLERS[] = {
    {ORDER_TELEPORT, Run_Item_Order<&Unit::CmdTeleport>},
    {ORDER_VISIT_SHOP, Run_Item_Order<&Unit::CmdVisitShop>},
    {ORDER_BUY_ITEM, Run_Item_Order<&Unit::CmdBuyItem>},
    {ORDER_SELL_ITEM, Run_Item_Order<&Unit::CmdSellItem>},
    {ORDER_DROP_WEAPON, Run_Item_Order<&Unit::CmdDropWeapon>},
    {ORDER_SWAP_WEAPON, Run_Item_Order<&Unit::CmdSwapWeapon>},
};

// The shop's village: the nearest village within the shop's range, in
// index order among equals.
K2Object* Shop_Village(K2Object* customer) {
    K2Object* best = nullptr;
    // Starting from the squared range lets the one strict comparison below do two jobs: it rejects
    // villages out of range and keeps the lowest index when distances are equal.
    i64 bestDistance = i64{SHOP_RANGE} * SHOP_RANGE;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || !IsVillageKind(o->ID()) || o->GetLifeState() != 0) continue;
        const i64 d = Shop_Distance_Squared(customer, o);
        if (d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    return best;
}
}  // namespace

bool Holds_Teleport(K2Object* unit) {
    return unit->GetItemCount(TELEPORT_ITEM) > 0 || unit->FindWeaponSlotById(TELEPORT_ITEM) != -1;
}

// A teleport is done in the first call. A replaced order, or a phase other than 1, ends it before
// anything is paid or moved.
i32 Unit::CmdTeleport() {
    if (newOrder || orderPhase != 1) {
        End_Order_Now();
        return 1;
    }
    if (!TestEffect(0, static_cast<i32>(EFFECT_FREE_TELEPORT))) {
        const ObjectDef* item = Find_Definition(TELEPORT_ITEM);
        const i32 cost = item ? item->GetManaCost() : 0;
        // A riding first passenger pays the mana in place of its carrier. When the payer has too
        // little, the order ends with the unit unmoved and its items kept.
        K2Object* rider = IsCarrier() ? GetFirstPassenger() : nullptr;
        K2Object* payer = rider && rider->IsRiding() ? rider : this;
        if (payer->GetMP() < cost) {
            End_Order_Now();
            return 1;
        }
        payer->ChangeMP(-cost, 1);
    }
    // The effect is shown once before and once after the move, so that both the place left and the
    // place reached get it.
    Teleport_Effect(this);
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(SOUND_TELEPORT, this);
    SetPosition(Pack_XY(currentOrder.x, currentOrder.y), currentOrder.z);
    Teleport_Effect(this);
    if (ID() != KIND_1061) {
        // Adding the negated count removes the whole stock at once: a count of 3 gets -3. This
        // also happens when the free teleport effect spared the mana.
        AddItemCount(TELEPORT_ITEM, -GetItemCount(TELEPORT_ITEM));
        if (attacker) attacker->RemoveWeaponById(TELEPORT_ITEM);
        SetHeroCounter(0);
        Items_Panel(this);
    }
    End_Order_Now();
    return 1;
}

// Phase 1 starts the journey and phase 2 waits for the mover to come to rest; the shop is
// considered only after that.
i32 Unit::CmdVisitShop() {
    if (newOrder) return End_Unless_Held();
    if (orderPhase == 1) {
        const i16 point[3] = {currentOrder.x, currentOrder.y, currentOrder.z};
        const i32 started =
            mover && (IsRiding() ? mover->Approach(point, 0) : mover->MoveTo(point, 0, MOVE_MODE));
        if (!started) {
            End_Order_Now();
            return 1;
        }
        orderPhase = 2;
        return 1;
    }
    if (Mover_State() != 0) return 1;
    // A held unit arriving here is marked as replaced, so the next call takes the End_Unless_Held
    // branch at the top and the shop does not open for this visit.
    if (holdCount != 0) {
        newOrder = 1;
        return 1;
    }
    End_Order_Now();
    if (IsCarrier()) return 1;
    const i32 v = currentOrder.param1;
    // The index comes from the order, so it is checked against the table's bounds before use, and
    // the kind is checked because the slot may hold some other object.
    K2Object* village = v >= 0 && v < MAX_INSTANCES ? InstTbl[v] : nullptr;
    if (!village || !IsVillageKind(village->ID())) return 1;
    const ItemOrderHooks& h = Item_Order_Hooks;
    // The screen opens only where the ordering team may be controlled; an empty hook counts as no.
    if (!h.canUsePlayerControl || !h.canUsePlayerControl(currentOrder.team)) return 1;
    if (Shop_Distance_Squared(this, village) >= i64{SHOP_RANGE} * SHOP_RANGE) return 1;
    if (h.openItemShop) h.openItemShop(this);
    return 1;
}

// With mustFit false the item is added even if the weapon set would refuse it. Success is judged
// by counting again, so the caller charges only for a count that really rose: 253 becomes 254,
// while 254 is refused without a text.
i32 Unit::Buy_Weapon_Item(i32 item, bool mustFit) {
    if (!IsHero()) {
        Shop_Text(currentOrder.team, TEXT_WEAPON_ITEMS_HEROES);
        return 0;
    }
    const i32 fits = attacker && attacker->CanAddWeaponId(item);
    if (mustFit && !fits) {
        Shop_Text(currentOrder.team, TEXT_WEAPON_REFUSED);
        return 0;
    }
    const i32 before = GetItemCount(item);
    if (before >= MAX_SOLD_COUNT) return 0;
    AddItemCount(item, 1);
    return GetItemCount(item) == before + 1;
}

i32 Unit::Buy_Hero_Item(i32 item) {
    if (!IsHero()) {
        Shop_Text(currentOrder.team, TEXT_ITEM_HEROES);
        return 0;
    }
    const i32 before = GetItemCount(item);
    if (before >= MAX_SOLD_COUNT) return 0;
    AddItemCount(item, 1);
    return GetItemCount(item) == before + 1;
}

// Hires at the village nearest to the customer now, not one named by the order. All refusals come
// before CreateUnit, and each returns 0, so CmdBuyItem takes no payment for them.
i32 Unit::Hire_Unit(i32 kind) {
    const ObjectDef* def = Is_Unit_Definition(kind) ? Find_Definition(kind) : nullptr;
    K2Object* village = Shop_Village(this);
    if (!def || !village) return 0;
    const ItemOrderHooks& h = Item_Order_Hooks;
    if (kind == HIRED_HERO) {
        if (Build_Hooks.teamHasUnitType && Build_Hooks.teamHasUnitType(team, kind)) {
            Shop_Text(currentOrder.team, TEXT_HERO_PRESENT);
            return 0;
        }
        const ObjectDef* vd = village->GetDefinition();
        if (!vd || !(vd->GetFlags() & VILLAGE_HIRES_HEROES)) {
            Shop_Text(currentOrder.team, TEXT_VILLAGE_HIRES_NO_HERO);
            return 0;
        }
        // A team that has a hero, or one complete building pair, passes. Without the teamHasHero
        // hook this condition is not applied.
        if (h.teamHasHero && !h.teamHasHero(team) && !Owns_Hero_Buildings(team)) {
            const i32 faction = h.teamFaction ? h.teamFaction(team) : 0;
            // The faction indexes a table of three texts; any other value is refused silently.
            if (faction >= 0 && faction < 3)
                Shop_Text(currentOrder.team, TEXT_HERO_NEEDS_BUILDINGS[faction]);
            return 0;
        }
    }
    if (def->GetPopulation() > 0 && Build_Hooks.checkUnitLimit) {
        // Only 1 means there is room; any other result is handed on to choose the message. Kinds
        // with no population skip this check.
        const i32 room = Build_Hooks.checkUnitLimit(team, kind);
        if (room != 1) {
            ShowLimitMessage(currentOrder.team, room);
            return 0;
        }
    }
    i16 at[3];
    village->GetPosition(at);
    MapPos place{};
    if (!Map_FindPlaceNear(Pack_XY(at[0], at[1]), at[2], kind, &place, 0)) return 0;
    i32 owner = team;
    // This kind goes to the neutral team if there is one, though the population check and the
    // payment still use the buyer's team.
    if (kind == HIRED_NEUTRAL && h.neutralTeam && h.neutralTeam() >= 0) owner = h.neutralTeam();
    if (!CreateUnit(-1, kind, place.xy, place.z, owner)) return 0;
    Shop_Text(currentOrder.team, TEXT_SHOP_DONE);
    return 1;
}

i32 Unit::CmdBuyItem() {
    const i32 item = currentOrder.param1;
    ItemShopEntry price{};
    // An order from another machine may name an item the shop lacks.
    if (!ItemShop_Entry(FindItemDef(item), &price)) {
        End_Order_Now();
        return 1;
    }
    if (Unit_Place_Hooks.hasResources &&
        !Unit_Place_Hooks.hasResources(team, price.kiCost, price.oreCost, 0)) {
        Shop_Text(currentOrder.team, TEXT_SHOP_CANNOT_PAY);
        End_Order_Now();
        return 1;
    }
    i32 delivered = 0;
    // The narrow range must be tested first: 2995 and 2996 also lie within 2001..2999, where a
    // fitting weapon set is demanded. An item outside all the ranges delivers nothing and costs
    // nothing.
    if (Item_In_Range(item, 2995, 2996))
        delivered = Buy_Weapon_Item(item, false);
    else if (Item_In_Range(item, 2001, 2999))
        delivered = Buy_Weapon_Item(item, true);
    else if (Item_In_Range(item, 12001, 12999))
        delivered = Buy_Hero_Item(item);
    else if (Item_In_Range(item, 1001, 1999))
        delivered = Hire_Unit(item);
    // Only what was delivered is paid for.
    if (delivered) {
        // Hire_Unit has already sent this text itself, so repeating it for 1001..1999 would show
        // it twice.
        if (!Item_In_Range(item, 1001, 1999)) Shop_Text(currentOrder.team, TEXT_SHOP_DONE);
        if (Unit_Place_Hooks.spendResources)
            Unit_Place_Hooks.spendResources(team, price.kiCost, price.oreCost, 0);
    }
    End_Order_Now();
    return 1;
}

// Pays back the full shop price for one item. The upper bound keeps items marked 255 from being
// sold, and a refused sale ends the order without a text.
i32 Unit::CmdSellItem() {
    const i32 item = currentOrder.param1;
    ItemShopEntry price{};
    const i32 count = GetItemCount(item);
    if (ItemShop_Entry(FindItemDef(item), &price) && count >= 1 && count <= MAX_SOLD_COUNT &&
        (Item_In_Range(item, 2001, 2999) || Item_In_Range(item, 12001, 12999))) {
        if (Build_Hooks.addResources)
            Build_Hooks.addResources(team, price.kiCost, price.oreCost, 0);
        AddItemCount(item, -1);
        // The weapon leaves the set only with its last item: selling from 2 to 1 keeps it, from 1
        // to 0 removes it.
        if (Item_In_Range(item, 2001, 2999) && GetItemCount(item) == 0 && attacker)
            attacker->RemoveWeaponById(item);
        Shop_Text(currentOrder.team, TEXT_SHOP_DONE);
    }
    End_Order_Now();
    return 1;
}

i32 Unit::CmdDropWeapon() {
    if (HasUsableWeapon()) {
        DropWeapon();
        Items_Panel(this);
    }
    End_Order_Now();
    return 1;
}

i32 Unit::CmdSwapWeapon() {
    if (attacker) attacker->SwapPickup();
    Items_Panel(this);
    End_Order_Now();
    return 1;
}

// Stops at the first refusal, leaving the handlers already put in place; the shop and special
// weapons are installed only after all of them succeed.
i32 Register_Item_Orders() {
    for (const ItemHandlerEntry& e : ITEM_HANDLERS)
        if (!Set_Order_Handler(e.code, e.handler)) return 0;
    Install_Item_Shop();
    Install_Special_Weapons();
    return 1;
}
