// Attacking a unit with a chosen weapon slot (2001) and firing the fixed
// weapon 2080 at a place (3007).
#include "core/instance/instance_table.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"

namespace {
constexpr i32 WEAPON_STOPPED = 0;
// This mode is both compared with the attacker's current mode and handed to the setWeaponMode
// hook.
constexpr i32 WEAPON_FIRING = 3;
constexpr i32 WEAPON_OUT_OF_RANGE = 4;
constexpr i32 FIXED_WEAPON = 2080;
}  // namespace

// Gives 1 only when the unit has an attacker, the hook is installed and the hook accepts the slot;
// the order of the tests keeps a null hook from being called.
i32 Select_Weapon(Unit* u, i32 slot) {
    return u->GetAttacker() && Move_Order_Hooks.selectWeapon &&
           Move_Order_Hooks.selectWeapon(u, slot);
}

// Phase 1 takes the target and weapon slot from the order; later runs steer by the weapon's mode,
// closing in when out of range and ending when it stops.
i32 Unit::CmdAttackWithWeapon() {
    if (newOrder) {
        if (holdCount != 0) return 0;
        target1.Release();
        End_Order_Now();
        if (mover) mover->SetTargetNoBlock(0);
        return 1;
    }
    if (orderPhase == 1) {
        K2Object* target = Index2Ptr(currentOrder.param1);
        if (!target) {
            Report_System_Error(20002, "owner(%d) slave(%d) TARGET NULL in Unit::CmdAttack()\n",
                                InstanceIndex(), currentOrder.param1);
        }
        // A unit that cannot move (a structure a player sent against a unit)
        // gives the order up.
        if (!mover || target->GetLifeState() == 1) {
            End_Order_Now();
            return 1;
        }
        if (Select_Weapon(this, currentOrder.param2)) {
            orderPhase = 2;
            target1.SetUnit(target, 74280008);
        } else {
            End_Order_Now();
        }
        mover->SetTargetNoBlock(1);
        return 1;
    }
    // A unit without an attacker reads as stopped, so its order ends by the same path.
    const i32 mode = attacker ? attacker->GetCurrentWeaponMode() : WEAPON_STOPPED;
    if (mode == WEAPON_STOPPED) {
        target1.Release();
        if (mover) mover->SetTargetNoBlock(0);
        End_Unless_Held();
    } else if (mode == WEAPON_OUT_OF_RANGE && mover && Mover_State() == 0) {
        // A unit that cannot move now (its speed held at 0) cannot close in:
        // the chase ends like a stopped weapon.
        if (!mover->MoveToObject(target1.unit, 0, MOVE_MODE)) {
            target1.Release();
            mover->SetTargetNoBlock(0);
            End_Unless_Held();
        }
    } else if (mode == WEAPON_FIRING && mover && Mover_State() != 0) {
        // Only a mover still busy when the weapon fires is changed; one already at state 0 is left
        // alone.
        mover->SetState(4);
    }
    return 1;
}

i32 Unit::CmdFireAt() {
    if (newOrder) {
        if (holdCount != 0) return 0;
        target1.Release();
        End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        const i16 point[3] = {currentOrder.x, currentOrder.y, currentOrder.z};
        if (!mover || !mover->MoveTo(point, 0, MOVE_MODE)) {
            End_Unless_Held();
            return 1;
        }
        if (attacker) attacker->SelectById(FIXED_WEAPON);
        // Later runs end the order as soon as they read a stopped weapon, so the firing mode is
        // set before phase 2 begins.
        if (Move_Order_Hooks.setWeaponMode) Move_Order_Hooks.setWeaponMode(this, WEAPON_FIRING);
        orderPhase = 2;
        return 1;
    }
    // This also guards the attacker call below: a null attacker counts as stopped and returns
    // here.
    if ((attacker ? attacker->GetCurrentWeaponMode() : WEAPON_STOPPED) == WEAPON_STOPPED) {
        target1.Release();
        End_Unless_Held();
        return 1;
    }
    if (Mover_State() != 0) return 1;
    attacker->SelectById(FIXED_WEAPON);
    // SelectById takes the weapon's id but Select_Weapon takes a slot, hence the lookup. With the
    // mover at rest this repeats on each run until the weapon stops, so target1 is released before
    // it is set again.
    if (Select_Weapon(this, FindWeaponSlotById(FIXED_WEAPON))) {
        target1.Release();
        target1.SetPosition(Pack_XY(currentOrder.x, currentOrder.y), currentOrder.z);
    } else {
        End_Unless_Held();
    }
    return 1;
}
