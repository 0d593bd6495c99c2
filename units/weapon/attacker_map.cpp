// Weapons that lie on the map: picked up into slot 0 (the primary moving to
// a free slot or the parking slot), dropped back on the map, and scattered
// round their carrier when it dies. Their charges act on the carrier while
// they are in slot 0.
#include "core/defs/object_def.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/attacker.h"
#include "units/weapon/weapon.h"
#include "world/map/map.h"

namespace {
constexpr i32 FATAL_NOT_MAP_WEAPON = 585888;
// Ours: the drop gives no code of its own.
constexpr i32 FATAL_NO_DEFAULT = 585889;
constexpr i32 M2_HIDDEN = 0x40000;
constexpr float FAST_FACTOR = 3.0f;
constexpr float SLOW_FACTOR = 0.33333334f;
constexpr i32 CELL_PIXELS = 64;
constexpr i32 DROP_STEP = 32;

bool Is_Map_Weapon(Weapon* w) {
    return w && w->IsWeapon();
}

// The carrier's side of a charge that hides it and speeds it up.
void Carrier_Charges(K2Object* owner, i32 flags, bool on) {
    Unit* unit = owner ? dynamic_cast<Unit*>(owner) : nullptr;
    if (!unit || flags == 0) return;
    if (flags & CHARGE_HIDDEN) {
        if (on) {
            unit->SetEffect(0, M2_HIDDEN);
            if (Unit_Place_Hooks.startCloak) Unit_Place_Hooks.startCloak(unit, 1, 0);
        } else {
            unit->ClearEffect(0, M2_HIDDEN);
        }
    }
    if (flags & CHARGE_FAST) unit->ScaleSpeedFactor(on ? FAST_FACTOR : SLOW_FACTOR);
}

// Kept on the map when there is one.
i32 Clamp(i32 v, i32 cells) {
    if (cells <= 0) return v;
    const i32 top = cells * CELL_PIXELS - 1;
    return v < 0 ? 0 : (v > top ? top : v);
}
}  // namespace

i32 Attacker::FindDefaultSlot() const {
    for (i32 i = 0; i < ATTACKER_SLOTS; ++i)
        if (Is_Map_Weapon(slots[i]) && slots[i]->IsDefault()) return i;
    return -1;
}

bool Attacker::CanPickup(bool intoFreeSlot) const {
    return intoFreeSlot ? FindFreeSlot() != -1 : pickedUp == 0;
}

bool Attacker::CanDrop(bool fromSlot) const {
    return fromSlot ? slots[0] && !slots[0]->IsDefault() : pickedUp == 1;
}

// The free slot is looked for before the primary's charges come off, so a
// refused pick-up leaves the carrier as it was.
i32 Attacker::Pickup(K2Object* owner, Weapon* weapon, bool intoFreeSlot) {
    if (!CanPickup(intoFreeSlot) || !Is_Map_Weapon(weapon) || !weapon->IsInserted()) return 0;
    weapon->RemoveFromMap();
    Weapon* old = slots[0];
    const i32 free = intoFreeSlot ? FindFreeSlot() : -1;
    if (intoFreeSlot && free <= 0) {
        weapon->Insert2Map();
        return 0;
    }
    if (old && old->GetOwner()) old->GetOwner()->RemoveWeaponCharge(old->GetChargeFlags());
    if (intoFreeSlot) {
        slots[free] = old;
        ++count;
    } else {
        parked = old;
        pickedUp = 1;
    }
    slots[0] = weapon;
    weapon->AddRef(0, REF_WEAPON_SET);
    weapon->SetOwner(owner);
    if (owner) owner->ApplyWeaponCharge(weapon->GetChargeFlags());
    return 1;
}

i32 Attacker::Drop(bool fromSlot) {
    Weapon* dropped = slots[0];
    if (!CanDrop(fromSlot) || !Is_Map_Weapon(dropped)) return 0;
    K2Object* owner = dropped->GetOwner();
    PutWeaponOnMap(dropped);
    if (owner) owner->RemoveWeaponCharge(dropped->GetChargeFlags());
    if (fromSlot) {
        const i32 slot = FindDefaultSlot();
        if (slot <= 0) Report_System_Error(FATAL_NO_DEFAULT, "Can't Find Default Weapon\n");
        slots[0] = slots[slot];
        slots[slot] = nullptr;
        --count;
    } else {
        slots[0] = parked;
        parked = nullptr;
        pickedUp = 0;
    }
    if (slots[0] && slots[0]->GetOwner())
        slots[0]->GetOwner()->ApplyWeaponCharge(slots[0]->GetChargeFlags());
    return 1;
}

