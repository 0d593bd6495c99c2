// Frame numbers compared across the 2^32 wrap: a frame is after another when
// it lies less than half the range ahead of it.
#pragma once

#include "platform/types.h"

// A machine's frame cannot jump this far at once: such a frame is dropped.
constexpr u32 NET_FRAME_AHEAD_LIMIT = 500;

inline bool Net_Frame_After(u32 frame, u32 other) {
    return static_cast<i32>(frame - other) > 0;
}

inline bool Net_Frame_Too_Far(u32 current, u32 frame) {
    return Net_Frame_After(frame, current) && frame - current >= NET_FRAME_AHEAD_LIMIT;
}
