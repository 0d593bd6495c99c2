// A tower's attack and stand: it never moves, so an attack lasts while its
// weapon runs, and standing leaves the target it holds alone.
#include "core/instance/instance_table.h"
#include "units/orders/attack_orders.h"
#include "units/orders/move_orders.h"
#include "units/unit/structure_turret.h"
#include "units/weapon/attacker.h"

namespace {
constexpr u32 TURRET_ATTACK_TRACE = 74280019;

void Turret_Stand_Flag(Unit* u, i32 v) {
    if (u->GetLinkObject() && Move_Order_Hooks.setStandFlag) Move_Order_Hooks.setStandFlag(u, v);
}
}  // namespace

i32 StructureTurret::CmdAttack() {
    if (newOrder) {
        if (holdCount != 0) return 0;
        target1.Release();
        target2.Release();
        End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        // The order's reference keeps its target in the table; only a saved
        // game can name one that is gone, and that attack just ends.
        K2Object* target = Saved_Instance(currentOrder.param1);
        if (target && target->GetLifeState() != 1 && attacker &&
            Select_Weapon(this, currentOrder.param2)) {
            orderPhase = 2;
            target1.SetUnit(target, TURRET_ATTACK_TRACE);
        } else {
            End_Order_Now();
        }
        return 1;
    }
    if (attacker && attacker->GetCurrentWeaponMode() != WEAPON_MODE_STOPPED) return 1;
    newOrder = 1;
    if (holdCount != 0) return 1;
    target1.Release();
    target2.Release();
    End_Order_Now();
    return 1;
}

i32 StructureTurret::CmdStand(i32) {
    if (newOrder) {
        if (holdCount != 0) return 1;
        Turret_Stand_Flag(this, 0);
        End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        orderPhase = 2;
        Turret_Stand_Flag(this, 1);
    }
    return 1;
}
