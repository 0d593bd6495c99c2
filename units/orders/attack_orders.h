// The handlers of the attack orders: a unit (2000, 2008, 7000, 8000), a place
// on the ground (12000) and the unit's own position (5013). Each runs when
// its order starts and whenever the unit's weapon changes its mode (0
// stopped, 3 firing in range, 4 out of range, 6 in range while still
// moving) or its approach ends.
#pragma once

#include "platform/types.h"

// Puts the handlers under their codes: 0 when one of them cannot be put.
i32 Register_Attack_Orders();

// The weapon's modes the handlers act on.
enum WeaponMode : i32 {
    WEAPON_MODE_STOPPED = 0,
    WEAPON_MODE_FIRING = 3,
    WEAPON_MODE_OUT_OF_RANGE = 4,
    WEAPON_MODE_IN_RANGE_MOVING = 6
};
