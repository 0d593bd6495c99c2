// The weapon set's creation, slots, lookups and the current weapon.
#include "units/weapon/attacker.h"

#include <new>

#include "core/defs/def_rows.h"
#include "core/defs/object_def.h"
#include "core/object/ref_census.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/weapon/create_weapon.h"
#include "units/weapon/weapon.h"

namespace {
constexpr i32 FATAL_BAD_SLOT = 1632192;
constexpr i32 FATAL_SLOT_TAKEN = 130651;
constexpr i32 FATAL_PARKED_TAKEN = 5757575;

// Turns away the parking index 255 and also the -1 of a failed search, which lets the lookups pass
// a search result straight to WeaponAt.
bool In_Slots(i32 slot) {
    return slot >= 0 && slot < ATTACKER_SLOTS;
}
}  // namespace

// Weapons keep the slot number the definition gives them, so an id of 0 leaves a gap. The set
// comes back empty when asked for or when there is no definition, and null only when memory runs
// out.
Attacker* CreateAttacker(ObjectDef* definition, i32 empty) {
    auto* set = new (std::nothrow) Attacker;
    if (!set || empty || !definition) return set;
    for (i32 i = 0; i < UNIT_WEAPON_SLOTS; ++i) {
        const i32 id = definition->GetWeaponId(i);
        if (id == 0) continue;
        Weapon* weapon = Create_Weapon(id);
        // SetWeapon answers 0 for a null weapon, which keeps MarkDefault off it. The mark is what
        // FindDefaultSlot later looks for when a dropped weapon must be replaced.
        if (set->SetWeapon(weapon, i, 0)) weapon->MarkDefault();
    }
    return set;
}

WeaponSet* CreateWeaponSet(ObjectDef* definition, i32 empty) {
    return CreateAttacker(definition, empty);
}

void Attacker::SetOwner(Unit* unit) {
    if (!unit) return;
    holder = unit;
    for (Weapon* w : slots)
        if (w) w->SetOwner(unit);
}

void Attacker::Count_References(RefCensus& census) const {
    for (Weapon* w : slots) census.Add(w);
    census.Add(parked);
}

i32 Attacker::SetWeapon(Weapon* weapon, i32 index, i32 noRef) {
    // The index is checked before the weapon, so a bad index is fatal even with a null weapon.
    if (index != ATTACKER_PARKED && !In_Slots(index)) System_Error(FATAL_BAD_SLOT);
    if (!weapon) return 0;
    if (!noRef) weapon->AddRef(0, REF_WEAPON_SET);
    if (index == ATTACKER_PARKED) {
        if (parked) System_Error(FATAL_PARKED_TAKEN);
        // The parked weapon stays out of count, which covers slots 0..7 only; a load compares
        // count with the entries found there.
        parked = weapon;
        return 1;
    }
    if (slots[index])
        Report_System_Error(FATAL_SLOT_TAKEN,
                            "WARNING**********WEAPON ALREADY EXIST in Attacker::SetWeapon\n");
    slots[index] = weapon;
    ++count;
    return 1;
}

void Attacker::ReleaseAll() {
    for (Weapon*& w : slots) {
        ReleaseWeapon(w);
        w = nullptr;
    }
    ReleaseWeapon(parked);
    parked = nullptr;
    count = 0;
}

// The caller must clear its own pointer afterwards, as ReleaseAll does, because the weapon may be
// deleted here.
i32 Attacker::ReleaseWeapon(Weapon* weapon) {
    if (!weapon) return 0;
    weapon->Stop();
    if (weapon->IsWeapon()) {
        // A weapon that lies on the map lives in the instance table.
        weapon->SetOwner(nullptr);
        // Two references go: the one the set took, and the one a map weapon keeps while it lies on
        // the map. PutWeaponOnMap gives back just the first when it places a weapon there.
        weapon->Release(0, REF_WEAPON_SET);
        weapon->Release(0, REF_WEAPON_SET);
        return 1;
    }
    delete weapon;
    return 1;
}

// A slot outside 0..7 comes from an order's parameter: it holds nothing.
Weapon* Attacker::WeaponAt(i32 slot) const {
    return In_Slots(slot) ? slots[slot] : nullptr;
}

K2Object* Attacker::GetWeapon(i32 slot) {
    return WeaponAt(slot);
}

i32 Attacker::GetWeaponId(i32 slot) {
    Weapon* w = WeaponAt(slot);
    return w ? w->ID() : 0;
}

