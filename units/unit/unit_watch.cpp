// The enemy watch: a map event region over the cells around the unit tells
// it of units coming near, and each start picks a target at once.
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "units/orders/order_codes.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hooks.h"
#include "world/events/map_events.h"

namespace {
constexpr i32 ORDER_BOARD = 4006;
constexpr i32 KIND_SPECIAL_CHOOSER = 1051;
constexpr i32 WEAPON_RANGE_VALUE = 8;
constexpr i32 WATCH_CELL = 64;

bool Carrier_Moving(K2Object* carrier) {
    Cmd order{};
    carrier->GetOrder(&order);
    return Is_Kind_Of(order.code, {ORDER_MOVE, ORDER_BOARD, ORDER_FOLLOW});
}

bool Is_Computer(i32 team) {
    return Unit_Hooks.isComputerTeam && Unit_Hooks.isComputerTeam(team) == 1;
}

i32 Weapon_Range(K2Object* weapon) {
    ObjectDef* d = weapon ? weapon->GetDefinition() : nullptr;
    return d ? d->GetValueByKind(WEAPON_RANGE_VALUE) : 0;
}
}  // namespace

i32 Unit::StartWatch() {
    const bool turret = IsTurretKind() != 0;
    if (IsStructure() && !turret) return 1;
    // A rider does not watch while its carrier is under way: the region is dropped and 0 tells the
    // caller that no watch runs.
    if (ridingFlag && carrierIndex != -1) {
        K2Object* carrier = Index2Ptr(carrierIndex);
        if (carrier && Carrier_Moving(carrier)) {
            StopWatch();
            return 0;
        }
    }
    // A fight that passes these tests goes on undisturbed, with no new target picked and no region
    // registered.
    if (currentOrder.code == ORDER_ATTACK_B) {
        K2Object* fighting = Index2Ptr(currentOrder.param1);
        if (fighting && fighting->GetLifeState() != 1 && fighting->CanAttack(ORDER_ATTACK, this, 0))
            return 1;
    }
    const i32 r = GetWatchRadius();
    Pick_Watch_Target(turret, r);
    // A target is picked on each call that gets this far, but the region is registered just once
    // and stays over the same cells until StopWatch.
    if (!watchFlag) {
        // Pixels become cells here: x 640 with radius 128 covers columns 8 to 12.
        const u32 from = Pack_XY((x - r) / WATCH_CELL, (y - r) / WATCH_CELL);
        const u32 to = Pack_XY((x + r) / WATCH_CELL, (y + r) / WATCH_CELL);
        watchRegion = static_cast<i16>(Map_RegisterUnitEvent(this, from, to, team));
        watchFlag = 1;
    }
    return 1;
}

// A found target becomes an attack at the front of the queue; the order
// that was running goes back before it to resume later.
void Unit::Pick_Watch_Target(bool turret, i32 r) {
    const UnitDeathHooks& h = Unit_Death_Hooks;
    K2Object* target = nullptr;
    if (turret) {
        K2Object* weapon = GetCurrentWeapon();
        if (weapon && h.findTargetInRange)
            target = h.findTargetInRange(this, r, Weapon_Range(weapon));
    } else if (h.findTargetFor) {
        target = h.findTargetFor(this, r);
    }
    // A target the current order already names is dropped, so repeated starts do not queue the
    // same attack again.
    if (target &&
        (!CanAttack(ORDER_ATTACK, target, 0) || target->InstanceIndex() == currentOrder.param1))
        target = nullptr;
    // Starting from a copy keeps the fields that are not overwritten below.
    Cmd order = currentOrder;
    if (!target) {
        if (ID() == KIND_SPECIAL_CHOOSER && Is_Computer(team) && h.chooseSpecialOrder &&
            h.chooseSpecialOrder(this, &order))
            PushCmd(&order);
        return;
    }
    order.code = ORDER_ATTACK_B;
    order.team = team;
    order.unit = InstanceIndex();
    order.param1 = target->InstanceIndex();
    order.param3 = 0;
    // The running order is pushed first so that the attack pushed next lands in front of it. An
    // ORDER_ATTACK_B, or an order still in phase 0, is not put back.
    if (orderPhase != 0 && currentOrder.code != ORDER_ATTACK_B) PushCmd(&currentOrder);
    // For a computer team ChooseWeaponOrder sees the order first and must answer nonzero for it to
    // be queued; other teams skip that step.
    if (!Is_Computer(team) || ChooseWeaponOrder(&order)) PushCmd(&order);
}

// Calling this without a watch does nothing and still answers 1. Clearing the flag lets the next
// StartWatch register a region at the unit's new place.
i32 Unit::StopWatch() {
    if (watchFlag) {
        Map_UnregisterEvent(watchRegion);
        watchRegion = -1;
        watchFlag = 0;
    }
    return 1;
}
