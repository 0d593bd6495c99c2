// The path occupancy grid: creation, the filtered cell read and the tests.
#include "world/path/path_map.h"

#include <cstring>
#include <new>

#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "world/path/pick_dest.h"
#include "world/world_hooks.h"

// Null while no grid exists. PathMap_Create makes the grid and PathMap_Destroy frees it together
// with its cells.
PathMap* Path_Map = nullptr;

// Replaces the current grid, which goes even when the new sizes are refused or memory runs out.
i32 PathMap_Create(i32 mapWidth, i32 mapHeight, i32 cellWidth, i32 cellHeight) {
    PathMap_Destroy();
    if (mapWidth <= 0 || mapHeight <= 0 || cellWidth <= 0 || cellHeight <= 0) return 0;
    const i32 columns = mapWidth / cellWidth;
    const i32 rows = mapHeight / cellHeight;
    const u64 bytes = u64{static_cast<u32>(columns)} * static_cast<u32>(rows) * sizeof(PathMapCell);
    // A map smaller than one cell divides to 0 and is refused: 10 pixels at 16 a cell give no
    // column.
    if (columns <= 0 || rows <= 0 || bytes > 0x7FFFFFFF) return 0;
    void* record = New_Mem(sizeof(PathMap));
    if (!record) return 0;
    // The object is built in memory from New_Mem, so it goes back through Free_Mem and not delete.
    auto* map = new (record) PathMap;
    auto* cells = static_cast<PathMapCell*>(New_Mem(static_cast<u32>(bytes)));
    if (!cells) {
        Free_Mem(map);
        return 0;
    }
    std::memset(cells, 0, bytes);
    map->minCell = Pack_XY(0, 0);
    map->maxCell = Pack_XY(columns - 1, rows - 1);
    map->filterMode = PATH_FILTER_NONE;
    map->filterTeam = 0;
    map->mapWidth = mapWidth;
    map->mapHeight = mapHeight;
    map->columns = columns;
    map->rows = rows;
    // Margin and half add up to one less than the cell, or two less when it is rounded down from
    // an odd size: 16 gives 7 and 8, 5 gives 2 and 2. They decide which cells a pixel rectangle
    // covers.
    map->rightMargin = cellWidth - cellWidth / 2 - 1;
    map->halfWidth = cellWidth / 2;
    map->bottomMargin = cellHeight - cellHeight / 2 - 1;
    map->halfHeight = cellHeight / 2;
    map->cellWidth = cellWidth;
    map->cellHeight = cellHeight;
    map->insertedCount = 0;
    map->cells = cells;
    Path_Map = map;
    return 1;
}

void PathMap_Destroy() {
    if (!Path_Map) return;
    Free_Mem(Path_Map->cells);
    Free_Mem(Path_Map);
    Path_Map = nullptr;
}

// The previous game's grid went with PathMap_Destroy at its end.
void PathMap_Reset() {
    PickDest_ClearStack();
    Path_Map = nullptr;
}

// The filter stays until it is set again. GetCell applies it; the tests for free cells and areas
// below do not.
i32 PathMap_SetFilter(u8 mode, i32 team) {
    if (!Path_Map) return 0;
    Path_Map->filterMode = mode;
    Path_Map->filterTeam = team;
    return 1;
}

PathMapCell* PathMap::At(i32 cx, i32 cy) {
    if (cx < 0 || cy < 0 || cx >= columns || cy >= rows) return nullptr;
    return &cells[cx + cy * columns];
}

