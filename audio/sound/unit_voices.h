// The voices of a unit kind: its select and order voices and its death
// sound, from the sound table's rows of its unit row (kind - 1000).
#pragma once

#include "platform/types.h"

class ObjectDef;
class K2Object;

// One of the two voices, by the parity of the millisecond clock (odd: the
// first); 0 for a kind without a unit row.
i32 PickSelectSound(ObjectDef* definition);
i32 PickOrderSound(ObjectDef* definition);
i32 Death_Sound(K2Object* unit);
