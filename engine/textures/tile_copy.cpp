/*
 * Clears a square tile, then copies in, row by row, the part of the picture that overlaps it.
 */
#include "engine/textures/tile_copy.h"

#include <algorithm>
#include <cstring>

void Copy_Tile_Pixels(u16* tile, i32 side, const u16* picture, i32 width, i32 height, i32 x0,
                      i32 y0) {
    std::memset(tile, 0, static_cast<std::size_t>(side) * side * 2);
    // Held at 0 or more because it becomes an unsigned byte count below; a negative row count
    // merely skips the loop. With side 256, width 300 and x0 256, 44 columns are copied.
    const i32 columns = std::max(std::min(side, width - x0), 0);
    const i32 rows = std::min(side, height - y0);
    for (i32 r = 0; r < rows; ++r)
        std::memcpy(tile + static_cast<std::size_t>(r) * side,
                    picture + static_cast<std::size_t>(y0 + r) * width + x0,
                    static_cast<std::size_t>(columns) * 2);
}
