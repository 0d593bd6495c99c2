/*
 * Defines the shared hook table and guards the minor's call against an empty hook.
 */
#include "units/weapon/weapon_hooks.h"

#include "units/weapon/weapon_internal.h"

WeaponHooks Weapon_Hooks;

i32 weapon_detail::Owner_Minor(K2Object* owner) {
    return Weapon_Hooks.currentMinor ? Weapon_Hooks.currentMinor(owner) : 0;
}
