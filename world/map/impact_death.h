// What an impact does for a unit its hit killed: the shooter's credit and
// bounty, and the death effect and sound.
#pragma once

#include "platform/types.h"

class K2Object;

// The kill counted for the owner; an enemy structure (or a kind-1127 unit)
// pays half its costs to the owner's team.
void Credit_Kill(K2Object* owner, K2Object* unit, i32 damage);
// The death effect chosen by the unit and the weapon's death row, and the
// death sound unless the weapon kills silently.
void Start_Death(K2Object* unit, i32 weaponId);
