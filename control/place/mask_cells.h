// The set cells of a footprint mask as map pixels: cell (c, r) of a box
// whose upper-left corner lies at (left, top) relative to a position covers
// the 16-pixel square from (x + left + 16 c, y + top + 16 r).
#pragma once

#include "platform/types.h"
#include "world/path/path_map.h"

template <class Visit>
void For_Each_Mask_Cell(const u8* mask, i32 columns, i32 rows, i32 left, i32 top, Visit visit) {
    for (i32 r = 0; r < rows; ++r)
        for (i32 c = 0; c < columns; ++c)
            if (mask[r * columns + c]) visit(left + c * PATH_CELL_SIZE, top + r * PATH_CELL_SIZE);
}

// The path grid's cell under a map pixel; null off the grid or without one.
inline PathMapCell* Path_Cell_At(i32 px, i32 py) {
    if (!Path_Map || px < 0 || py < 0) return nullptr;
    return Path_Map->At(px / PATH_CELL_SIZE, py / PATH_CELL_SIZE);
}
