// What the battle panel reads of an SDI spotter's lock.
#pragma once

#include "platform/types.h"

class K2Object;

// The ticks left of the unit's SDI lock: 0 when it has none or none runs.
i32 SDI_Lock_Ticks_Left(K2Object* unit);
