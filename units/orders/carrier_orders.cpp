// Mounting a carrier (4011), collecting a unit into the cargo hold (4012)
// and picking up a weapon that lies on the map (4014).
#include "core/instance/instance_table.h"
#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/weapon/weapon.h"

namespace {
constexpr i32 MAX_PASSENGERS = 12;
constexpr i32 PICKUP_RANGE = 30;
constexpr i32 WEAPON_APPROACH_RANGE = 30;
constexpr i32 WEAPON_REACH = 50;
constexpr u32 REF_WEAPON_TARGET = 74280010;

// Only a weapon lying on the map can be taken: the order's object comes
// from a command and may name anything, or a weapon someone carries.
K2Object* Lying_Weapon(i32 index) {
    K2Object* o = Index2Ptr(index);
    return o && o->IsWeapon() && o->GetLifeState() == 0 && o->IsInserted() ? o : nullptr;
}

bool Within_Reach(K2Object* unit, K2Object* weapon) {
    i16 a[3];
    i16 b[3];
    unit->GetPosition(a);
    weapon->GetPosition(b);
    const i64 dx = a[0] - b[0];
    const i64 dy = a[1] - b[1];
    return dx * dx + dy * dy < i64{WEAPON_REACH} * WEAPON_REACH;
}

bool Checks_Height(i32 kind) {
    return kind == 1137 || kind == 1142;
}

// The rider stands on the ride point (x and y; z too on the kinds that check it).
bool On_Ride_Point(K2Object* rider, K2Object* carrier) {
    i16 point[3];
    i16 at[3];
    carrier->GetRidePoint(point);
    rider->GetPosition(at);
    if (at[0] != point[0] || at[1] != point[1]) return false;
    return !Checks_Height(carrier->ID()) || at[2] == point[2];
}
}  // namespace

i32 Unit::CmdMount() {
    if (newOrder) return End_Unless_Held();
    K2Object* carrier = Index2Ptr(currentOrder.param1);
    if (orderPhase == 1) {
        if (!carrier || carrier->GetLifeState() == 1 || !mover ||
            !mover->MoveToObject(carrier, 0, MOVE_MODE)) {
            End_Unless_Held();
            return 1;
        }
        mover->SetTargetNoBlock(1);
        mover->SetUseRidePoint(1);
        orderPhase = 2;
        return 1;
    }
    if (Mover_State() != 0) return 1;
    if (carrier && carrier->GetMark() == 0 && carrier->GetLifeState() != 1 &&
        On_Ride_Point(this, carrier)) {
        // A carrier this unit already rides goes over to its team.
        K2Object* old = carrierIndex >= 0 ? Index2Ptr(carrierIndex) : nullptr;
        if (auto* vehicle = old && Checks_Height(old->ID()) ? dynamic_cast<Unit*>(old) : nullptr)
            vehicle->SetOwnerTeam(team);
        if (Move_Order_Hooks.startLink) Move_Order_Hooks.startLink(this, carrier);
        End_Unless_Held();
        return 1;
    }
    if (mover) {
        mover->SetTargetNoBlock(0);
        mover->SetUseRidePoint(0);
    }
    End_Unless_Held();
    return 1;
}

i32 Unit::CmdPickUpUnit() {
    if (newOrder) {
        target1.Release();
        return End_Unless_Held();
    }
    if (IsCarrier()) {
        End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        K2Object* target = Index2Ptr(currentOrder.param1);
        const MoveOrderHooks& h = Move_Order_Hooks;
        const bool roomAboard = cargo && h.cargoCount && h.cargoCount(this) < MAX_PASSENGERS;
        if (!target || target->GetLifeState() == 1 || !roomAboard || !h.startPickup ||
            !h.startPickup(this) || !mover ||
            !mover->MoveToObject(target, PICKUP_RANGE, MOVE_MODE)) {
            End_Unless_Held();
            return 1;
        }
        mover->SetHoldAtEnd();
        orderPhase = 2;
        target1.SetUnit(target, 74280009);
        return 1;
    }
    if (Mover_State() != 0 && Move_Order_Hooks.isPickingUp && Move_Order_Hooks.isPickingUp(this))
        return 1;
    if (Unit_Hooks.updateMotionState) Unit_Hooks.updateMotionState(this);
    End_Unless_Held();
    if (markerShown && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
    return 1;
}

// Walk to the weapon, and take it when the walk ends close enough.
i32 Unit::CmdPickUp() {
    if (newOrder) {
        target1.Release();
        return End_Unless_Held();
    }
    if (orderPhase == 1) {
        K2Object* weapon = Lying_Weapon(currentOrder.param1);
        if (!weapon || !attacker || !mover ||
            !mover->MoveToObject(weapon, WEAPON_APPROACH_RANGE, MOVE_MODE)) {
            End_Unless_Held();
            return 1;
        }
        target1.SetUnit(weapon, REF_WEAPON_TARGET);
        orderPhase = 2;
        return 1;
    }
    if (Mover_State() != 0) return 1;
    // Taken meanwhile by another unit, the weapon is no longer there to take.
    auto* weapon = dynamic_cast<Weapon*>(target1.unit);
    if (weapon && weapon->GetLifeState() == 0 && Within_Reach(this, weapon)) PickupWeapon(weapon);
    SetAction(1);
    target1.Release();
    End_Unless_Held();
    if (markerShown && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
    return 1;
}
