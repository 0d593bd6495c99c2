// Attacking a unit (orders 2000, 2008, 7000, 8000), and the attack handlers'
// places in the dispatch table.
#include "units/orders/attack_orders.h"

#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "engine/base/game_services.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr i32 KIND_RAMMER = 1105;  // attacks by moving onto its target
constexpr i32 KIND_1135 = 1135;
constexpr i32 KIND_1137 = 1137;
constexpr i32 KIND_1142 = 1142;
constexpr i32 KIND_TWO_PART = 1104;
constexpr i32 WEAPON_1135 = 2309;
constexpr i32 WEAPON_TWO_PART = 2304;
constexpr i32 MESSAGE_PARTS_NOT_READY = 28088;
constexpr u32 TARGET_TRACE = 74280014;

// The dispatch table holds plain functions, so each wrapper passes the call on to the unit's own
// method.
i32 Attack(Unit* u) {
    return u->CmdAttack();
}
i32 Where_Attack(Unit* u) {
    return u->CmdWhereAttack();
}
i32 Where_Attack2(Unit* u) {
    return u->CmdWhereAttack2();
}

struct HandlerEntry {
    i32 code;
    OrderHandler handler;
};

// Four order codes share one handler, so CmdAttack cannot tell from its entry here which of them
// started it.
constexpr HandlerEntry HANDLERS[] = {
    {ORDER_ATTACK, Attack},   {ORDER_ATTACK_B, Attack},         {ORDER_ATTACK_C, Attack},
    {ORDER_ATTACK_D, Attack}, {ORDER_FIRE_HERE, Where_Attack2}, {ORDER_WHERE_ATTACK, Where_Attack},
};

// The mana a weapon's definition asks, 0 without a weapon or definition.
i32 Mana_Cost(K2Object* weapon) {
    ObjectDef* d = weapon ? weapon->GetDefinition() : nullptr;
    return d ? d->GetManaCost() : 0;
}

// Both callers use the result without a null check of their own, so a missing target has to stop
// at this report. The code passed in tells which caller it was.
K2Object* Attack_Target(Unit* u, i32 index, i32 code) {
    K2Object* target = Index2Ptr(index);
    if (!target)
        Report_System_Error(code, "owner(%d) slave(%d) TARGET NULL in Unit::CmdAttack()\n",
                            u->InstanceIndex(), index);
    return target;
}
}  // namespace

// Stops at the first code that is refused; the entries put before it stay in place.
i32 Register_Attack_Orders() {
    for (const HandlerEntry& e : HANDLERS)
        if (!Set_Order_Handler(e.code, e.handler)) return 0;
    return 1;
}

// Runs many times for one order. A waiting new order winds it up, phase 1 checks the target and
// selects the weapon, and later calls react to the weapon's mode.
i32 Unit::CmdAttack() {
    const i32 kind = ID();
    if (newOrder) {
        // While the order is held nothing is released and newOrder stays set, so a later call
        // comes back here and does the cleanup.
        if (holdCount != 0) return 0;
        // Copied before EndOrder, so that the spending below does not depend on what currentOrder
        // holds by then.
        const i32 slot = currentOrder.param2;
        orderPhase = 0;
        target1.Release();
        target2.Release();
        EndOrder();
        if (kind != KIND_RAMMER) Spend_Item_Weapon(slot);
        return 1;
    }
    // Without an attacker the mode counts as stopped, which leads to the paths that end the order.
    const i32 mode = attacker ? attacker->GetCurrentWeaponMode() : WEAPON_MODE_STOPPED;
    if (kind == KIND_RAMMER) {
        if (orderPhase == 1) {
            K2Object* target = Attack_Target(this, currentOrder.param1, 120002);
            if (!attacker || !Select_Weapon(this, currentOrder.param2)) {
                End_Order_Now();
                return 1;
            }
            orderPhase = 2;
            i16 p[3];
            target->GetPosition(p);
            // The rammer aims at the place where its target stands now: target1 gets a position,
            // not the unit, so the goal does not follow a target that moves away.
            target1.SetPosition(Pack_XY(p[0], p[1]), p[2]);
            i32 result = 1;
            if (!mover || !mover->MoveTo(p, 1, MOVE_MODE)) result = End_Unless_Held();
            if (mover) mover->SetEscortMode(1);
            return result;
        }
        // The ram goes on only while the weapon is active and the unit moves. With mode 3 but the
        // mover at 0, a held order just sets newOrder and is wound up by a later call; one not
        // held is given up at once.
        if (mode != WEAPON_MODE_STOPPED && Mover_State() != 0) return 1;
        if (holdCount != 0) {
            if (mode != WEAPON_MODE_STOPPED) newOrder = 1;
            return 1;
        }
        Give_Up_Attack();
        return 1;
    }
    if (orderPhase == 1) {
        K2Object* target = Attack_Target(this, currentOrder.param1, 20002);
        if (target->GetLifeState() == 1) {
            End_Order_Now();
            return 1;
        }
        // The chosen slot is written back into the order, because the stopped case reads param2
        // again to spend the same weapon.
        if (kind == KIND_1135) currentOrder.param2 = FindWeaponSlotById(WEAPON_1135);
        if (kind == KIND_1137 || kind == KIND_1142) currentOrder.param2 = 0;
        const i32 slot = currentOrder.param2;
        if (kind == KIND_TWO_PART && attacker && Weapon_In_Slot(slot) &&
            attacker->GetWeaponId(slot) == WEAPON_TWO_PART && CountPartsReady() != 2) {
            if (Unit_Hooks.showMessageToPlayer)
                Unit_Hooks.showMessageToPlayer(currentOrder.team, MESSAGE_PARTS_NOT_READY);
            End_Order_Now();
            return 1;
        }
        K2Object* weapon = Weapon_In_Slot(slot);
        // Only a check, nothing is deducted here: with a cost of 50, 49 mp ends the order and 50
        // lets it go on.
        if (weapon && weapon->GetDefinition() && mp < Mana_Cost(weapon)) {
            End_Order_Now();
            return 1;
        }
        // target1 takes the target only after the weapon is selected, so the refusals above have
        // no target to give back.
        if (attacker && Select_Weapon(this, slot)) {
            orderPhase = 2;
            target1.SetUnit(target, TARGET_TRACE);
        } else {
            End_Order_Now();
        }
        return 1;
    }
    const bool moving = Mover_State() != 0;
    switch (mode) {
        case WEAPON_MODE_STOPPED:
            // A flyer stepping aside finishes its step first.
            if (moving && mover->GetSideStepping() && queuedCount == 0) return 1;
            // Set before the hold check, so that a held order is finished by the newOrder branch
            // on a later call.
            newOrder = 1;
            if (holdCount != 0) return 1;
            // Must come before End_Order_Now, as the slot is read from the order itself.
            Spend_Item_Weapon(currentOrder.param2);
            target1.Release();
            target2.Release();
            End_Order_Now();
            return 1;
        case WEAPON_MODE_OUT_OF_RANGE:
            // A unit that cannot move, or cannot start moving, gives up a
            // target out of range.
            if (!mover || (!moving && !Approach_Target())) Give_Up_Attack();
            return 1;
        // The order stays open in every other mode; steering acts only on modes 3 and 6.
        default:
            Steer_In_Range(mode);
            return 1;
    }
}
