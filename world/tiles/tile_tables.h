// The compiled-in tile lookups: slope kinds, the layouts and sort heights of
// multi-cell sections, old shape codes, and the path block masks.
#pragma once

#include "platform/types.h"

constexpr i32 TILE_KIND_BLOCKING = 1;
constexpr i32 TILE_KIND_ANIMATED = 64;
constexpr i32 TILE_KIND_LIFTED = 128;
constexpr i32 WORLD_TILE_DEFINITIONS = 11;
constexpr i32 SECTION_COLUMNS = 5;
constexpr i32 SECTION_ROWS = 8;

// The definition base of a world type (1, 2, 4 -> 0, 100, 200); -1 for
// another type.
i32 World_Tile_Base(i32 worldType);
// The slope kind of a shape code for a tile of that kind; -1 when the code
// has none.
i32 Tile_Slope_Kind(i32 tileKind, i32 shapeCode);
// Where a section variant stands in its layout; 0 when it is missing or the
// code is not a section.
i32 Section_Position(i32 shapeCode, i32 variant, i32* column, i32* row);
// 1 when that sub-cell of a section of code 60 or 61 sorts 64 lower.
i32 Section_Sorts_Lower(i32 shapeCode, i32 column, i32 row);
// Old raised-tile codes 28..59 of maps before version 2: the code and
// variant they stand for; 0 for 28, 30, 44 and 45. Other codes stay.
i32 Convert_Old_Shape_Code(i32 code, i32* newCode, i32* variant);
// The 8-bit path block mask of a blocking tile's shape (0x80 the upper-left
// path cell, then left to right, upper row first).
u8 Tile_Block_Mask(i32 definitionId, i32 shapeCode, i32 variant);
// The drawing height offset only definition 0's shapes have.
i32 Tile_Draw_Offset(i32 definitionId, i32 shapeCode, i32 variant);