void Attacker::SwapPickup() {
    Drop(false);
    Weapon* first = slots[0];
    slots[0] = slots[1];
    slots[1] = first;
}

Weapon* Attacker::DropOnDeath() {
    Weapon* w = slots[0];
    if (pickedUp != 1 || !Is_Map_Weapon(w)) return nullptr;
    Carrier_Charges(w->GetOwner(), w->GetChargeFlags(), false);
    w->Release(0, REF_WEAPON_SET);
    slots[0] = parked;
    parked = nullptr;
    pickedUp = 0;
    return w;
}

i32 Attacker::SetSpecialWeapon(K2Object* owner, Weapon* weapon) {
    if (pickedUp != 0 || !Is_Map_Weapon(weapon)) System_Error(FATAL_NOT_MAP_WEAPON);
    parked = slots[0];
    slots[0] = weapon;
    weapon->AddRef(0, REF_WEAPON_SET);
    weapon->SetOwner(owner);
    pickedUp = 1;
    Carrier_Charges(owner, weapon->GetChargeFlags(), true);
    return 1;
}

void Attacker::UpdateVisualWeapons() {
    for (i32 i = 0; i < ATTACKER_SLOTS; ++i) {
        Weapon* w = slots[i];
        if (!Is_Map_Weapon(w) || w->GetChargeFlags() == 0) continue;
        if (i == 0 && w->GetOwner()) w->GetOwner()->RemoveWeaponCharge(w->GetChargeFlags());
        w->ClearChargeFlags(w->GetChargeFlags());
    }
}

// A weapon that is no hero's vanishes for an odd draw; otherwise it lies
// next to its carrier, at one of eight spots 32 pixels off or right under it.
i32 Attacker::PutWeaponOnMap(Weapon* weapon) {
    if (!weapon) return 0;
    weapon->Stop();
    if (!weapon->IsWeapon()) {
        weapon->SetOwner(nullptr);
        return 1;
    }
    const i32 r = GameRandom();
    ObjectDef* def = weapon->GetDefinition();
    if (!IsHeroKind(def ? def->GetSkeletonId() : 0) && (r & 1)) {
        weapon->Release(0, REF_WEAPON_SET);
        weapon->Release(0, REF_WEAPON_SET);
        weapon->SetOwner(nullptr);
        return 1;
    }
    static const i32 DX[] = {0, DROP_STEP, 0, -DROP_STEP, 0};
    static const i32 DY[] = {0, 0, DROP_STEP, 0, -DROP_STEP};
    static const float HEADING[] = {0.0f, PI_F / 8, 3 * PI_F / 8, 5 * PI_F / 8, 7 * PI_F / 8};
    const i32 way = static_cast<i32>((static_cast<u32>(r) % 9 + 1) / 2);
    i16 at[3] = {};
    if (K2Object* owner = weapon->GetOwner()) owner->GetPosition(at);
    const i32 columns = CurrentMap ? CurrentMap->objectColumns : 0;
    const i32 rows = CurrentMap ? CurrentMap->objectRows : 0;
    const i32 x = Clamp(at[0] + DX[way], columns);
    const i32 y = Clamp(at[1] + DY[way], rows);
    weapon->SetHeading(HEADING[way]);
    weapon->Place(Pack_XY(x, y), at[2]);
    weapon->Release(0, REF_WEAPON_SET);
    weapon->SetOwner(nullptr);
    weapon->ClearDefault();
    return 1;
}

void Attacker::DropVisualWeapons() {
    for (Weapon*& w : slots) {
        if (!Is_Map_Weapon(w)) continue;
        PutWeaponOnMap(w);
        w = nullptr;
        --count;
    }
    if (Is_Map_Weapon(parked)) {
        PutWeaponOnMap(parked);
        parked = nullptr;
    }
}
