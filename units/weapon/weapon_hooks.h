// What the weapon step asks of code above the units: the team's damage
// upgrade and the flying mover's flight state. Empty, there is no upgrade
// and no mover is in flight.
#pragma once

#include "platform/types.h"

class K2Object;

struct WeaponHooks {
    // The damage upgrade of a team (by index) for a unit kind.
    i32 (*damageUpgrade)(i32 team, i32 unitId) = nullptr;
    // The flight-state byte of the owner's flying mover; 0 for other movers.
    i32 (*flightState)(K2Object* owner) = nullptr;
};
extern WeaponHooks Weapon_Hooks;
