// Whether a screen effect may show on an object: a unit with status bit 32
// shows only the effect of code 24.
#pragma once

#include "platform/types.h"

class K2Object;
struct SFXDef;

i32 CanShowSFXOn(K2Object* object, const SFXDef* row);
