// A unit made a unit of another kind in place: its definition and all that
// comes from it (mover, weapons, motion, shadow, marker), its hit and magic
// points scaled into the new maximum, its level and scale.
#include <climits>
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/shell/game_players.h"
#include "engine/base/game_services.h"
#include "units/build/build_hooks.h"
#include "units/motion/motion_cache.h"
#include "units/unit/hero_item_inventory.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/attacker.h"
#include "units/weapon/weapon.h"
#include "world/registry/destealth_units.h"

namespace {

constexpr i32 KIND_MCC = 1127;
constexpr i32 KIND_COMMAND_CENTER = 1555;
constexpr i32 KIND_WALKER_FORM = 1116;
constexpr i32 KIND_DETECTOR_FORM = 1117;
// The two kinds of the turret pair and the weapon whose mode they keep (3
// when there is none).
constexpr i32 KIND_TURRET_BASE = 1126;
constexpr i32 KIND_TURRET_HEAD = 1129;
constexpr i32 TURRET_PAIR_WEAPON = 2526;
constexpr i32 TURRET_MODE_NONE = 3;
// The kinds a copier hides in for ever when it changes into them.
constexpr i32 KIND_HIDDEN_COPY_A = 1021;
constexpr i32 KIND_HIDDEN_COPY_B = 1106;
constexpr u32 KEPT_WEAPON_REF = 99995104;
constexpr i32 SPECIAL_ITEMS = 6;

// The special item a charged weapon stands for: 0 when none.
i32 Item_Of_Special_Weapon(i32 weaponId, i32 flags) {
    for (i32 item = 1; item <= SPECIAL_ITEMS; ++item) {
        i32 id = 0, mask = 0;
        if (GetSpecialWeaponOfItem(item, &id, &mask) && id == weaponId && mask == flags)
            return item;
    }
    return 0;
}

// value x newMax / oldMax, truncated; the new maximum when there was none.
i32 Scaled(i32 value, i32 newMax, i32 oldMax) {
    if (oldMax == 0) return newMax;
    return static_cast<i32>(static_cast<float>(newMax) * static_cast<float>(value) /
                            static_cast<float>(oldMax));
}

}  // namespace

void Unit::Change_Mover(i32 id) {
    if (kindCopy == KIND_MCC && id == KIND_COMMAND_CENTER) {
        if (mover) mover->Stop();
        delete mover;
        mover = nullptr;
        return;
    }
    if (kindCopy == KIND_COMMAND_CENTER && id == KIND_MCC) return;
    if (mover) mover->Stop();
    delete mover;
    mover = nullptr;
    SetMover(Unit_Hooks.createMovement ? Unit_Hooks.createMovement(definition->GetMovementKind())
                                       : nullptr);
    UpdatePathBlock();
}

void Unit::Change_Vitals(const ObjectDef* old, i32 id) {
    const i32 newHP = GetMaxHP(), newMP = GetMaxMP();
    if (!old) {
        if (hp > newHP) hp = static_cast<i16>(newHP);
        if (mp > newMP) mp = static_cast<i16>(newMP);
        return;
    }
    const i32 oldHP = old->GetMaxHP(), oldMP = old->GetMaxMP();
    const bool keep = id == KIND_WALKER_FORM || id == KIND_DETECTOR_FORM;
    if (!IsStructure() && kindCopy != KIND_COPIER && id != KIND_MCC) {
        if (keep) return;
        i32 h = oldHP == 0 ? newHP : Scaled(hp, newHP, oldHP);
        if (h > newHP) h = newHP;
        if (h < 1) h = 1;
        hp = static_cast<i16>(h);
        i32 m = Scaled(mp, newMP, oldMP);
        mp = static_cast<i16>(m > newMP ? newMP : m);
        return;
    }
    if (oldHP != 0) {
        if (kindCopy != KIND_COPIER) hp = static_cast<i16>(Scaled(hp, newHP, oldHP));
    } else if (!keep) {
        hp = static_cast<i16>(newHP);
    }
    mp = static_cast<i16>(mp > newMP ? newMP : Scaled(mp, newMP, oldMP));
}

