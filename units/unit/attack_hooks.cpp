/*
 * Answers questions about weapons through replaceable hooks, and about targets from their
 * definitions, with a fixed answer where the object, hook or definition is absent.
 */
#include "units/unit/attack_hooks.h"

#include "core/defs/object_def.h"
#include "core/object/k2object.h"

AttackHooks Attack_Hooks;

i32 Weapon_Usable(K2Object* weapon) {
    if (!weapon) return 0;
    return Attack_Hooks.weaponUsable ? Attack_Hooks.weaponUsable(weapon) : 1;
}

i32 Weapon_Has_Uses(K2Object* weapon) {
    if (!weapon) return 0;
    return Attack_Hooks.weaponHasUses ? Attack_Hooks.weaponHasUses(weapon) : 1;
}

i32 Weapon_Range(K2Object* weapon) {
    if (!weapon || !Attack_Hooks.weaponRange) return 0;
    return Attack_Hooks.weaponRange(weapon);
}

i32 Weapon_Target_Mask(K2Object* weapon) {
    ObjectDef* d = weapon ? weapon->GetDefinition() : nullptr;
    return d ? d->GetTargetMask() : 0;
}

i32 Class_Bits(K2Object* target) {
    ObjectDef* d = target ? target->GetDefinition() : nullptr;
    return d ? d->GetFlags() : 0;
}

// On layer 0 the bits pass unchanged. In the air 0x30 is tested first, so 0x38 gives 4, not 2, and
// the other bits are dropped.
i32 Air_Class_Bits(K2Object* target) {
    const i32 c = Class_Bits(target);
    if (!target || target->GetLayer() == 0) return c;
    if (c & 0x30) return 4;
    if (c & 0x8) return 2;
    return c;
}
