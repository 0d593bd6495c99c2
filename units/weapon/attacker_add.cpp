// Weapons joining and leaving a set after its creation: never into slot 0,
// which only holds the primary weapon.
#include "units/unit/unit_consts.h"
#include "units/weapon/attacker.h"
#include "units/weapon/create_weapon.h"
#include "units/weapon/weapon.h"

namespace {

// The potions a hero may carry several of: a second one adds a use.
bool Stacks(i32 id) {
    return id == 2995 || id == 2996;
}
}  // namespace

i32 Attacker::AddWeapon(Weapon* weapon) {
    if (!weapon || count >= ATTACKER_SLOTS || !slots[0] || !slots[0]->GetOwner()) return 0;
    const i32 slot = FindFreeSlot();
    if (slot <= 0) return 0;
    weapon->SetOwner(slots[0]->GetOwner());
    weapon->AddRef(0, REF_WEAPON_SET);
    slots[slot] = weapon;
    ++count;
    return 1;
}

i32 Attacker::CanAddWeaponId(i32 id) {
    if (count >= ATTACKER_SLOTS) return 0;
    return FindSlotById(id) < 0 || Stacks(id) ? 1 : 0;
}

i32 Attacker::AddOneUseWeapon(i32 id) {
    if (count >= ATTACKER_SLOTS) return 0;
    if (Weapon* present = WeaponAt(FindSlotById(id))) {
        if (!Stacks(id)) return 0;
        present->SetUsesLeft(present->GetUsesLeft() + 1);
        return 1;
    }
    Weapon* weapon = Create_Weapon(id);
    if (!weapon) return 0;
    weapon->SetUsesLeft(1);
    if (AddWeapon(weapon)) return 1;
    delete weapon;
    return 0;
}

void Attacker::AddUses(i32 weaponId, i32 delta) {
    if (Weapon* w = WeaponAt(FindSlotById(weaponId))) w->SetUsesLeft(w->GetUsesLeft() + delta);
}

void Attacker::RemoveWeaponById(i32 id) {
    Weapon* weapon = WeaponAt(FindSlotById(id));
    if (RemoveWeapon(id)) ReleaseWeapon(weapon);
}

// The weapon leaves its slot without being released: the caller keeps it.
i32 Attacker::RemoveWeapon(i32 id) {
    if (count == 0) return 0;
    const i32 slot = FindSlotById(id);
    if (slot < 0) return 0;
    slots[slot] = nullptr;
    --count;
    current = 0;
    return 1;
}
