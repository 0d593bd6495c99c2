// The weapon set's save and load: current, count and the pick-up flag, then
// the parking slot and slots 0..7, each behind a present flag with the
// weapon's definition id and instance index. A weapon that lies on the map
// is saved by its index and puts itself back after the load; any other is
// saved by its own body (-1) and rebuilt from its id.
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/weapon/attacker.h"
#include "units/weapon/create_weapon.h"
#include "units/weapon/weapon.h"

namespace {
constexpr i32 FATAL_BODY = 788912;
constexpr i32 OWN_BODY = -1;
constexpr i32 WEAPON_CATEGORY = 2;

// A saved id must name a weapon definition: the factory stops on any other.
bool Weapon_Id_Valid(i32 id) {
    return id / 1000 == WEAPON_CATEGORY && Find_Definition(id) != nullptr;
}
}  // namespace

// One entry; present tells the caller whether it counts towards count.
i32 Attacker::SL_Entry(SaveLoadManager* s, Weapon*& entry, i32 slot, i32* present) {
    u8 flag = entry ? 1 : 0;
    if (!s->SL1(&flag) || flag > 1) return 0;
    *present = flag;
    if (!flag) return 1;
    i32 id = s->IsLoading() ? 0 : entry->ID();
    i32 index = s->IsLoading() ? 0 : (entry->IsWeapon() ? entry->InstanceIndex() : OWN_BODY);
    if (!s->SL4(&id) || !s->SL4(&index)) return 0;
    if (s->IsLoading()) {
        if (!Weapon_Id_Valid(id) || index < OWN_BODY) return 0;
        // The map weapon comes back into its slot by itself.
        if (index != OWN_BODY) return 1;
        entry = Create_Weapon(id);
        if (!entry) return 0;
    } else if (index != OWN_BODY) {
        return 1;
    }
    if (entry->SL(s)) {
        // A body that names another unit as its owner would outlive that
        // unit's deletion in the set of this one.
        if (s->IsLoading() && holder && entry->GetOwner() &&
            entry->GetOwner() != static_cast<K2Object*>(holder))
            return 0;
        return 1;
    }
    // A body a load refuses came from a file: the load fails, the weapon
    // kept in its slot for the set to delete.
    if (s->Error() != SL_ERROR_NONE || s->IsLoading()) return 0;
    Report_System_Error(FATAL_BODY, "Attacker::SL ERROR0[%d]", slot);
}

// A load that names a bad current slot, a count that is not the number of
// entries, or a bad entry fails; entries read so far stay in the set.
i32 Attacker::SL(SaveLoadManager* s) {
    if (!s->SL4(&current) || !s->SL4(&count) || !s->SL1(&pickedUp)) return 0;
    if (s->IsLoading() && (current < 0 || current >= ATTACKER_SLOTS || count < 0 ||
                           count > ATTACKER_SLOTS || pickedUp > 1))
        return 0;
    i32 present = 0;
    if (!SL_Entry(s, parked, ATTACKER_PARKED, &present)) return 0;
    i32 entries = 0;
    for (i32 i = 0; i < ATTACKER_SLOTS; ++i) {
        if (!SL_Entry(s, slots[i], i, &present)) return 0;
        entries += present;
    }
    return !s->IsLoading() || entries == count;
}

i32 Attacker::RelinkTasks() {
    i32 ok = 1;
    for (Weapon* w : slots)
        if (w && !w->IsWeapon() && !w->RelinkTask()) ok = 0;
    if (parked && !parked->IsWeapon() && !parked->RelinkTask()) ok = 0;
    return ok;
}

i32 Attacker::SlotOf(const Weapon* weapon) const {
    if (!weapon) return -1;
    if (parked == weapon) return ATTACKER_PARKED;
    for (i32 i = 0; i < ATTACKER_SLOTS; ++i)
        if (slots[i] == weapon) return i;
    return -1;
}

bool Attacker::SlotFree(i32 slot) const {
    if (slot == ATTACKER_PARKED) return parked == nullptr;
    return slot >= 0 && slot < ATTACKER_SLOTS && slots[slot] == nullptr;
}

i32 Attacker::RestoreMapWeapon(Weapon* weapon, i32 slot) {
    if (!weapon || !SlotFree(slot)) return 0;
    if (slot == ATTACKER_PARKED)
        parked = weapon;
    else
        slots[slot] = weapon;
    return 1;
}