// With the same id in two slots the lowest slot wins. The parked weapon is not searched.
i32 Attacker::FindSlotById(i32 id) {
    for (i32 i = 0; i < ATTACKER_SLOTS; ++i)
        if (slots[i] && slots[i]->ID() == id) return i;
    return -1;
}

K2Object* Attacker::FindWeaponById(i32 id) {
    return WeaponAt(FindSlotById(id));
}

// Compares the instance index, which tells apart two weapons of the same definition.
i32 Attacker::FindSlotByObjectId(i32 index) {
    for (i32 i = 0; i < ATTACKER_SLOTS; ++i)
        if (slots[i] && slots[i]->InstanceIndex() == index) return i;
    return -1;
}

// Can answer 0 when the primary is missing, so callers that must spare slot 0 refuse 0 as well as
// -1.
i32 Attacker::FindFreeSlot() const {
    for (i32 i = 0; i < ATTACKER_SLOTS; ++i)
        if (!slots[i]) return i;
    return -1;
}

i32 Attacker::HasUsesById(i32 id) {
    Weapon* w = WeaponAt(FindSlotById(id));
    return w ? w->HasUses() : 0;
}

i32 Attacker::CanUseById(i32 id) {
    Weapon* w = WeaponAt(FindSlotById(id));
    return w ? w->CanUse() : 0;
}

// The two maxima are taken separately and may come from different weapons: damages of 30 ground, 0
// air and 10 ground, 25 air give 30 and 25. An empty set gives 0 and 0.
i32 Attacker::GetMaxDamages(i32* ground, i32* air) {
    *ground = 0;
    *air = 0;
    for (Weapon* w : slots) {
        if (!w) continue;
        i32 g = 0;
        i32 a = 0;
        w->GetDamages(&g, &a);
        if (g > *ground) *ground = g;
        if (a > *air) *air = a;
    }
    return 1;
}

// An order's slot outside 0..7 starts nothing and keeps the current one.
i32 Attacker::SelectWeapon(i32 slot) {
    if (!In_Slots(slot)) return 0;
    // An empty slot still becomes current; the calls on the current weapon then answer 0 or do
    // nothing.
    current = slot;
    return slots[slot] ? slots[slot]->Start() : 0;
}

// Unlike SelectWeapon, this only changes the current slot and does not start the weapon.
i32 Attacker::SelectById(i32 id) {
    const i32 slot = FindSlotById(id);
    if (slot < 0) return 0;
    current = slot;
    return 1;
}

// Null when the current slot is empty, so each user has to test the result.
Weapon* Attacker::Current() const {
    return WeaponAt(current);
}

K2Object* Attacker::GetCurrentWeapon() {
    return Current();
}

void Attacker::StopCurrent() {
    if (Weapon* w = Current()) w->Stop();
}

i32 Attacker::GetCurrentWeaponMode() {
    Weapon* w = Current();
    return w ? w->GetState() : 0;
}

void Attacker::SetCurrentWeaponMode(i32 mode) {
    if (Weapon* w = Current()) w->SetState(mode);
}

i32 Attacker::InAttackRangeFrom(i32 x, i32 y, i32 z) {
    Weapon* w = Current();
    return w ? w->InAttackRange(static_cast<i32>(Pack_XY(x, y)), z) : 0;
}

i32 Attacker::InAttackRangeAt(i32 x, i32 y, i32 z, i32* distance, i32* reach) {
    Weapon* w = Current();
    return w ? w->InAttackRangeAt(static_cast<i32>(Pack_XY(x, y)), z, distance, reach) : 0;
}

i32 Attacker::GetAttackReach() {
    Weapon* w = Current();
    return w ? w->GetAttackReach() : 0;
}

i32 Attacker::IsTargetInRange() {
    Weapon* w = Current();
    return w ? w->IsTargetInRange() : 0;
}

// A hero equips a weapon by swapping it into slot 0; the charges of the
// weapon leaving slot 0 come off its owner, those of the new one go on.
i32 Attacker::SetCurrentSlot(i32 slot) {
    // Despite the name, current is left alone: the swap changes what slot 0 holds, not which slot
    // is selected.
    if (!In_Slots(slot)) return 0;
    Weapon* old = slots[0];
    slots[0] = slots[slot];
    slots[slot] = old;
    // The old weapon's charges come off before the new one's go on, and a weapon without an owner
    // has nobody to charge. With slot 0 itself, the same charges come off and go on again.
    if (old && old->GetOwner()) old->GetOwner()->RemoveWeaponCharge(old->GetChargeFlags());
    if (Weapon* now = slots[0]; now && now->GetOwner())
        now->GetOwner()->ApplyWeaponCharge(now->GetChargeFlags());
    return 1;
}
