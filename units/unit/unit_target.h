// A target holder: a unit (held by a counted reference) or a ground point.
#pragma once

#include "platform/types.h"

class K2Object;

struct UnitTarget {
    u8 inUse;
    K2Object* unit;  // null for a ground target
    i16 x;
    i16 y;
    i16 z;

    // Holds the unit and its current position, with a reference under the
    // caller's trace code: 1; 0 for no unit. Fatal when in use.
    i32 SetUnit(K2Object* target, u32 trace);
    // A ground point, packed x | y << 16: 1. Fatal when in use.
    i32 SetPosition(u32 xy, i32 pz);
    // Drops a held unit's reference; the holder is no longer in use. The
    // release's result, 0 when nothing was held.
    i32 Release();
    // The position, refreshed from a held unit; null when not in use.
    i16* GetPosition();
};
