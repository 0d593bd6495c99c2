// The outline of a footprint mask: every cell's four edges are counted, and
// the edges counted once lie between a set cell and a clear one (or the
// box's border).
#include <cstring>

#include "control/place/place_cursor.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "world/path/path_map.h"

i32 FootprintColumns(u32 upperLeft, u32 lowerRight) {
    // Both corner cells belong to the box, hence the 1: corners three cell sizes apart span four
    // columns.
    return (Packed_X(lowerRight) - Packed_X(upperLeft)) / PATH_CELL_SIZE + 1;
}

i32 FootprintRows(u32 upperLeft, u32 lowerRight) {
    return (Packed_Y(lowerRight) - Packed_Y(upperLeft)) / PATH_CELL_SIZE + 1;
}

i32 GetBlockOutline(const u8* mask, u32 upperLeft, u32 lowerRight, u8* horizontal, i32 hSize,
                    u8* vertical, i32 vSize) {
    if (!horizontal || !vertical) return 0;
    // Cleared before the size is looked at, so a box without columns or rows still leaves an empty
    // outline and returns 1.
    std::memset(horizontal, 0, static_cast<std::size_t>(hSize));
    std::memset(vertical, 0, static_cast<std::size_t>(vSize));
    const i32 columns = FootprintColumns(upperLeft, lowerRight);
    const i32 rows = FootprintRows(upperLeft, lowerRight);
    if (columns <= 0 || rows <= 0) return 1;
    // There is one more line of edges than of cells in each direction: 2 rows of 3 columns need 9
    // horizontal and 8 vertical edges.
    const i32 hNeed = (rows + 1) * columns;
    const i32 vNeed = rows * (columns + 1);
    if (hSize < hNeed || vSize < vNeed)
        Report_System_Error(3723623, "GetBlockOutline, array size, cur( %d, %d ), need( %d, %d )",
                            hSize, vSize, hNeed, vNeed);
    for (i32 r = 0; r < rows; ++r)
        for (i32 c = 0; c < columns; ++c) {
            if (!mask[r * columns + c]) continue;
            // Neighbouring set cells both count their shared edge. With cells 0 and 1 of the first
            // row set, vertical edge 1 reaches 2 and drops out of the outline.
            ++horizontal[r * columns + c];
            ++horizontal[(r + 1) * columns + c];
            ++vertical[r * (columns + 1) + c];
            ++vertical[r * (columns + 1) + c + 1];
        }
    return 1;
}
