// The numbers of the driver render states that the model, image and driver
// code set by name.
#pragma once

#include "platform/types.h"

constexpr i32 STATE_DEPTH = 4;          // 0 no depth test or write, 1 normal
constexpr i32 STATE_FILTER = 7;         // 0 point, 1 linear
constexpr i32 STATE_COLOUR_OP = 26;     // how texture and vertex colours combine
constexpr i32 STATE_ALPHA_SOURCE = 29;  // where a pixel's alpha comes from
constexpr i32 STATE_BLEND_MODE = 31;    // the blend modes of tiled_states.h
