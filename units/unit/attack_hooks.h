// What the attack questions and orders ask of the weapon objects and of the
// typed commands, both built later. A hook left empty answers as a weapon
// that is usable, has its uses left and reaches 0 pixels, and as the
// everything-allowed switch turned off.
#pragma once

#include "platform/types.h"

class K2Object;

struct AttackHooks {
    i32 (*weaponUsable)(K2Object* weapon) = nullptr;
    // 0 once an item weapon has spent its uses (unlimited by default).
    i32 (*weaponHasUses)(K2Object* weapon) = nullptr;
    // The attack range in pixels.
    i32 (*weaponRange)(K2Object* weapon) = nullptr;
    // The single-player switch that allows everything.
    i32 (*everythingAllowed)() = nullptr;
};
extern AttackHooks Attack_Hooks;

// The hooks' answers, with their empty forms; a null weapon is not usable,
// has no uses and reaches 0.
i32 Weapon_Usable(K2Object* weapon);
i32 Weapon_Has_Uses(K2Object* weapon);
i32 Weapon_Range(K2Object* weapon);
// The target-class mask of the weapon's definition; 0 without one.
i32 Weapon_Target_Mask(K2Object* weapon);
// A target's class bits (its definition's flag word), and the same read for
// the air: a target in the air with any of 0x30 counts as 4, with 0x8 as 2.
i32 Class_Bits(K2Object* target);
i32 Air_Class_Bits(K2Object* target);