// Null means nothing is in the way: the cell is empty or its object is filtered out. A cell off
// the grid is reported as an error, so callers must keep to the range.
PathMapCell* PathMap::GetCell(i32 cx, i32 cy, i32 ignoreMoving) {
    PathMapCell* cell = At(cx, cy);
    if (!cell) Report_System_Error(93837535, "%s", "");
    K2Object* o = cell->object;
    if (!o) return nullptr;
    // PATHMAP_KEEP_FLAG makes a moving object count even when moving ones are ignored.
    if (ignoreMoving && o->IsMoving() && !(o->GetFlags() & PATHMAP_KEEP_FLAG)) return nullptr;
    switch (filterMode) {
        case PATH_FILTER_ALLIES:
            // Units of teams not allied to filterTeam are passed over; allied units and objects
            // that are not units still show.
            if (o->IsUnit() && !Team_IsAllied(filterTeam, o->GetTeam())) return nullptr;
            return cell;
        case PATH_FILTER_NO_UNITS:
            return o->IsUnit() ? nullptr : cell;
        default:
            return cell;
    }
}

// The point is in pixels. occupant is written only when an object blocks the cell; off the grid
// the result is 0 and occupant keeps its old value.
i32 PathMap::IsCellFree(u32 point, K2Object** occupant, i32 ignoreMoving) {
    PathMapCell* cell =
        At(Packed_X(point) / cellWidth, (Packed_Y(point) - bottomMargin) / cellHeight);
    if (!cell) return 0;
    if (!cell->object) return 1;
    if (ignoreMoving && cell->object->IsMoving()) return 1;
    if (occupant) *occupant = cell->object;
    return 0;
}

i32 PathMap::IsCellFreeFor(K2Object* object, u32 point, K2Object** occupant) {
    if (!object) return 0;
    PathMapCell* cell =
        At(Packed_X(point) / cellWidth, (Packed_Y(point) - bottomMargin) / cellHeight);
    if (!cell) return 0;
    // An object does not block itself, so its own cell counts as free.
    if (!cell->object || cell->object == object) return 1;
    if (occupant) *occupant = cell->object;
    return 0;
}

i32 PathMap::IsRectFree(u32 upperLeft, u32 lowerRight, K2Object* except) {
    const i32 left = Packed_X(upperLeft);
    const i32 top = Packed_Y(upperLeft);
    const i32 right = Packed_X(lowerRight);
    const i32 bottom = Packed_Y(lowerRight);
    if (left < 0 || top < 0 || right >= mapWidth || bottom >= mapHeight) return 0;
    // The rounding matches Insert_Rect, so these are the cells an insert would go over. A
    // rectangle that covers no cell's middle counts as free.
    for (i32 cy = (top + halfHeight) / cellHeight; cy <= (bottom - bottomMargin) / cellHeight; ++cy)
        for (i32 cx = (left + halfWidth) / cellWidth; cx <= (right - rightMargin) / cellWidth;
             ++cx) {
            K2Object* o = cells[cx + cy * columns].object;
            if (o && o != except) return 0;
        }
    return 1;
}

i32 PathMap::IsAreaFree(i32 kind, i32 flags, i32 x, i32 y, u32 offset, u32 size, K2Object* except) {
    // The same cell range as in Insert_Mask, but from a given position, so a place can be tested
    // before the object is there.
    const i32 c0 = (x + Packed_X(offset)) / cellWidth;
    const i32 c1 = (x + Packed_X(size)) / cellWidth;
    const i32 r0 = (y + Packed_Y(offset)) / cellHeight;
    const i32 r1 = (y + Packed_Y(size)) / cellHeight;
    if (c0 < 0 || c1 >= columns || r0 < 0 || r1 >= rows) return 0;
    if (r1 < r0) return 1;
    // The mask is consumed a byte a cell; a footprint past its buffer is refused.
    if (c1 >= c0 && (c1 - c0 + 1) * (r1 - r0 + 1) > FOOTPRINT_MASK_SIZE) return 0;
    const u8* mask = GetFootprintMask(kind, flags, offset, size);
    if (!mask) return 0;
    i32 k = 0;
    for (i32 cy = r0; cy <= r1; ++cy)
        for (i32 cx = c0; cx <= c1; ++cx, ++k) {
            // Cells outside the mask's shape may be occupied without blocking the area.
            if (!mask[k]) continue;
            K2Object* o = cells[cx + cy * columns].object;
            if (o && o != except) return 0;
        }
    return 1;
}
