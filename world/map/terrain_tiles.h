// The terrain as the map's queries read it: the tile table and the terrain
// tile index that loading fills. Each terrain cell (64 x 32 pixels) lists
// its tiles as a run of consecutive table indexes; a cell without a present
// tile has none, so every terrain query finds nothing there.
#pragma once

#include "platform/types.h"

class K2Object;

constexpr i32 TERRAIN_CELL_WIDTH = 64;
constexpr i32 TERRAIN_CELL_HEIGHT = 32;
constexpr u16 TERRAIN_NO_TILE = 0xFFFF;
constexpr i32 TERRAIN_MAX_TILES = 65535;

struct TerrainTiles {
    u16* first = nullptr;  // per cell (column + row x columns): its first tile, or none
    u8* counts = nullptr;  // per cell: its number of tiles
    i32 columns = 0;
    i32 rows = 0;
    // The tile table: its size and its tile at an index (set by the table).
    i32 tileCount = 0;
    K2Object* (*TileAt)(i32 index) = nullptr;
};
extern TerrainTiles Terrain_Tiles;

// Allocates an index of columns x rows empty cells (freeing the last); 0
// when the size is not positive or the memory is missing.
i32 Terrain_Create(i32 columns, i32 rows);
void Terrain_Free();

// Lists table index i as the next tile of its cell. 0 (nothing changed) when
// the cell is off the terrain, i is not a table index below 65535, or i does
// not directly follow the cell's last tile.
i32 Terrain_IndexTile(i32 column, i32 row, i32 i);

// The cell's tiles: table indexes first .. first + count - 1; count 0 for a
// cell off the terrain or without tiles.
struct CellTiles {
    i32 first;
    i32 count;
};
CellTiles Terrain_CellTiles(i32 column, i32 row);
K2Object* Terrain_Tile(i32 index);
