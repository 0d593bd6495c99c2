// The corner search: the push direction from the route's two legs and the
// side flag, the depth from the instance index, the fallback nearer the
// corner, and the map edge.
#include "tests/world/pick_dest_fixture.h"

namespace world_test {
namespace {

class CornerSearch : public PickDestEnv {
  protected:
    // A corner at (200, 200), path cell (12, 12), searched with range 70.
    static i32 Search(u32 previous, u32 next, i32 side, i32 index, u32* out) {
        return PickDest_SearchInDirection(previous, P(200, 200), next, side, out, 70, index);
    }
};

const u32 NORTH = P(200, 100);
const u32 SOUTH = P(200, 300);
const u32 EAST = P(300, 200);
const u32 WEST = P(100, 200);

TEST_F(CornerSearch, PushesAlongTheBisectorToTheIndexDepth) {
    struct Case {
        const char* name;
        u32 previous, next;
        i32 side, index;
        i32 x, y;
    };
    const Case cases[] = {
        {"an index that is a multiple of 5 keeps the corner", NORTH, EAST, 0, 10, 200, 200},
        {"north to south, side 1: west, two cells", NORTH, SOUTH, 1, 7, 168, 200},
        {"west to east, side 0: north", WEST, EAST, 0, 2, 200, 168},
        {"west to east, side 1: south", WEST, EAST, 1, 2, 200, 232},
        {"north to east, side 0: north-east, both ways deep", NORTH, EAST, 0, 2, 232, 168},
        {"north to east, side 1: south-west", NORTH, EAST, 1, 2, 168, 232},
        {"three cells west", NORTH, SOUTH, 1, 3, 152, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 out = 0;
        ASSERT_EQ(Search(c.previous, c.next, c.side, c.index, &out), 1);
        EXPECT_EQ(Packed_X(out), c.x);
        EXPECT_EQ(Packed_Y(out), c.y);
    }
}

TEST_F(CornerSearch, MovingUnitsDoNotCount) {
    TestUnit mover(1001, 200, 200);
    mover.moving = 1;
    Path_Map->At(12, 12)->object = &mover;
    u32 out = 0;
    ASSERT_EQ(Search(NORTH, EAST, 0, 5, &out), 1);
    EXPECT_EQ(out, P(200, 200));
}

TEST_F(CornerSearch, OccupiedCornerAndWalls) {
    u32 out = 0;
    // Depth 0 with the corner taken: the whole first ring is deep enough,
    // and its last entry (west) wins.
    Block(12, 12, 12, 12);
    ASSERT_EQ(Search(NORTH, SOUTH, 1, 0, &out), 1);
    EXPECT_EQ(out, P(184, 200));
    // Two cells west walled off: the fallback nearest the corner's line (the
    // first entry of the best value, north of the corner).
    Block(10, 0, 10, 63);
    ASSERT_EQ(Search(NORTH, SOUTH, 1, 2, &out), 1);
    EXPECT_EQ(out, P(200, 184));
    // Hemmed in: 0, and the corner comes back.
    Block(11, 11, 13, 13);
    out = 0;
    EXPECT_EQ(Search(NORTH, SOUTH, 1, 2, &out), 0);
    EXPECT_EQ(out, P(200, 200));
    EXPECT_EQ(Search(NORTH, SOUTH, 1, 2, nullptr), 0);
}

TEST_F(CornerSearch, EdgeCornersStayOnTheMap) {
    // A corner just off the map is not a place to stand, though the grid
    // reads its cell as cell 0 (and so as the visited cell of (11, 100)).
    u32 out = 0;
    EXPECT_EQ(PickDest_SearchInDirection(NORTH, P(-5, 100), SOUTH, 0, &out, 70, 0), 0);
    std::mt19937 random(11);
    const i32 edges[] = {0, 2, 7, MAP_PIXELS - 7, MAP_PIXELS - 2, MAP_PIXELS - 1};
    const i32 legs[][2] = {{-100, 0}, {100, 0}, {0, -100}, {0, 100}, {70, 70}, {-70, 70}};
    for (i32 round = 0; round < 3; ++round) {
        Scatter(random, 4);
        for (i32 ex : edges)
            for (i32 ey : edges)
                for (const auto& a : legs)
                    for (const auto& b : legs)
                        for (i32 index = 0; index < 5; ++index) {
                            const u32 corner = P(ex, ey);
                            out = 0;
                            if (!PickDest_SearchInDirection(P(ex + a[0], ey + a[1]), corner,
                                                            P(ex + b[0], ey + b[1]), index & 1,
                                                            &out, 70, index))
                                continue;
                            EXPECT_TRUE(Packed_X(out) >= 0 && Packed_X(out) < MAP_PIXELS &&
                                        Packed_Y(out) >= 0 && Packed_Y(out) < MAP_PIXELS)
                                << ex << "," << ey << " -> " << Packed_X(out) << ","
                                << Packed_Y(out);
                        }
    }
}

}  // namespace
}  // namespace world_test
