// The repair, conversion and hero orders: a worker repairing a unit or
// structure (4010), converting an enemy unit (4009) and stopping it (5011),
// a hero switching its weapon (5005) and changing its mode (5006). The last
// two act the moment they arrive where they can (the immediate parts).
#pragma once

#include "platform/types.h"

// The repair order's code, ORDER_REPAIR, comes with the workers.
constexpr i32 ORDER_CONVERT = 4009;
constexpr i32 ORDER_CANCEL_EFFECT = 5011;

// Mask 1: the hero's change of mode runs.
constexpr u32 EFFECT_CHANGING_MODE = 0x1000000;

// Puts the handlers under their codes: 0 when one of them cannot be put.
i32 Register_Hero_Orders();
