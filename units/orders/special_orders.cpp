// The decoy (3005), self-destruction (5012), the done orders (6001, 6006),
// removal (6002), summoning (6008), stop (6012), the two-part operations
// (6020, 6021), an escort's own return (6022) and the boost (10000), with
// their registration.
#include "units/orders/special_orders.h"

#include <bit>
#include <cmath>

#include "core/defs/definitions.h"
#include "core/object/cmd.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/tables/game_tables.h"
#include "core/tables/sfx_tables.h"
#include "units/build/build_hooks.h"
#include "units/build/producer.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/decoy_unit.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/place/placement.h"

namespace {

// Carries out short orders: the handlers do their work in one call, then set orderPhase to 0 and
// call EndOrder so that the next order can be fetched, though a hold can delay some of them.
// Register_Special_Orders copies SPECIAL_HANDLERS into the dispatcher's table and registers the
// scheduler jobs. Run_Special_Immediate is a second way in for some of the same codes and acts
// without ending the current order itself. Self-destruction takes two steps: its handler ends the
// order, and a task later gives the unit a place attack.
constexpr i32 DECOY_MIN_MP = 40;  // a decoy needs more than this
constexpr i32 DECOY_COST = 20;
constexpr i32 DECOY_COST_1108 = 127;
constexpr i32 KIND_1108 = 1108;
constexpr i32 SOUND_DECOY = 457;
constexpr u32 DECOY_LOST_SITE = 99995998;

constexpr i32 SELF_DESTRUCT_REF = 14;
constexpr u32 SELF_DESTRUCT_SITE = 99995140;
constexpr u32 SELF_DESTRUCT_DEAD_SITE = 99995141;
constexpr u32 SELF_DESTRUCT_DONE_SITE = 99995142;

constexpr i32 EFFECT_REMOVAL = 75;
constexpr i32 SOUND_REMOVAL_TRIBE1 = 159;
constexpr u32 REMOVAL_SITE = 99995996;
constexpr i32 MAX_REFUND_QUEUE = 30;

constexpr i32 SOUND_BOOST = 443;
constexpr i32 SOUND_CHARGE = 458;
constexpr i32 EFFECT_BOOST = 41;
// The highest speed multiplier a saved unit may carry.
constexpr float MAX_BOOST_MULTIPLIER = 1000.0f;

void Special_Sound(i32 sound, Unit* u) {
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(sound, u);
}

void Special_Effect_On(i32 code, Unit* u) {
    if (Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(GetSFXDefByCode(code), u);
}

bool Refunds_Kind(i32 id) {
    return id >= 1001 && id <= 1999;
}

// The full ki and ore of the kinds queued on the unit's producer.
void Add_Queued_Costs(Unit* u, i64* ki, i64* ore) {
    // A unit with no producer, or with one that is not a ProductionRecord, yields null here and
    // adds nothing to the refund.
    auto* record = dynamic_cast<ProductionRecord*>(static_cast<Producer*>(u->GetProducer()));
    if (!record) return;
    u16 queue[MAX_REFUND_QUEUE] = {};
    i32 count = 0;
    record->GetQueue(&count, queue, MAX_REFUND_QUEUE);
    // Keeps the loop inside the local array whatever count GetQueue reports.
    if (count > MAX_REFUND_QUEUE) count = MAX_REFUND_QUEUE;
    for (i32 i = 0; i < count; ++i) {
        if (!Refunds_Kind(queue[i])) continue;
        if (ObjectDef* d = Load_Definition(queue[i])) {
            *ki += d->GetKiCost();
            *ore += d->GetOreCost();
        }
    }
}

// A refund never overflows the purse's 32 bits.
i32 Saturated(i64 v) {
    // Only the upper bound is checked: 3000000000 becomes 2147483647.
    return v > INT32_MAX ? INT32_MAX : static_cast<i32>(v);
}

// The stat modifier a boost gives: the float truncated toward zero, kept
// to 16 bits, saturating where the float does not fit (and 0 for NaN).
i32 Boost_Modifier(float f) {
    // NaN is the one value that differs from itself. It is caught first because it would fail both
    // range tests below and reach the integer cast, which is undefined for it.
    if (!(f == f)) return 0;
    if (f >= 32767.0f) return 32767;
    if (f <= -32768.0f) return -32768;
    // Truncation goes toward zero on both sides: 12.7 gives 12 and -12.7 gives -12.
    return static_cast<i32>(std::trunc(f));
}

// Wraps a member function in a plain function, since the handler table stores ordinary function
// pointers that take the unit.
template <i32 (Unit::*Handler)()>
i32 Run_Special(Unit* u) {
    return (u->*Handler)();
}

struct SpecialHandler {
    i32 code;
    OrderHandler handler;
};

constexpr SpecialHandler SPECIAL_HANDLERS[] = {
    {ORDER_MAKE_DECOY, Run_Special<&Unit::CmdMakeDecoy>},
    {ORDER_SELF_DESTRUCT, Run_Special<&Unit::CmdSelfDestruct>},
    {ORDER_DONE, Run_Special<&Unit::CmdDone>},
    {ORDER_REMOVE, Run_Special<&Unit::Remove>},
    {ORDER_DONE_B, Run_Special<&Unit::CmdDone>},
    {ORDER_SUMMON, Run_Special<&Unit::CmdSummon>},
    {ORDER_CHARGE, Run_Special<&Unit::CmdCharge>},
    {ORDER_END_CHARGE, Run_Special<&Unit::CmdEndCharge>},
    {ORDER_STOP, Run_Special<&Unit::CmdStop>},
    {ORDER_PARTS_A, Run_Special<&Unit::CmdPartsA>},
    {ORDER_PARTS_B, Run_Special<&Unit::CmdPartsB>},
    {ORDER_RETURN_TO_MOTHERSHIP, [](Unit* u) { return u->CmdReturnToMothership(); }},
    {ORDER_TAKE_OFF, Run_Special<&Unit::CmdTakeOff>},
    {ORDER_LAND, Run_Special<&Unit::CmdLand>},
    {ORDER_BOOST, Run_Special<&Unit::CmdBoost>},
};

}  // namespace

i32 Unit::CmdMakeDecoy() {
    if (!newOrder && orderPhase == 1 && mp > DECOY_MIN_MP) {
        // Paid before the place is tried and not given back when Place fails. The test above is
        // strict, so exactly 40 mana makes no decoy.
        ChangeMP(-(ID() == KIND_1108 ? DECOY_COST_1108 : DECOY_COST), 1);
        // Keeps a held order from making a second decoy: End_Unless_Held leaves the phase at 2
        // during a hold, and the next call skips this block.
        orderPhase = 2;
        auto* decoy = new DecoyUnit(ID());
        decoy->SetTeamIndex(team);
        decoy->UpdateShareSight();
        if (!decoy->Place(Pack_XY(currentOrder.x, currentOrder.y), currentOrder.z)) {
            // The decoy is reference counted, so one that found no place is marked and released
            // instead of deleted.
            decoy->SetLifeState(1);
            decoy->Release(0, DECOY_LOST_SITE);
        } else {
            Special_Sound(SOUND_DECOY, decoy);
            decoy->Deselect();
        }
    }
    End_Unless_Held();
    return 1;
}

i32 Unit::CmdSelfDestruct() {
    orderPhase = 0;
    EndOrder();
    Deselect();
    // Passed as a K2Object pointer because ProcessSelfDestruct reads the argument back through
    // that base.
    Task* t = AddTask(&Unit::ProcessSelfDestruct, static_cast<K2Object*>(this), nullptr, 0);
    if (!t) return 1;
    // The weapon id travels with the task, since currentOrder may already hold another order when
    // the task runs.
    t->word0 = currentOrder.param1;
    // Keeps the unit alive until the task has run. It is taken only after AddTask succeeded, so a
    // failure leaves nothing to give back.
    AddRef(SELF_DESTRUCT_REF, SELF_DESTRUCT_SITE);
    return 1;
}

// An order from any machine may name any weapon: one without a definition
// leaves the unit as it is.
i32 Unit::ProcessSelfDestruct(Task* task) {
    Unit* u = Task_Arg_As<Unit, K2Object>(task);
    if (!u) return 0;
    // A unit that died in the meantime gets no attack, but the task's reference must still be
    // dropped.
    if (u->lifeState == 1) {
        u->Release(SELF_DESTRUCT_REF, SELF_DESTRUCT_DEAD_SITE);
        return 0;
    }
    const i32 weaponId = task->word0;
    if (weaponId >= 0 && Find_Definition(weaponId)) {
        Cmd c{};
        c.code = ORDER_WHERE_ATTACK;
        c.team = u->team;
        // Must be the unit's own index: Insert_Order sets param2 to 0 on a place attack that names
        // another unit, and the weapon slot would be lost.
        c.unit = u->InstanceIndex();
        c.param2 = u->FindWeaponSlotById(weaponId);
        c.x = u->x;
        c.y = u->y;
        c.z = u->z;
        u->SetCmd(&c);
    }
    u->Release(SELF_DESTRUCT_REF, SELF_DESTRUCT_DONE_SITE);
    return 0;
}

i32 Unit::CmdDone() {
    orderPhase = 0;
    EndOrder();
    if (markerShown && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
    return 1;
}

i32 Unit::Remove() {
    if (Build_Hooks.startImageAt) Build_Hooks.startImageAt(ID(), Pack_XY(x, y), z);
    if (Unit_Place_Hooks.createSFXAt)
        Unit_Place_Hooks.createSFXAt(GetSFXDefByCode(EFFECT_REMOVAL), Pack_XY(x, y), z);
    const i32 tribe = GetTribeById(ID());
    // Tribes 1 to 3 play sounds 159 to 161; other values stay silent.
    if (tribe >= 1 && tribe <= 3) Special_Sound(SOUND_REMOVAL_TRIBE1 + tribe - 1, this);

    i64 ki = 0;
    i64 ore = 0;
    const i64 maxHP = GetMaxHP();
    // The maxHP test keeps the divisor below from being 0, and a unit with no hit points left
    // refunds nothing for itself.
    if (definition && maxHP > 0 && hp > 0) {
        // Half the cost, scaled by remaining health. A kind costing 200 ki with 300 of 600 hit
        // points gives 200 * 300 / 1200 = 50; at full health it gives 100.
        ki = static_cast<i64>(static_cast<u32>(definition->GetKiCost()) * static_cast<u64>(hp) /
                              static_cast<u64>(maxHP * 2));
        ore = static_cast<i64>(static_cast<u32>(definition->GetOreCost()) * static_cast<u64>(hp) /
                               static_cast<u64>(maxHP * 2));
    }
    // Queued kinds are added at full cost, neither halved nor scaled by health.
    if (effects1 & REFUND_QUEUE) Add_Queued_Costs(this, &ki, &ore);
    if (Build_Hooks.addResources) Build_Hooks.addResources(team, Saturated(ki), Saturated(ore), 0);

    Destroy();
    Release(0, REMOVAL_SITE);
    orderPhase = 0;
    EndOrder();
    return 1;
}

// The summoned kind's footprint is read for the search: without its
// definition nothing is summoned.
i32 Unit::Summon() {
    const i32 items = Find_Definition(SUMMONED_KIND) ? GetItemCount(SUMMON_ITEM) : 0;
    i32 made = 0;
    for (i32 i = 0; i < items; ++i) {
        MapPos place{};
        // An item that finds no free place is skipped and not used up.
        if (!Map_FindPlaceNear(Pack_XY(x, y), z, SUMMONED_KIND, &place, 0)) continue;
        if (CreateUnit(-1, SUMMONED_KIND, place.xy, place.z, team)) ++made;
    }
    // Only units really made cost an item: with 3 items and 2 units created, 1 item remains.
    if (made) AddItemCount(SUMMON_ITEM, -made);
    return made;
}

i32 Unit::CmdSummon() {
    Summon();
    orderPhase = 0;
    EndOrder();
    return 1;
}

i32 Unit::CmdStop() {
    // Unlike End_Unless_Held, this leaves newOrder as it was when a hold blocks the stop.
    if (holdCount != 0) return 0;
    orderPhase = 0;
    EndOrder();
    SetAction(1);
    return 1;
}

// Only the classes with two parts run them; for any other unit the order
// (which any machine may send) does nothing.
i32 Unit::CmdPartsA() {
    if (HasParts()) LaunchParts(0);
    orderPhase = 0;
    EndOrder();
    return 1;
}

i32 Unit::CmdPartsB() {
    if (HasParts()) RecallParts(0);
    orderPhase = 0;
    EndOrder();
    return 1;
}

// The multiplier comes as the bits of a float from a command: one a loaded
// unit would refuse (not finite, below 0 or above 1000) costs nothing and
// changes nothing.
i32 Unit::CmdBoost() {
    ObjectDef* spell = Load_Definition(BOOST_SPELL);
    // Reinterprets the bits and does not convert the number: a param1 of 1065353216 (0x3F800000)
    // means 1.0.
    const float multiplier = std::bit_cast<float>(currentOrder.param1);
    const bool valid =
        std::isfinite(multiplier) && multiplier >= 0.0f && multiplier <= MAX_BOOST_MULTIPLIER;
    if (spell && valid && mp >= spell->GetManaCost()) {
        ChangeMP(-spell->GetManaCost(), 1);
        Special_Sound(SOUND_BOOST, this);
        SetEffect(static_cast<i32>(BOOSTED), 0);
        Special_Effect_On(EFFECT_BOOST, this);
        // Assigned, not multiplied in, so a second boost replaces the first instead of stacking.
        speedMultiplier = multiplier;
        // param2 also carries float bits, but a bad value does not refuse the boost:
        // Boost_Modifier turns NaN into 0 and clamps the rest, so the cast to 16 bits loses
        // nothing.
        statModifier = static_cast<i16>(Boost_Modifier(std::bit_cast<float>(currentOrder.param2)));
    }
    orderPhase = 0;
    EndOrder();
    return 1;
}

// Returns 1 when the code belongs here, even if the unit could do nothing with it, such as a parts
// order for a unit without parts. 0 means the code is not handled here.
i32 Run_Special_Immediate(Unit* unit, i32 code) {
    switch (code) {
        case ORDER_SUMMON:
            unit->Summon();
            return 1;
        case ORDER_CHARGE:
            Special_Sound(SOUND_CHARGE, unit);
            unit->StartCharge();
            return 1;
        case ORDER_END_CHARGE:
            unit->ClearEffect(static_cast<i32>(CHARGE_BIT), 0);
            return 1;
        case ORDER_PARTS_A:
            if (unit->HasParts()) unit->LaunchParts(0);
            return 1;
        case ORDER_PARTS_B:
            if (unit->HasParts()) unit->RecallParts(0);
            return 1;
        case ORDER_SWAP_WEAPON:
            if (auto* set = static_cast<WeaponSet*>(unit->GetAttacker())) set->SwapPickup();
            // The panel event follows whether or not a swap took place, provided the unit's marker
            // is shown.
            if (unit->IsMarkerShown() && Unit_Hooks.panelEvent)
                Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
            return 1;
        default:
            return 0;
    }
}

// Stops at the first failure and leaves the rows already entered in place. Calling it again takes
// no further handler rows, because Set_Order_Handler overwrites a code it already knows.
i32 Register_Special_Orders() {
    for (const SpecialHandler& e : SPECIAL_HANDLERS)
        if (!Set_Order_Handler(e.code, e.handler)) return 0;
    return Register_Job(JOB_SELF_DESTRUCT, &Unit::ProcessSelfDestruct) &&
                   Register_Job(JOB_CHARGE, &Unit::ChargeTask) && Register_Decoy_Units()
               ? 1
               : 0;
}
