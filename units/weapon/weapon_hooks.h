// What the weapon step asks of its owner's kind and of code above the
// units: the minor of the owner's motion (the unit's, filled with the
// weapons), the team's damage upgrade and the flying mover's flight state.
// Empty, the minor is 0, there is no upgrade and no mover is in flight.
#pragma once

#include "platform/types.h"

class K2Object;

struct WeaponHooks {
    i32 (*currentMinor)(K2Object* owner) = nullptr;
    // The damage upgrade of a team (by index) for a unit kind.
    i32 (*damageUpgrade)(i32 team, i32 unitId) = nullptr;
    // The flight-state byte of the owner's flying mover; 0 for other movers.
    i32 (*flightState)(K2Object* owner) = nullptr;
};
extern WeaponHooks Weapon_Hooks;
