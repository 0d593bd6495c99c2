// A unit's weapon set: up to eight weapons in numbered slots, one of them
// current, and a parking slot for the unit's own primary weapon while a
// weapon picked up from the map takes slot 0. Slot 0 is always the primary:
// the attack handlers, the team's damage upgrade and hero charges act on it.
#pragma once

#include "platform/types.h"
#include "units/unit/unit_parts.h"

class ObjectDef;
class Weapon;

constexpr i32 ATTACKER_SLOTS = 8;
// The index that names the parking slot in Attacker::SetWeapon.
constexpr i32 ATTACKER_PARKED = 255;

class Attacker final : public WeaponSet {
  public:
    // Tells every weapon of slots 0..7 its owner.
    void SetOwner(Unit* unit) override;

    // Puts the weapon into slot index (0..7) or the parking slot (255),
    // taking a reference unless noRef: 1, or 0 for a null weapon. A bad
    // index, an occupied slot and a second parked weapon are fatal.
    i32 SetWeapon(Weapon* weapon, i32 index, i32 noRef);
    void ReleaseAll() override;
    // Cancels the weapon's task and lets it go: 0 for null.
    i32 ReleaseWeapon(Weapon* weapon);

    // Lookups over slots 0..7 (never the parking slot).
    K2Object* GetWeapon(i32 slot) override;
    Weapon* WeaponAt(i32 slot) const;
    i32 GetWeaponId(i32 slot) override;
    K2Object* FindWeaponById(i32 id) override;
    i32 FindSlotById(i32 id) override;
    i32 FindSlotByObjectId(i32 index) override;
    i32 FindFreeSlot() const;
    i32 HasUsesById(i32 id) override;
    i32 CanUseById(i32 id) override;
    i32 GetMaxDamages(i32* ground, i32* air);
    // The computer players' strength estimate takes the damages.
    i32 GetMaxRanges(i32* ground, i32* air) override { return GetMaxDamages(ground, air); }
    i32 GetCount() override { return count; }
    Weapon* GetParked() const { return parked; }
    u8 IsPickedUp() const { return pickedUp; }

    // The current weapon.
    i32 SelectWeapon(i32 slot) override;
    i32 SelectById(i32 id) override;
    void StopCurrent() override;
    K2Object* GetCurrentWeapon() override;
    i32 GetCurrentSlot() override { return current; }
    void ResetCurrent() override { current = 0; }
    i32 GetCurrentWeaponMode() override;
    void SetCurrentWeaponMode(i32 mode) override;
    i32 InAttackRangeFrom(i32 x, i32 y, i32 z) override;
    i32 InAttackRangeAt(i32 x, i32 y, i32 z, i32* distance, i32* reach) override;
    i32 GetAttackReach() override;
    i32 IsTargetInRange() override;
    i32 SetCurrentSlot(i32 slot) override;

    // Additions never take slot 0; a refused weapon stays the caller's.
    i32 AddWeapon(Weapon* weapon) override;
    i32 CanAddWeaponId(i32 id) override;
    i32 AddOneUseWeapon(i32 id);
    void AddUses(i32 weaponId, i32 delta) override;
    i32 RemoveWeapon(i32 id);
    // A spent item weapon: it leaves its slot and, held by nobody else, goes.
    void RemoveWeaponById(i32 id) override;

    // Weapons that lie on the map (pick-up and drop).
    i32 FindDefaultSlot() const;
    bool CanPickup(bool intoFreeSlot) const override;
    bool CanDrop(bool fromSlot) const override;
    i32 Pickup(K2Object* owner, Weapon* weapon, bool intoFreeSlot) override;
    i32 Drop(bool fromSlot) override;
    void SwapPickup() override;
    // The picked-up weapon leaves the set for the caller to place.
    Weapon* DropOnDeath();
    i32 SetSpecialWeapon(K2Object* owner, Weapon* weapon);
    // Each weapon of a slot and the parked one holds a reference.
    void Count_References(RefCensus& census) const override;
    void UpdateVisualWeapons();
    i32 PutWeaponOnMap(Weapon* weapon);
    void DropVisualWeapons() override;

    // A loaded map weapon's way back: its slot (0..7, or the parking slot)
    // of this set, -1 when it is in none; whether a slot is free for it; the
    // return itself, without a new reference and without counting it again
    // (the loaded count holds it): 0 for a bad or taken slot.
    i32 SlotOf(const Weapon* weapon) const;
    bool SlotFree(i32 slot) const;
    i32 RestoreMapWeapon(Weapon* weapon, i32 slot);

    i32 SL(SaveLoadManager* s) override;
    i32 RelinkTasks() override;

  private:
    Weapon* Current() const;
    i32 SL_Entry(SaveLoadManager* s, Weapon*& entry, i32 slot, i32* present);

    Weapon* slots[ATTACKER_SLOTS] = {};
    Weapon* parked = nullptr;
    i32 current = 0;
    i32 count = 0;
    u8 pickedUp = 0;
    // The unit the set belongs to, as last told; a loaded weapon body must
    // name it (or nobody) as its owner.
    Unit* holder = nullptr;
};

// A new set: empty (for loading), or holding the definition's weapons 0..6
// in their slots. Null when it cannot be made.
Attacker* CreateAttacker(ObjectDef* definition, i32 empty);
WeaponSet* CreateWeaponSet(ObjectDef* definition, i32 empty);

// Gives the units their weapon sets and the set's answers to the orders.
void Install_Weapon_Set();
