// What the unit answers about the weapons of its set by definition id, and
// a hero's change of the weapon in hand.
#include "core/defs/object_def.h"
#include "units/unit/unit.h"

i32 Unit::WeaponFlagById(i32 weaponId) {
    return attacker ? attacker->HasUsesById(weaponId) : 0;
}

// The mana is compared unsigned, as the cost is.
i32 Unit::CanUseWeaponById(i32 weaponId) {
    if (!attacker || !attacker->CanUseById(weaponId)) return 0;
    K2Object* weapon = FindWeaponById(weaponId);
    ObjectDef* d = weapon ? weapon->GetDefinition() : nullptr;
    const i32 cost = d ? d->GetManaCost() : 0;
    return static_cast<u32>(GetMP()) >= static_cast<u32>(cost) ? 1 : 0;
}

// The weapon taken in hand leaves the item slots; the one put away takes a
// free slot.
void Unit::EquipWeaponById(i32 index) {
    if (!IsHero() || !attacker) return;
    const i32 slot = attacker->FindSlotByObjectId(index);
    K2Object* old = attacker->GetWeapon(0);
    K2Object* taken = attacker->GetWeapon(slot);
    if (!taken || old == taken || !attacker->SetCurrentSlot(slot)) return;
    RemoveItemObject(taken->InstanceIndex());
    if (old) AddItemObject(old->InstanceIndex());
}
