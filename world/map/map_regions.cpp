// Terrain tiles in the path grid, and the numbering of connected regions.
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "world/map/map.h"
#include "world/map/map_terrain.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"

namespace {

// A slope piece stacked on the piece below shares that piece's block.
bool Shares_Block(i32 previous, i32 code) {
    // Any piece on top of codes 58 to 61 shares; otherwise only 6 on 2 and 5 on 1 do.
    return (previous >= 58 && previous <= 61) || (previous == 2 && code == 6) ||
           (previous == 1 && code == 5);
}

// The first tile speaks for its cell. A cell without tiles gives -1, which keeps it apart from 0,
// the mark of a cell not yet numbered.
i32 First_Region(i32 column, i32 row) {
    const CellTiles run = Terrain_CellTiles(column, row);
    K2Object* tile = run.count ? Terrain_Tile(run.first) : nullptr;
    return tile ? tile->GetRegion() : -1;
}

// Numbers every tile of the cell, so all of them agree with the first, the one that is read back.
void Set_Region(i32 column, i32 row, i32 region) {
    const CellTiles run = Terrain_CellTiles(column, row);
    for (i32 i = 0; i < run.count; ++i)
        if (K2Object* tile = Terrain_Tile(run.first + i)) tile->SetRegion(region);
}

// The list is a queue: Run takes cells from the front while new ones join at the end. The caller
// owns the list and resets count before each region.
struct Flood {
    Map& map;
    u32* list;
    i32 count;
    i32 region;

    void Append(i32 column, i32 row) {
        if (count >= MAP_REGION_LIST) Report_System_Error(45646753, "%s", "");
        list[count++] = Pack_XY(column, row);
    }
    // Whether the cell joins the region and spreads it further. A cell
    // without tiles never joins.
    bool Visit(i32 column, i32 row, i32 height) {
        if (column < 0 || row < 0 || column >= Terrain_Tiles.columns || row >= Terrain_Tiles.rows)
            return false;
        // Passing over numbered cells is what ends the flood, and it keeps a cell from entering
        // the list twice.
        if (First_Region(column, row) != 0) return false;
        if (!map.IsCellBlocked(column, row)) {
            Set_Region(column, row, region);
            return true;
        }
        // A blocked cell level with the cell that reached it takes the region number, but the
        // flood does not spread on from it.
        if (map.GetGroundHeight(column * TERRAIN_CELL_WIDTH, row * TERRAIN_CELL_HEIGHT) == height)
            Set_Region(column, row, region);
        return false;
    }
    void Run(i32 column, i32 row) {
        i32 taken = 0;
        Append(column, row);
        while (taken < count) {
            const u32 cell = list[taken++];
            const i32 c = Packed_X(cell);
            const i32 r = Packed_Y(cell);
            const i32 h = map.GetGroundHeight(c * TERRAIN_CELL_WIDTH, r * TERRAIN_CELL_HEIGHT);
            // Numbers the starting cell, which was appended without a region. Later cells got
            // theirs before joining the list, so for them this does nothing.
            Visit(c, r, h);
            static constexpr i32 kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : kSteps)
                if (Visit(c + step[0], r + step[1], h)) Append(c + step[0], r + step[1]);
        }
    }
};

}  // namespace

// Only a cell with at least one tile that is not raised can be blocked; without a path grid none
// is.
i32 Map::IsCellBlocked(i32 column, i32 row) {
    if (!Path_Map) return 0;
    const CellTiles run = Terrain_CellTiles(column, row);
    bool ground = false;
    for (i32 i = 0; i < run.count && !ground; ++i) {
        K2Object* tile = Terrain_Tile(run.first + i);
        ground = tile && !Is_Raised_Tile(tile);
    }
    if (!ground) return 0;
    // One terrain cell spans four path cells across and two down: column 3, row 2 covers cx 12 to
    // 15 and cy 4 to 5.
    for (i32 cy = 2 * row; cy <= 2 * row + 1; ++cy)
        for (i32 cx = 4 * column; cx <= 4 * column + 3; ++cx) {
            PathMapCell* cell = Path_Map->At(cx, cy);
            if (cell && cell->object) return 1;
        }
    return 0;
}

// Regions count up from 1 in row order. Tiles must still hold region 0, and the path grid must
// already hold its blocks, since they decide where a flood stops.
void Map::ComputeRegions() {
    auto* list = static_cast<u32*>(New_Mem(MAP_REGION_LIST * sizeof(u32)));
    if (!list) Report_System_Error(45646753, "%s", "");
    Flood flood{*this, list, 0, 1};
    for (i32 row = 0; row < Terrain_Tiles.rows; ++row)
        for (i32 column = 0; column < Terrain_Tiles.columns; ++column) {
            // A blocked cell never starts a region; it keeps 0 unless a flood at its own height
            // reaches it.
            if (First_Region(column, row) != 0 || IsCellBlocked(column, row)) continue;
            flood.count = 0;
            flood.Run(column, row);
            ++flood.region;
        }
    Free_Mem(list);
}

void Map::InsertTileBlocks() {
    if (!Path_Map) return;
    for (i32 row = 0; row < Terrain_Tiles.rows; ++row)
        for (i32 column = 0; column < Terrain_Tiles.columns; ++column) {
            const CellTiles run = Terrain_CellTiles(column, row);
            // Reset for each cell, so the lowest piece never shares a block with another cell's.
            i32 previous = -1;
            for (i32 i = 0; i < run.count; ++i) {
                K2Object* tile = Terrain_Tile(run.first + i);
                if (!tile) continue;
                const i32 code = tile->GetShapeCode();
                if (!Is_Raised_Tile(tile) && !Shares_Block(previous, code) &&
                    !Path_Map->AddFixedBlock(tile))
                    Report_System_Error(4726126, "Inserting Tile Block to path map error\n");
                // Updated for raised and sharing pieces too, because the next piece is judged by
                // the one directly below it. Code 6 on code 2 thus adds a single block.
                previous = code;
            }
        }
}
