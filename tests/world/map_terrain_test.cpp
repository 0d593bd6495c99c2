// Terrain queries over a small terrain of ground, raised, higher, blocking
// and empty cells, the regions numbered over it, and the tile blocks.
#include "tests/world/world_fixture.h"

namespace world_test {
namespace {

class Terrain : public WorldEnv {
  protected:
    // 5 x 2 cells (320 x 64 pixels):
    //   row 0: ground 64 | raised 128 only | raised 128 over ground -64 | none | ground -192
    //   row 1: ground 192 | higher 0 | blocking ground 0 | ground 0 | ground -128
    void SetUp() override {
        WorldEnv::SetUp();
        Build_Terrain(5, 2,
                      {{{64, &g_ground, 0, 0, 0, 0x1106}},  // RGB565 (16, 32, 48)
                       {{128, &g_raised, 0xFF, 7}},
                       {{128, &g_raised, 0, 0, 0, 0x001F}, {-64, &g_ground}},  // (0, 0, 248)
                       {},
                       {{-192, &g_ground, 0, 0, 0, 0x0040}},  // (0, 8, 0)
                       {{192, &g_ground, 0, 0, 0, 0xF79E}},   // (240, 240, 240)
                       {{0, &g_higher, 0, 0, 1}},
                       {{0, &g_ground, 0xFF, 3}},
                       {{0, &g_ground}},
                       {{-128, &g_ground}}});
        map = Make_Map(5, 2);
    }
    Map* map = nullptr;
};

TEST_F(Terrain, GroundHeights) {
    struct Case {
        i32 x, y, height;
    } cases[] = {
        {-1, 0, 0},     {320, 0, 0},  {0, 64, 0},
        {0, -1, 0},     {10, 10, 64}, {70, 10, 0},  // raised only
        {130, 10, -64},                             // the ground under the raised tile
        {200, 10, 0},                               // no present tile: never the next cell's
        {10, 40, 192},  {70, 40, 1},  {319, 63, -128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map->GetGroundHeight(c.x, c.y), c.height) << c.x << "," << c.y;
    K2Object* tile = nullptr;
    map->GetGroundHeight(130, 10, &tile);
    EXPECT_EQ(tile, g_tiles[3].get());
    map->GetGroundHeight(70, 10, &tile);
    EXPECT_EQ(tile, nullptr);
    EXPECT_EQ(Map_GroundHeight(10, 10), 64);
    EXPECT_EQ(Map_GroundHeightBelow(130, 10, 0), -64);
    EXPECT_EQ(Map_GroundHeightBelow(130, 10, -100), 0);
    i32 height = 0;
    EXPECT_EQ(map->GroundPoint(Pack_XY(10, 40), &height), Pack_XY(10, 40));
    EXPECT_EQ(height, 192);
    EXPECT_EQ(map->GroundPoint(Pack_XY(-1, 40), &height), 0xFFFFFFFFu);
    EXPECT_EQ(height, -1);
}

TEST_F(Terrain, RaisedTilesSlopesAndColours) {
    EXPECT_EQ(map->CellHasRaisedTile(1, 0), 1);
    EXPECT_EQ(map->CellHasRaisedTile(0, 0), 0);
    EXPECT_EQ(map->CellHasRaisedTile(3, 0), 0);
    EXPECT_EQ(map->CellHasRaisedTile(9, 0), 0);
    TestUnit low(1001, 70, 10, 0, 0), high(1001, 70, 10, 0, 200);
    EXPECT_EQ(map->IsUnderRaisedTile(&low), 1);
    EXPECT_EQ(map->IsUnderRaisedTile(&high), 0);
    EXPECT_EQ(Fatal_Of([&] { map->IsUnderRaisedTile(nullptr); }).code, 12344321);
    EXPECT_EQ(map->GetSlopeKindInRect(Pack_XY(0, 0), Pack_XY(1, 2)), 0);
    EXPECT_EQ(map->GetSlopeKindInRect(Pack_XY(0, 0), Pack_XY(2, 2)), 1);
    EXPECT_EQ(map->GetSlopeKindInRect(Pack_XY(-5, -5), Pack_XY(100, 100)), 1);
    struct Case {
        i32 column, row;
        u32 colour;
    } colours[] = {{0, 0, 0x142434},  // level 1: +4
                   {2, 0, 0x0909FF},  // level 2: +9, clamped at 255
                   {0, 1, 0xFFFFFF},  // level 3: +16, clamped
                   {4, 0, 0x000100},  // level -3: -7, clamped at 0
                   {4, 1, 0x000000},  // level -2: -5
                   {3, 0, 0}};        // no tiles
    for (const Case& c : colours)
        EXPECT_EQ(map->GetMinimapColor(c.column, c.row), c.colour) << c.column << "," << c.row;
}

TEST_F(Terrain, RegionsJoinTheBlockedEdgeOfTheirHeight) {
    auto region = [](i32 k) { return g_tiles[static_cast<std::size_t>(k)]->GetRegion(); };
    // Left group; the raised-only cell and the higher tile join it.
    for (i32 k : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(region(k), 1) << k;
    // Right group, with the blocked cell of the same height at its edge.
    for (i32 k : {4, 7, 8, 9}) EXPECT_EQ(region(k), 2) << k;
    EXPECT_EQ(map->IsCellBlocked(2, 1), 1);
    EXPECT_EQ(map->IsCellBlocked(3, 0), 0);  // no tiles
    EXPECT_EQ(Map_GetRegionAt(10, 10, 64), 1);
    EXPECT_EQ(Map_GetRegionAt(10, 10, 0), 1);
    EXPECT_EQ(Map_GetRegionAt(10, 10, 65), 0);
    EXPECT_EQ(Map_GetRegionAt(200, 10, 0), 0);
    EXPECT_EQ(Map_GetRegionAt(-1, 10, 0), 0);
}

TEST_F(Terrain, RaisedOnlyCellIsNeverBlocked) {
    TestUnit u(1001, 90, 20);
    u.reach = 20;
    ASSERT_EQ(Path_Map->AddBlock(&u), 1);
    ASSERT_NE(Path_Map->At(5, 1)->object, nullptr);
    EXPECT_EQ(map->IsCellBlocked(1, 0), 0);
    Path_Map->RemoveBlock(&u);
}

TEST_F(Terrain, TileBlocksSkipStackedPiecesAndRaisedTiles) {
    // The blocking tile of cell (2, 1) is in; the raised tile's mask is not.
    EXPECT_EQ(Path_Map->At(8, 2)->object, g_tiles[7].get());
    EXPECT_EQ(Path_Map->At(4, 0)->object, nullptr);
    struct Case {
        i32 lower, upper;
        bool inserted;
    } cases[] = {{58, 5, false}, {61, 3, false}, {2, 6, false}, {1, 5, false},
                 {3, 5, true},   {2, 5, true},   {1, 6, true}};
    for (const Case& c : cases) {
        delete CurrentMap;
        Build_Terrain(1, 1, {{{0, &g_ground, 0xF0, c.lower}, {0, &g_ground, 0xFF, c.upper}}});
        map = Make_Map(1, 1);
        EXPECT_EQ(Path_Map->At(0, 1)->object == g_tiles[1].get(), c.inserted)
            << c.lower << " " << c.upper;
        EXPECT_EQ(Path_Map->At(0, 0)->object, g_tiles[c.inserted ? 1 : 0].get());
    }
}

}  // namespace
}  // namespace world_test
