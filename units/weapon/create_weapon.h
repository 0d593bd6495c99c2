// The weapon factory: a weapon definition id becomes the weapon object of
// its kind.
#pragma once

#include "platform/types.h"

class Weapon;

// Null when the heap is full; a missing definition is fatal.
Weapon* Create_Weapon(i32 id);
