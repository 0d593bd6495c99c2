// The terrain tile index: runs of consecutive tiles per cell.
#include "world/map/terrain_tiles.h"

#include <gtest/gtest.h>

#include "engine/memory/heap.h"

namespace {

TEST(TerrainTiles, CellsListTheirOwnRunsOnly) {
    static const u32 heap = Init_Mem(1 << 20, 8 << 20, 1000);
    ASSERT_NE(heap, 0u);
    ASSERT_EQ(Terrain_Create(3, 2), 1);
    EXPECT_EQ(Terrain_IndexTile(0, 0, 0), 1);
    EXPECT_EQ(Terrain_IndexTile(0, 0, 1), 1);
    EXPECT_EQ(Terrain_IndexTile(2, 0, 2), 1);
    EXPECT_EQ(Terrain_CellTiles(0, 0).count, 2);
    // A cell left without a present tile has none, never its neighbour's.
    EXPECT_EQ(Terrain_CellTiles(1, 0).count, 0);
    EXPECT_EQ(Terrain_CellTiles(2, 0).first, 2);
    EXPECT_EQ(Terrain_CellTiles(2, 0).count, 1);
    EXPECT_EQ(Terrain_IndexTile(0, 0, 5), 0);  // not the next of its run
    EXPECT_EQ(Terrain_IndexTile(3, 0, 3), 0);  // off the terrain
    EXPECT_EQ(Terrain_IndexTile(1, 1, 65535), 0);
    EXPECT_EQ(Terrain_CellTiles(-1, 0).count, 0);
    Terrain_Free();
}

}  // namespace
