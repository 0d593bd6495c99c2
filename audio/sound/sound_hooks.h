// What placing a sound asks of the map, the fog and the view, which sit
// above the sound system. Empty, every point is on the map and seen, and
// the view is centred on cell (0, 0).
#pragma once

#include "platform/types.h"

struct SoundHooks {
    i32 (*pointOnMap)(u32 xy) = nullptr;
    // Seen by the local team (or the whole map revealed).
    i32 (*pointSeen)(u32 xy) = nullptr;
    // The centre of the visible map area, in 64-pixel cells.
    void (*viewCentreCell)(i32* cx, i32* cy) = nullptr;
};
extern SoundHooks Sound_Hooks;
