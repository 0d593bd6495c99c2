// What taking a hit calls of the code that comes with other unit kinds and
// subsystems: the timed effects a bullet starts, the bullet sent back, the
// duel manager, the teams' drop-off buildings and permissions, plain sounds
// and the hit sound table. Empty, every effect is refused (0), nothing is
// sent back, no drop-off building is near, every team may make every kind,
// nothing is heard and a command centre has no effect to end.
#pragma once

#include "platform/types.h"

class K2Object;
class Unit;

// GetHitSound's answer for "no sound".
constexpr i32 NO_HIT_SOUND = 9999;

struct UnitHitHooks {
    // Timed effects: 1 started, 0 refused.
    i32 (*startCharm)(Unit* unit, i32 team) = nullptr;
    i32 (*startConfusion)(Unit* unit, i32 count) = nullptr;
    i32 (*startTransformation)(Unit* unit) = nullptr;
    i32 (*startDoom)(Unit* unit, K2Object* source) = nullptr;
    i32 (*startPossession)(Unit* unit, K2Object* possessor) = nullptr;
    i32 (*startMindLink)(Unit* unit, K2Object* source) = nullptr;
    // A command centre ends its centre effect; other units do nothing.
    i32 (*endCenterEffect)(K2Object* unit) = nullptr;

    // Creates a bullet at the shooter aimed at the target: 0 when it cannot.
    i32 (*placeWeaponAtTarget)(K2Object* shooter, i32 bulletId, i32 weaponId,
                               K2Object* target) = nullptr;
    // The duel manager notes the attacker as the victim's last hitter.
    void (*onHeroHit)(K2Object* attacker, K2Object* victim) = nullptr;

    // Teams, by team index.
    K2Object* (*findNearestDropOff)(i32 team, const i16* position) = nullptr;
    i32 (*canTeamMake)(i32 team, i32 id) = nullptr;

    // Sounds: a plain sound, and the sound of a material hit by a kind of
    // weapon (NO_HIT_SOUND for none).
    void (*playSound)(i32 sound) = nullptr;
    i32 (*getHitSound)(i32 material, i32 kind) = nullptr;
};
extern UnitHitHooks Unit_Hit_Hooks;
