/*
 * Settles the two results of a killing hit, the shooter's reward and the visible and audible
 * death. The reward and the death are separate entry points that share no state, and both read the
 * killed unit, so it must still exist when they run. The death picks a falling body, an effect or
 * both from the unit's kind, layer and definition flags and from a row number in the weapon's
 * definition. Payment, bodies, effects and sounds go through Impact_Hooks, and an empty hook just
 * drops its step.
 */
#include "world/map/impact_death.h"

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "core/tables/game_tables.h"
#include "core/tables/sfx_tables.h"
#include "engine/base/game_services.h"
#include "world/map/impact_hooks.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 BOUNTY_UNIT_ID = 1127;
constexpr u32 PLAIN_STRUCTURE_FLAGS = 0x80000;
constexpr i32 SILENT_WEAPON_ID = 2106;
constexpr i32 DEATH_TABLE = 3;
constexpr i32 BODY_FLAGS_FALLING = 8;
constexpr i32 BODY_FLAGS_SPECIAL = 16;
constexpr i32 SPECIAL_BODY_EFFECT = 86;
constexpr i32 ACTION_FALL = 1;
constexpr i32 ACTION_COLLAPSE = 4;

bool Pays_Bounty(K2Object* unit) {
    if (unit->ID() == BOUNTY_UNIT_ID) return true;
    // The whole flag word is compared, not one bit: a structure with 0x80000 alone pays nothing,
    // one with 0x80001 does.
    return unit->IsStructure() && static_cast<u32>(unit->GetFlags()) != PLAIN_STRUCTURE_FLAGS;
}

struct Place {
    i32 x, y, z;
};
Place Place_Of(K2Object* unit) {
    i16 p[3];
    unit->GetPosition(p);
    return {p[0], p[1], p[2]};
}

void Show(const SFXDef* effect, const Place& at) {
    // A null effect is accepted, so lookup results can be passed in without a test.
    if (effect && Impact_Hooks.createSFXAt) Impact_Hooks.createSFXAt(effect, at.x, at.y, at.z);
}

bool Has_Shape(K2Object* unit, i32 action) {
    return Impact_Hooks.motionHasShape && Impact_Hooks.motionHasShape(unit, action, 1, 1);
}

void Fall(K2Object* unit, i32 action) {
    if (Impact_Hooks.startFallingBody) Impact_Hooks.startFallingBody(unit, action);
}

i32 Structure_Effect_Code(i32 id) {
    switch (GetTribeById(id)) {
        case 3:
            return 62;
        case 2:
            return 73;
        default:
            return 74;
    }
}

// The weapon definition's death row, its low byte; 0 without a definition.
i32 Death_Row(i32 weaponId) {
    ObjectDef* d = weaponId > 0 ? Load_Definition(static_cast<u16>(weaponId)) : nullptr;
    // Only the low byte counts: a parameter of 0x0203 gives row 3.
    return d ? d->GetParamBC() & 0xFF : 0;
}

// Cases are tried in order and the first match ends the choice: structure, nonzero layer, falling
// death, then collapse.
void Show_Death_Effect(K2Object* unit, i32 weaponId) {
    const Place at = Place_Of(unit);
    const i32 id = unit->ID();
    if (unit->IsStructure()) {
        Show(GetSFXDefByCode(Structure_Effect_Code(id)), at);
        return;
    }
    // Off layer 0 a unit only falls; without the shape for it nothing is shown, whatever the
    // weapon.
    if (unit->GetLayer() != 0) {
        if (Has_Shape(unit, ACTION_FALL)) Fall(unit, ACTION_FALL);
        return;
    }
    ObjectDef* d = unit->GetDefinition();
    const i32 flags = d ? d->GetFlags() : 0;
    const i32 w = Death_Row(weaponId);
    // Flags must equal 8 exactly. Row 0 also stands for no weapon or no definition, so such deaths
    // take this branch.
    if (flags == BODY_FLAGS_FALLING || w == 0 || w == 3 || w == 6) {
        if (Has_Shape(unit, ACTION_FALL)) Fall(unit, ACTION_FALL);
        // Here the effect is shown as well as the fall. A unit with flags 16 gets effect 86,
        // except kinds 1137 and 1116, which use the table like the others.
        const bool plain = flags != BODY_FLAGS_SPECIAL || id == 1137 || id == 1116;
        Show(plain ? GetSFXDefByScenario(w, flags, DEATH_TABLE)
                   : GetSFXDefByCode(SPECIAL_BODY_EFFECT),
             at);
        return;
    }
    // For the remaining rows, such as 1 or 2, the effect only replaces a missing collapse shape;
    // the two are not shown together.
    if (Has_Shape(unit, ACTION_COLLAPSE))
        Fall(unit, ACTION_COLLAPSE);
    else
        Show(GetSFXDefByScenario(w, flags, DEATH_TABLE), at);
}

}  // namespace

void Credit_Kill(K2Object* owner, K2Object* unit, i32 damage) {
    owner->AddKill(unit, damage);
    const i32 team = owner->GetTeam();
    // The kill is already counted above, so killing an allied unit still adds to the owner's
    // record but pays nothing.
    if (Team_IsAllied(team, unit->GetTeam()) || !Pays_Bounty(unit)) return;
    const i32 id = unit->ID();
    ObjectDef* d = Load_Definition(static_cast<u16>(id));
    if (!d) Report_System_Error(2027642100, "Load_Defifnition( %d ) ERROR in Map::Impact\n", id);
    if (Impact_Hooks.addResources)
        Impact_Hooks.addResources(team, d->GetKiCost() / 2, d->GetOreCost() / 2,
                                  d->GetFoodCost() / 2);
}

void Start_Death(K2Object* unit, i32 weaponId) {
    Show_Death_Effect(unit, weaponId);
    if (weaponId != SILENT_WEAPON_ID && Impact_Hooks.playDeathSound)
        Impact_Hooks.playDeathSound(unit);
}
