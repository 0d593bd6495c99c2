// A unit made a unit of another kind in place: its definition and all that
// comes from it (mover, weapons, motion, shadow, marker), its hit and magic
// points scaled into the new maximum, its level and scale.
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "engine/base/game_services.h"
#include "units/motion/motion_cache.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "world/registry/destealth_units.h"

namespace {

constexpr i32 KIND_MCC = 1127;
constexpr i32 KIND_COMMAND_CENTER = 1555;
constexpr i32 KIND_WALKER_FORM = 1116;
constexpr i32 KIND_DETECTOR_FORM = 1117;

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

    if (attacker) {
        attacker->StopCurrent();
        attacker->ReleaseAll();
        delete attacker;
        attacker = nullptr;
    }
    SetAttacker(Unit_Hooks.createAttacker ? Unit_Hooks.createAttacker(definition, 0) : nullptr);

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
    if (Unit_Hooks.equipHeroItems) Unit_Hooks.equipHeroItems(team, this);
    return 1;
}
