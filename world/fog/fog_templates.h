// The sight templates and the fog frame table.
#pragma once

#include "platform/types.h"

// A square mask of side 2k + 5: 0 outside, 1 rim (explores), 2 inner ring,
// 3 core.
struct FogTemplate {
    i32 width;
    i32 height;
    const u8* values;  // row-major
};
extern const FogTemplate Fog_Templates[12];

// The fog frame of a 2 x 2 block by the sight of its cells, indexed by
// top-left x 64 + top-right x 16 + bottom-right x 4 + bottom-left; 0 = none.
extern const u8 Fog_Frame_Table[256];
constexpr i32 FOG_FRAME_NEVER_SEEN = 1;
constexpr i32 FOG_FRAME_ALL_CORE = 34;
