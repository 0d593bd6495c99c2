// A square texture tile cut out of a larger 16-bit picture: the tiles of a
// movie frame and of the battle panel's surfaces are filled this way.
#pragma once

#include "platform/types.h"

// Fills the side x side square at tile with the picture's pixels from
// (x0, y0) on, clipped to the picture; what lies past it is 0.
void Copy_Tile_Pixels(u16* tile, i32 side, const u16* picture, i32 width, i32 height, i32 x0,
                      i32 y0);
