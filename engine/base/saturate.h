// Sums and products of numbers that come from files (maps, saves) may leave
// the 32-bit range: they are reckoned in 64 bits and held to its ends.
#pragma once

#include <algorithm>
#include <limits>

#include "platform/types.h"

inline i32 Saturate_I32(i64 v) {
    return static_cast<i32>(
        std::clamp<i64>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}
