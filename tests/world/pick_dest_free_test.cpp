// The free-spot searches: nudges, generation order, the search for a free
// start, the map edge, objects taken out of the way, and the fatal limits.
#include "tests/world/pick_dest_fixture.h"
#include "world/path/pick_dest_flood.h"

namespace world_test {
namespace {

class FreeSpot : public PickDestEnv {};

// A 16 x 16 footprint: one cell at (104, 100), two rows when nudged up.
const u32 UL = P(-8, -8);
const u32 LR = P(8, 8);
// A footprint whose one cell at (104, 104) is the point's own cell (6, 6),
// and which reaches into the cell above when nudged up.
const u32 TALL = P(-8, -16);

TEST_F(FreeSpot, NudgesAreTriedInOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<i32, i32>> blocked;  // cells
        i32 x, y;
    };
    const Case cases[] = {
        {"a free centre is nudged up first", {}, 104, 99},
        {"the cell above taken: nudged right", {{6, 5}}, 109, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [cx, cy] : c.blocked) Block(cx, cy, cx, cy);
        PickDestPoint out{};
        ASSERT_EQ(PickDest_FindFreeSpot(P(104, 104), TALL, LR, &out, 150), 1);
        EXPECT_EQ(out.x, c.x);
        EXPECT_EQ(out.y, c.y);
        EXPECT_EQ(out.z, 0);
        for (auto [cx, cy] : c.blocked) Free(cx, cy);
    }
}

TEST_F(FreeSpot, ResultCarriesTheGroundHeight) {
    std::vector<std::vector<TileTraits>> cells(16 * 32);
    cells[3 * 16 + 1] = {{12}};  // terrain cell (1, 3): pixels 64..127, 96..127
    Build_Terrain(16, 32, cells);
    PickDestPoint out{};
    ASSERT_EQ(PickDest_FindFreeSpot(P(104, 110), UL, LR, &out, 150), 1);
    EXPECT_EQ(out.x, 104);
    EXPECT_EQ(out.y, 105);
    EXPECT_EQ(out.z, 12);
}

// The footprint (two cells wide, the row below the point's cell) cannot
// stand on the centre; of the first ring, north and south both fit, and the
// later in stack order wins.
TEST_F(FreeSpot, LaterEntryOfAGenerationWins) {
    const u32 wide = P(24, 8);
    Block(7, 6, 7, 6);  // under the centre and the east neighbour
    Block(5, 6, 5, 6);  // under the west neighbour
    PickDestPoint out{};
    ASSERT_EQ(PickDest_FindFreeSpot(P(104, 100), UL, wide, &out, 150), 1);
    EXPECT_EQ(out.x, 109);  // south, nudged right (nudged up it meets (7, 6))
    EXPECT_EQ(out.y, 116);
    // With the south footprint walled off, north is the one left.
    Block(6, 7, 6, 7);
    ASSERT_EQ(PickDest_FindFreeSpot(P(104, 100), UL, wide, &out, 150), 1);
    EXPECT_EQ(out.x, 104);
    EXPECT_EQ(out.y, 79);
}

TEST_F(FreeSpot, OccupiedCentreSearchesAFreeStartFirst) {
    // No free cell within reach: 0, though a footprint of no cells would fit
    // anywhere, so no footprint was tried.
    Block(0, 0, 20, 20);
    PickDestPoint out{-1, -1, -1};
    EXPECT_EQ(PickDest_FindFreeSpot(P(104, 100), 0, 0, &out, 40), 0);
    EXPECT_EQ(out.x, -1);
    // One free cell in reach: the flood starts there.
    Free(8, 6);  // points (128..143, 103..118)
    ASSERT_EQ(PickDest_FindFreeSpot(P(104, 100), 0, 0, &out, 40), 1);
    EXPECT_EQ(out.x, 136);
    EXPECT_EQ(out.y, 111);
    // Out of reach it is not found.
    EXPECT_EQ(PickDest_FindFreeSpot(P(104, 100), 0, 0, &out, 20), 0);
}

TEST_F(FreeSpot, NothingFitsInRange) {
    Block(0, 0, 63, 63);
    Free(6, 6);  // the centre's cell alone: free, yet too small for the footprint
    PickDestPoint out{};
    EXPECT_EQ(PickDest_FindFreeSpot(P(104, 100), UL, P(40, 8), &out, 150), 0);
    EXPECT_EQ(PickDest_FindFreeSpot(P(104, 100), UL, LR, nullptr, 150), 0);
}

// Centres at the map's edges and corners with scattered blocks and
// footprints that do not contain their spot: every found spot is on the map.
TEST_F(FreeSpot, EdgeBoxesNeverLeaveTheMap) {
    std::mt19937 random(7);
    const u32 footprints[][2] = {
        {UL, LR}, {P(-40, -8), P(-24, 8)}, {P(24, 24), P(40, 40)}, {0, 0}, {P(-8, -40), P(8, -24)}};
    const i32 edges[] = {0, 3, 9, MAP_PIXELS - 9, MAP_PIXELS - 3, MAP_PIXELS - 1};
    for (i32 round = 0; round < 4; ++round) {
        Scatter(random, 3);
        for (i32 ex : edges)
            for (i32 ey : edges)
                for (const auto& f : footprints) {
                    PickDestPoint out{};
                    if (!PickDest_FindFreeSpot(P(ex, ey), f[0], f[1], &out, 70)) continue;
                    EXPECT_TRUE(out.x >= 0 && out.x < MAP_PIXELS && out.y >= 0 &&
                                out.y < MAP_PIXELS)
                        << ex << "," << ey << " -> " << out.x << "," << out.y;
                }
    }
}

TEST_F(FreeSpot, NearObjectStandsAsideOfItself) {
    AttackUnit u(104, 104);
    u.reach = 8;
    ASSERT_EQ(Path_Map->AddBlock(&u), 1);
    ASSERT_EQ(Path_Map->At(6, 6)->object, &u);
    PickDestPoint out{};
    // Its own cell does not count against it: the centre, nudged up.
    ASSERT_EQ(PickDest_NearObject(P(104, 104), &u, &out, 150), 1);
    EXPECT_EQ(out.x, 104);
    EXPECT_EQ(out.y, 99);
    EXPECT_EQ(u.noBlock, 0);
    EXPECT_EQ(Path_Map->At(6, 6)->object, &u);
    // A previous non-blocking state is kept.
    u.SetNoBlock(1);
    ASSERT_EQ(PickDest_NearObject(P(104, 104), &u, &out, 150), 1);
    EXPECT_EQ(u.noBlock, 1);
    EXPECT_EQ(Path_Map->At(6, 6)->object, nullptr);
}

TEST_F(FreeSpot, NearObjectWithoutPathRectangle) {
    TestTile tile(1, 3, {});  // mask 0: no path rectangle
    PickDestPoint out{};
    EXPECT_EQ(PickDest_NearObject(P(104, 100), &tile, &out, 150), 0);
    EXPECT_EQ(PickDest_NearObject(P(104, 100), nullptr, &out, 150), 0);
}

TEST_F(FreeSpot, FatalLimits) {
    struct Case {
        const char* name;
        std::function<void()> body;
        i32 code;
        const char* text;
    };
    const Case cases[] = {
        {"a 99-cell visited grid is refused", [] { PickDest_Flags.Init(P(900, 900), 781); }, 883635,
         "Increase MAX_FLAG_NODE_WIDTH\n"},
        {"through a search",
         [] {
             PickDestPoint out{};
             PickDest_FindFreeSpot(P(500, 500), 0, 0, &out, 800);
         },
         883635, "Increase MAX_FLAG_NODE_WIDTH\n"},
        {"98 cells are not", [] { PickDest_Flags.Init(P(900, 900), 780); }, 0, ""},
        {"a full stack",
         [] {
             PickDest_Flags.Init(P(500, 500), 70);
             PickDest_StackSize = MAX_PICKDEST_DATA;
             PickDest_Push(P(500, 500), 70, 237267);
         },
         237267, "increase MAX_PICKDEST_DATA, newStackSize = 10000, range = 70\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fatal f = Fatal_Of(c.body);
        EXPECT_EQ(f.code, c.code);
        EXPECT_EQ(f.text, c.text);
    }
}

TEST_F(FreeSpot, VisitedGridCoversTheSquareOnly) {
    PickDest_Flags.Init(P(100, 100), 20);  // cells 4..8 each way
    EXPECT_EQ(PickDest_Flags.width, 5);
    EXPECT_EQ(PickDest_Flags.IsVisited(P(100, 100)), 0);
    PickDest_Flags.Mark(P(100, 100));
    EXPECT_EQ(PickDest_Flags.IsVisited(P(110, 108)), 1);  // the same cell
    EXPECT_EQ(PickDest_Flags.IsVisited(P(64, 64)), 0);
    EXPECT_EQ(PickDest_Flags.IsVisited(P(63, 100)), 1);  // off the square
    EXPECT_EQ(PickDest_Flags.IsVisited(P(100, 144)), 1);
    PickDest_Flags.Mark(P(500, 500));  // off the square: nothing written
}

TEST_F(FreeSpot, NewGameEmptiesTheStack) {
    PickDestPoint out{};
    ASSERT_EQ(PickDest_FindFreeSpot(P(104, 100), UL, LR, &out, 150), 1);
    ASSERT_GT(PickDest_StackSize, 0);
    PathMap* grid = Path_Map;
    PathMap_Reset();  // the grid is the ending game's to free
    EXPECT_EQ(PickDest_StackSize, 0);
    EXPECT_EQ(PickDest_Stack[0], 0u);
    Path_Map = grid;
}

}  // namespace
}  // namespace world_test
