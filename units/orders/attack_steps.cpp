// The steps the attack orders share: the weapon of a slot, spending an item
// weapon, giving an attack up, and approaching a target out of range.
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/orders/attack_orders.h"
#include "units/unit/attack_hooks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"

namespace {
constexpr i32 WEAPON_SLOTS = 8;
constexpr i32 PLACE_RANGE = 80;
constexpr i32 FLYER_LIFT = 120;  // a flyer approaches a ground point this high
constexpr i32 KIND_1122 = 1122;
}  // namespace

K2Object* Unit::Weapon_In_Slot(i32 slot) {
    if (!attacker || slot < 0 || slot >= WEAPON_SLOTS) return nullptr;
    return attacker->GetWeapon(slot);
}

// An item weapon whose uses are spent leaves the set, and its item the hero's
// slots.
void Unit::Spend_Item_Weapon(i32 slot) {
    K2Object* weapon = Weapon_In_Slot(slot);
    if (!weapon || Weapon_Has_Uses(weapon)) return;
    const i32 id = attacker->GetWeaponId(slot);
    AddItemCount(id, -GetItemCount(id));
    attacker->RemoveWeaponById(id);
    SetHeroCounter(0);
    if (Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(this) && Unit_Hooks.panelEvent)
        Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
}

i32 Unit::Give_Up_Attack() {
    newOrder = 1;
    if (holdCount != 0) return 0;
    target1.Release();
    target2.Release();
    End_Order_Now();
    return 1;
}

// The unit goes with the reference its creator gave it; nothing of it may be
// touched after this.
void Unit::End_Place_Attack(u32 trace) {
    if (ID() != KIND_1122) return;
    Destroy();
    Release(0, trace);
}

i32 Unit::Approach_Target() {
    const i16* where = target1.GetPosition();
    if (!where) Report_System_Error(324244, "********Invalid WHERE******** in CmdAttack()\n");
    if (target1.unit) return mover->MoveToObject(target1.unit, 1, MOVE_MODE);
    i16 point[3] = {where[0], where[1], where[2]};
    if (CurrentMap) {
        i32 height = where[2];
        const u32 xy = CurrentMap->GroundPoint(Pack_XY(where[0], where[1]), &height);
        if (xy != 0xFFFFFFFFu) {
            point[0] = Packed_X(xy);
            point[1] = Packed_Y(xy);
            point[2] = static_cast<i16>(height);
        }
    }
    if (GetLayer() == 1) point[2] = static_cast<i16>(point[2] + FLYER_LIFT);
    return mover->MoveTo(point, 1, MOVE_MODE);
}

i32 Unit::Approach_Place() {
    const i16* where = target1.GetPosition();
    if (!where) Report_System_Error(323244, "********Invalid WHERE******** in CmdWhereAttack()\n");
    const i16 point[3] = {where[0], where[1], where[2]};
    return mover->MoveTo(point, PLACE_RANGE, MOVE_MODE);
}

// In range while still moving: a ground unit looks for a free spot near its
// target, a flyer ends its flight at its next step.
void Unit::Steer_In_Range(i32 mode) {
    if (Mover_State() == 0) return;
    if (mode == WEAPON_MODE_IN_RANGE_MOVING)
        mover->TestAndSetGroupMode();
    else if (mode == WEAPON_MODE_FIRING && !IsGroundUnit())
        mover->SetState(MOVE_STATE_STOP);
}