// A kind with no unit definition changes nothing: 0.
i32 Unit::ChangeElements(i32 id) {
    if (!Is_Unit_Definition(id)) return 0;
    ObjectDef* next = Find_Definition(id);
    ObjectDef* old = Find_Definition(kindCopy);
    definition = next;
    Change_Mover(id);

    const KeptWeapons kept = Change_Weapons();
    if (kindCopy == KIND_COPIER && Is_Kind_Of(ID(), {KIND_HIDDEN_COPY_A, KIND_HIDDEN_COPY_B}) &&
        Unit_Place_Hooks.startCloak)
        Unit_Place_Hooks.startCloak(this, INT_MAX, 0);

    if (kindCopy == KIND_WALKER_FORM && id == KIND_DETECTOR_FORM) AddDeStealthUnit(this);
    if (kindCopy == KIND_DETECTOR_FORM && id == KIND_WALKER_FORM && detector)
        RemoveDeStealthUnit(this);

    char file[16];
    std::snprintf(file, sizeof file, "%s.MOT", definition->GetName());
    motionTable = Get_Motion(id, file);
    SetAction(motionState.queue[0].action);

    if (shadow) shadow->RemoveIfInserted();
    delete shadow;
    shadow = Unit_Hooks.newShadow ? Unit_Hooks.newShadow(this) : nullptr;
    if (selector) selector->RemoveIfInserted();
    delete selector;
    selector = Unit_Hooks.newSelector ? Unit_Hooks.newSelector(this, 1) : nullptr;

    Change_Vitals(old, id);
    if (level != 0) {
        const i32 sum =
            definition->GetKiCost() + definition->GetOreCost() + definition->GetFoodCost();
        level = static_cast<u8>(experience >= 5 * sum ? 2 : experience >= 2 * sum ? 1 : 0);
    }
    float sx = 1.0f, sy = 1.0f;
    GetUnitScaleById(ID(), &sx, &sy);
    SetScale(sx, sy);
    SetProperty();
    if (team >= MAX_TEAMS) return 1;
    for (i32 i = 0; i < kept.charged; ++i) {
        const i32 item = Item_Of_Special_Weapon(kept.weapons[i].id, kept.weapons[i].flags);
        if (item != 0 && Build_Hooks.addHeroItem) Build_Hooks.addHeroItem(team, kindCopy, item);
    }
    if (Unit_Hooks.equipHeroItems) Unit_Hooks.equipHeroItems(team, this);
    return 1;
}

// The old weapon set gives way to one of the new definition. The turret
// pair's weapon keeps its mode; a hero's item weapons leave its item slots
// and its charged weapons are noted, to go back to the team's store; any
// other unit keeps the map weapon it picked up.
Unit::KeptWeapons Unit::Change_Weapons() {
    KeptWeapons kept;
    auto* old = dynamic_cast<Attacker*>(attacker);
    const bool turret = Is_Kind_Of(ID(), {KIND_TURRET_BASE, KIND_TURRET_HEAD});
    const bool hero = IsHeroKind(kindCopy) != 0;
    i32 turretMode = TURRET_MODE_NONE;
    Weapon* special = nullptr;
    if (old && turret) {
        const i32 slot = old->FindSlotById(TURRET_PAIR_WEAPON);
        if (slot >= 0 && old->WeaponAt(slot)) turretMode = old->WeaponAt(slot)->GetState();
    } else if (old && hero) {
        for (i32 slot = 0; slot < ATTACKER_SLOTS; ++slot) {
            Weapon* w = old->WeaponAt(slot);
            if (!w) continue;
            const i32 flags = w->GetChargeFlags();
            if (slot > 0) RemoveItemObject(w->InstanceIndex());
            if (slot == 0 && flags != 0) RemoveWeaponCharge(flags);
            if (flags != 0 && kept.charged < ATTACKER_SLOTS)
                kept.weapons[kept.charged++] = {w->ID(), flags};
        }
    } else if (old && old->IsPickedUp() && old->WeaponAt(0)) {
        // A reference of its own keeps the weapon alive between the set
        // that lets it go and the set that takes it.
        Weapon* held = old->WeaponAt(0);
        held->AddRef(0, KEPT_WEAPON_REF);
        special = old->DropOnDeath();
        if (!special) held->Release(0, KEPT_WEAPON_REF);
    }
    if (attacker) {
        attacker->StopCurrent();
        attacker->ReleaseAll();
        delete attacker;
        attacker = nullptr;
    }
    SetAttacker(Unit_Hooks.createAttacker ? Unit_Hooks.createAttacker(definition, 0) : nullptr);
    auto* next = dynamic_cast<Attacker*>(attacker);
    if (turret && next) {
        const i32 slot = next->FindSlotById(TURRET_PAIR_WEAPON);
        if (slot >= 0 && next->WeaponAt(slot)) next->WeaponAt(slot)->SetState(turretMode);
    }
    if (special) {
        if (next) next->SetSpecialWeapon(this, special);
        special->Release(0, KEPT_WEAPON_REF);
    }
    return kept;
}
