// The terrain tile index: each cell a run of consecutive tiles.
#include "tests/world/world_fixture.h"

namespace world_test {
namespace {

class TerrainIndex : public WorldEnv {};

TEST_F(TerrainIndex, CellsListTheirOwnRunsOnly) {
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
    EXPECT_EQ(Terrain_Tile(0), nullptr);  // no table yet
    EXPECT_EQ(Terrain_Create(0, 2), 0);
    EXPECT_EQ(Terrain_CellTiles(0, 0).count, 0);
}

}  // namespace
}  // namespace world_test
