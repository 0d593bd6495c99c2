// The colour lookup PAL.CLM of the shape tests' paletted sets: a distinct
// colour for every entry, entry PAL_MARKER the marker.
#pragma once

#include "platform/types.h"

constexpr u32 PAL_MARKER = 7;

inline u32 Pal_Colour(int i) {
    return (static_cast<u32>(i) * 0x2F1D0Bu + 0x102030u) & 0xFFFFFF;
}
