// The render states the tiled-image and single-triangle routines set.
#pragma once

#include "engine/display/display_state.h"

constexpr i32 TILE_STATE_DEPTH = 4;   // 0 no depth test or write, 1 normal
constexpr i32 TILE_STATE_FILTER = 7;  // 0 point, 1 linear
constexpr i32 TILE_STATE_BLEND = 31;

// Blend modes, by what they do with a texture bound.
constexpr u32 BLEND_NONE = 0;         // texture x colour, by source alpha
constexpr u32 BLEND_OPAQUE = 1;       // texture x colour, replacing
constexpr u32 BLEND_ADD_TEXTURE = 2;  // texture x colour, added
constexpr u32 BLEND_MULTIPLY = 3;     // the page times the source
constexpr u32 BLEND_ADD = 4;          // source added to the page
constexpr u32 BLEND_COLOR_ONLY = 8;   // the vertex colour, replacing

inline void Set_Tile_State(i32 state, u32 value) {
    Driver_Table.Drv_Set_Render_State(state, value);
}
