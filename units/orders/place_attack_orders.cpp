// Attacking a place on the ground (12000) and the unit's own position (5013).
// Kind 1122 lives for one place attack: it goes whenever that order ends.
#include "core/defs/object_def.h"
#include "units/orders/attack_orders.h"
#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"

namespace {
// Runs attacks aimed at a point as a small state machine over orderPhase. Phase 1 checks mana,
// selects the weapon slot and stores the point in target1; phase 2 reacts to the attacker's weapon
// mode, moving closer, waiting or ending. A set newOrder makes either handler give way, unless
// holdCount keeps the order running. CmdWhereAttack reads its slot from param2 and its point from
// the order, while CmdWhereAttack2 reads the slot from param1 and uses the unit's own position.
constexpr i32 KIND_RAMMER = 1105;
constexpr u32 TRACE_REPLACED = 99995995;
constexpr u32 TRACE_DONE = 99995994;

// A missing weapon or definition does not count as lacking mana; Select_Weapon, called next,
// decides that case. Mana equal to the cost is enough.
bool Lacks_Mana(K2Object* weapon, i32 mp) {
    ObjectDef* d = weapon ? weapon->GetDefinition() : nullptr;
    return d && mp < d->GetManaCost();
}
}  // namespace

i32 Unit::CmdWhereAttack() {
    const i32 slot = currentOrder.param2;
    const i16 point[3] = {currentOrder.x, currentOrder.y, currentOrder.z};
    if (newOrder) {
        // newOrder stays set, so a later call ends the order once the hold is gone.
        if (holdCount != 0) return 0;
        orderPhase = 0;
        target1.Release();
        EndOrder();
        // Spent before the unit may go with End_Place_Attack.
        if (ID() != KIND_RAMMER) Spend_Item_Weapon(slot);
        End_Place_Attack(TRACE_REPLACED);
        return 1;
    }
    // Without an attacker the mode reads as stopped, so phase 2 moves toward ending instead of
    // waiting for a weapon.
    const i32 mode = attacker ? attacker->GetCurrentWeaponMode() : WEAPON_MODE_STOPPED;
    if (ID() == KIND_RAMMER) {
        if (orderPhase == 1) {
            if (!attacker || !Select_Weapon(this, slot)) {
                End_Order_Now();
                return 1;
            }
            orderPhase = 2;
            target1.SetPosition(Pack_XY(point[0], point[1]), point[2]);
            i32 result = 1;
            // When the move cannot start during a hold, End_Unless_Held returns 0 and leaves
            // newOrder set, so a later call ends the order.
            if (!mover || !mover->MoveTo(point, 0, MOVE_MODE)) result = End_Unless_Held();
            if (mover) mover->SetEscortMode(1);
            return result;
        }
        if (mode == WEAPON_MODE_STOPPED) {
            if (holdCount == 0) Give_Up_Attack();
        } else if (Mover_State() == 0) {
            Give_Up_Attack();
        }
        return 1;
    }
    if (orderPhase == 1) {
        if (!Lacks_Mana(Weapon_In_Slot(slot), mp) && Select_Weapon(this, slot)) {
            orderPhase = 2;
            target1.SetPosition(Pack_XY(point[0], point[1]), point[2]);
        } else {
            End_Order_Now();
            // Comes last because a unit of kind 1122 may go here.
            End_Place_Attack(TRACE_DONE);
        }
        return 1;
    }
    const bool moving = Mover_State() != 0;
    switch (mode) {
        case WEAPON_MODE_STOPPED:
            // Raised before the hold test: if the unit is held now, the branch at the top finishes
            // the order on a later call.
            newOrder = 1;
            if (holdCount != 0) return 1;
            Spend_Item_Weapon(slot);
            target1.Release();
            End_Order_Now();
            End_Place_Attack(TRACE_DONE);
            return 1;
        case WEAPON_MODE_OUT_OF_RANGE:
            if (moving) return 1;
            // A unit that cannot move, or cannot start moving, gives the
            // place up.
            if ((!mover || !Approach_Place()) && Give_Up_Attack()) End_Place_Attack(TRACE_DONE);
            return 1;
        default:
            Steer_In_Range(mode);
            return 1;
    }
}

i32 Unit::CmdWhereAttack2() {
    const i32 slot = currentOrder.param1;
    if (newOrder) {
        if (holdCount != 0) return 0;
        orderPhase = 0;
        target1.Release();
        EndOrder();
        Spend_Item_Weapon(slot);
        return 1;
    }
    if (orderPhase == 1) {
        if (!Lacks_Mana(Weapon_In_Slot(slot), mp) && Select_Weapon(this, slot)) {
            orderPhase = 2;
            // Read once, at the start: the aim point stays where the unit stood then, even if it
            // moves afterwards.
            i16 p[3];
            GetPosition(p);
            target1.SetPosition(Pack_XY(p[0], p[1]), p[2]);
        } else {
            End_Order_Now();
        }
        return 1;
    }
    const i32 mode = attacker ? attacker->GetCurrentWeaponMode() : WEAPON_MODE_STOPPED;
    const bool moving = Mover_State() != 0;
    if (mode == WEAPON_MODE_STOPPED) {
        newOrder = 1;
        if (holdCount != 0) return 1;
        target1.Release();
        End_Order_Now();
        Spend_Item_Weapon(slot);
    } else if (mode == WEAPON_MODE_OUT_OF_RANGE && !moving) {
        if (!mover || !Approach_Place()) Give_Up_Attack();
    } else if (mode == WEAPON_MODE_FIRING && moving) {
        // The mover exists here, since Mover_State gives 0 without one and moving would be false.
        mover->SetState(MOVE_STATE_STOP);
    }
    return 1;
}
