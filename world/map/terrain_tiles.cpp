/*
 * Holds one index for the terrain: per cell, the first tile number and the length of its run of
 * consecutive tiles. Terrain_Create must come first; Terrain_IndexTile then grows the runs, which
 * needs the tiles of a cell in rising order without gaps. Terrain_CellTiles gives a cell's run,
 * and Terrain_Tile turns a number from it into the tile.
 */
#include "world/map/terrain_tiles.h"

#include <cstring>

#include "engine/memory/heap.h"

TerrainTiles Terrain_Tiles;

namespace {
// Cells lie row by row: with 10 columns, column 3 of row 2 is 23. Without an index, or off the
// terrain, it gives -1.
i32 Cell_Index(i32 column, i32 row) {
    const TerrainTiles& t = Terrain_Tiles;
    if (!t.first || column < 0 || row < 0 || column >= t.columns || row >= t.rows) return -1;
    return column + row * t.columns;
}
}  // namespace

i32 Terrain_Create(i32 columns, i32 rows) {
    Terrain_Free();
    if (columns <= 0 || rows <= 0) return 0;
    const u64 cells = u64{static_cast<u32>(columns)} * static_cast<u32>(rows);
    // Tested in 64 bits, before the casts to 32 bits below could cut the size.
    if (cells * sizeof(u16) > 0x7FFFFFFF) return 0;
    auto* first = static_cast<u16*>(New_Mem(static_cast<u32>(cells * sizeof(u16))));
    auto* counts = static_cast<u8*>(New_Mem(static_cast<u32>(cells)));
    if (!first || !counts) {
        if (first) Free_Mem(first);
        if (counts) Free_Mem(counts);
        return 0;
    }
    for (u64 k = 0; k < cells; ++k) first[k] = TERRAIN_NO_TILE;
    std::memset(counts, 0, cells);
    TerrainTiles& t = Terrain_Tiles;
    t.first = first;
    t.counts = counts;
    t.columns = columns;
    t.rows = rows;
    return 1;
}

void Terrain_Free() {
    TerrainTiles& t = Terrain_Tiles;
    if (t.first) Free_Mem(t.first);
    if (t.counts) Free_Mem(t.counts);
    t.first = nullptr;
    t.counts = nullptr;
    t.columns = t.rows = 0;
}

i32 Terrain_IndexTile(i32 column, i32 row, i32 i) {
    const i32 cell = Cell_Index(column, row);
    if (cell < 0 || i < 0 || i >= TERRAIN_MAX_TILES) return 0;
    TerrainTiles& t = Terrain_Tiles;
    if (t.first[cell] == TERRAIN_NO_TILE) {
        t.first[cell] = static_cast<u16>(i);
        t.counts[cell] = 1;
        return 1;
    }
    // A run that starts at 100 and has 3 tiles takes only 103 next. At 255 the u8 count is full,
    // and one more would wrap it to 0.
    if (i != t.first[cell] + t.counts[cell] || t.counts[cell] == 255) return 0;
    ++t.counts[cell];
    return 1;
}

CellTiles Terrain_CellTiles(i32 column, i32 row) {
    const i32 cell = Cell_Index(column, row);
    if (cell < 0 || Terrain_Tiles.first[cell] == TERRAIN_NO_TILE) return {0, 0};
    return {Terrain_Tiles.first[cell], Terrain_Tiles.counts[cell]};
}

K2Object* Terrain_Tile(i32 index) {
    const TerrainTiles& t = Terrain_Tiles;
    if (!t.TileAt || index < 0 || index >= t.tileCount) return nullptr;
    return t.TileAt(index);
}
