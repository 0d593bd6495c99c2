// The order a right-click on another object or on the ground means for the
// unit, and the one order a kind may not take.
#include "core/defs/object_def.h"
#include "units/orders/order_codes.h"
#include "units/unit/attack_hooks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "world/world_hooks.h"

namespace {
constexpr u32 PROPERTY_PICKS_UP_WEAPONS = 0x100000;
constexpr u32 EFFECT1_CONFUSED = 0x1;
constexpr u32 EFFECT1_CHARMED = 0x8;
constexpr u32 EFFECT1_STUNNED = 0x20;
constexpr i32 CLASS_MOUNTS = 32;

bool Is_Transport(i32 kind) {
    return kind == 1101 || kind == 1102 || kind == 1110;
}
bool Is_Mounted_Kind(i32 kind) {
    return kind == 1137 || kind == 1142;
}
bool Is_Village(i32 kind) {
    return kind == 1567 || kind == 1711 || kind == 1806;
}
bool In_Air(K2Object* o) {
    return o->GetLayer() != 0;
}
}  // namespace

// The first rule that fits wins, so the order of the tests is part of the result; 0 means that the
// click gives no order.
i32 Unit::GetDefaultOrder(K2Object* t, i32) {
    if (!t || t == this) return 0;
    if (IsStructure() && !IsTurretKind()) return 0;
    const i32 kind = ID();
    const i32 targetKind = t->ID();
    if ((propertyFlags & PROPERTY_PICKS_UP_WEAPONS) && t->IsWeapon()) return ORDER_PICK_UP_WEAPON;
    if (kind == 1076 && t->TestEffect(0, EFFECT2_POSSESSING) && t->GetTeamFlag() == team)
        return ORDER_CAPTURE;
    const i32 ownClass = definition ? definition->GetFlags() : 0;
    // The class must equal CLASS_MOUNTS exactly, so one further class bit rules it out. The second
    // case has no class test: any unit that gets this far may mount kinds 1115 and 1112 of its own
    // team.
    if ((ownClass == CLASS_MOUNTS && Is_Mounted_Kind(targetKind) && !t->IsCarrier()) ||
        ((targetKind == 1115 || targetKind == 1112) && t->GetTeam() == team))
        return ORDER_MOUNT;
    if ((effects2 & EFFECT2_AIRBORNE) && !In_Air(t)) return 0;
    if (currentOrder.code == ORDER_LAND && orderPhase != 0) return 0;
    K2Object* weapon = GetCurrentWeapon();
    const bool usable = Weapon_Usable(weapon) != 0;
    // Stands before the alliance test, so a stunned or confused unit with a usable weapon attacks
    // friends too.
    if ((effects1 & (EFFECT1_STUNNED | EFFECT1_CONFUSED)) && usable) return ORDER_ATTACK;
    // Judged by controlTeam and not by team, so units of the charmed unit's own team can become
    // targets.
    if ((effects1 & EFFECT1_CHARMED) && t->GetTeam() != controlTeam && usable) return ORDER_ATTACK;
    if (!Team_IsAllied(team, t->GetTeam())) {
        const i32 raw = Class_Bits(t);
        const i32 mask = Weapon_Target_Mask(weapon);
        // A weapon that fits the plain class bits but not the air ones ends here with 0; the
        // passenger's weapon is then not asked.
        if (attacker && usable && (mask & raw))
            return (mask & Air_Class_Bits(t)) ? ORDER_ATTACK : 0;
        K2Object* passenger = IsCarrier() && attacker ? GetFirstPassenger() : nullptr;
        K2Object* passengerWeapon = passenger ? passenger->GetCurrentWeapon() : nullptr;
        if (Weapon_Usable(passengerWeapon) && (Weapon_Target_Mask(passengerWeapon) & raw))
            return ORDER_ATTACK;
        if (usable && attacker && (effects2 & (EFFECT2_AIR_ATTACK | EFFECT2_AIRBORNE)) && In_Air(t))
            return ORDER_ATTACK;
    }
    // Boarding and loading are the same match seen from either side, and both need the same team
    // and enough room: with 2 free, a size of 2 fits and 3 does not.
    if (t->GetTeam() == team && Is_Transport(targetKind) && t->GetCargoFree() >= GetCargoSize() &&
        !IsDormant() && !IsLoaded() && !IsCarrier() && !IsStructure() && IsGroundUnit() &&
        !Is_Mounted_Kind(kind))
        return ORDER_BOARD;
    if (Is_Transport(kind) && t->IsGroundUnit() && !Is_Mounted_Kind(targetKind) &&
        !t->IsDormant() && !t->IsLoaded() && !t->IsCarrier() && t->GetTeam() == team &&
        t->GetCargoSize() <= GetCargoFree() && !t->IsStructure())
        return ORDER_LOAD;
    // Whatever is left over, an enemy that no weapon rule accepted included, is followed or
    // visited, which takes a mover.
    if (!mover) return 0;
    return Is_Village(targetKind) ? ORDER_VISIT_SHOP : ORDER_FOLLOW;
}

i32 Unit::GetDefaultGroundOrder(u32, i32, i32) {
    return mover ? ORDER_MOVE : 0;
}

i32 Unit::CanTakeOrder(i32 code) {
    // A missing hook counts as not allowed, and kind 1022 at level 0 is then refused the cloak
    // order.
    const bool allowed = Attack_Hooks.everythingAllowed && Attack_Hooks.everythingAllowed();
    return code == ORDER_CLOAK && ID() == 1022 && level == 0 && !allowed ? 0 : 1;
}
