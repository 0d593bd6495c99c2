// The computer's own choice of a weapon or spell for an attack: the weapon
// slots it weighs, the order codes it fills and what it asks of the
// computer players above the units (a friend to heal, the unit's group).
#pragma once

#include "platform/types.h"

class K2Object;
class Unit;

// The weapon slots 1..MAX_UNIT_WEAPON are weighed; slot 0 is the fallback.
constexpr i32 MAX_UNIT_WEAPON = 7;

// The weapons with orders of their own, given only at a target on the
// ground of a kind they aim at.
constexpr i32 WEAPON_2121 = 2121;
constexpr i32 WEAPON_2122 = 2122;
constexpr i32 WEAPON_2316 = 2316;
constexpr i32 WEAPON_2321 = 2321;

// Auto-use flags of a weapon definition.
constexpr i32 AUTO_USE = 0x1;
constexpr i32 AUTO_SUPPORT = 0x2;        // acts on the unit itself or a friend
constexpr i32 AUTO_SKIP_EFFECTED = 0x4;  // not at a target that shows an effect

// The fire flag of a weapon that may be aimed at a place.
constexpr i32 FIRE_AREA = 0x40;

struct AutoOrderHooks {
    // The friend of the unit within range below half health with the lowest
    // ratio; null when none (the empty form).
    K2Object* (*findHealTarget)(Unit* unit, i32 range) = nullptr;
    // The first member of a group record, in the group's order, for which
    // accept holds; null when none (the empty form: no group has members).
    K2Object* (*findGroupMember)(void* group, bool (*accept)(K2Object* member, const void* context),
                                 const void* context) = nullptr;
};
extern AutoOrderHooks Auto_Order_Hooks;

K2Object* AI_FindHealTarget(Unit* unit, i32 range);
// Whether the team may make (and so use) the weapon; allowed while the
// team's rules are not there.
i32 CanTeamMake(i32 team, i32 id);
