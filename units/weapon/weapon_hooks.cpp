#include "units/weapon/weapon_hooks.h"

WeaponHooks Weapon_Hooks;
