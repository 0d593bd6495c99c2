// What the map's terrain queries know of a tile.
#pragma once

#include "platform/types.h"

class K2Object;

constexpr i32 TILE_KIND_BLOCKS = 1;
constexpr i32 TILE_KIND_RAISED = 64;  // units may pass under it
constexpr i32 TILE_KIND_HIGHER = 128;

// The tile's definition kind (0 without a definition).
i32 Tile_Kind(K2Object* tile);
i32 Is_Raised_Tile(K2Object* tile);
// The terrain cell of a point; 0 when it lies off the terrain.
i32 Terrain_Cell_Of(i32 x, i32 y, i32* column, i32* row);
