/*
 * Finds the unit's lock weapon and asks it for the remaining ticks, so the panel needs no weapon
 * types.
 */
#include "units/weapon/sdi_lock_query.h"

#include "core/object/k2object.h"
#include "units/weapon/weapon_internal.h"
#include "units/weapon/weapon_kinds.h"

i32 SDI_Lock_Ticks_Left(K2Object* unit) {
    if (unit == nullptr) return 0;
    // The cast gives null both for no weapon and for one of another class.
    auto* lock = dynamic_cast<SDILockWeapon*>(unit->FindWeaponById(weapon_detail::WEAPON_SDI_LOCK));
    return lock ? lock->GetCooldownLeft() : 0;
}
