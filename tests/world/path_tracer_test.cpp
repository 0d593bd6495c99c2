// The path tracer on drawn grids: its arguments and trivial requests, routes
// round obstacles, goals inside objects and behind walls, the waypoint limit,
// the top-edge rule, the side flags and the side marks it leaves behind.
#include <cmath>
#include <string>
#include <vector>

#include "tests/world/path_tracer_fixture.h"

namespace world_test {
namespace {

// 32 x 16 path cells (8 x 8 tiles).
const std::vector<std::string> OPEN(16, std::string(32, '.'));

std::vector<std::string> With(std::vector<std::string> rows,
                              const std::vector<std::pair<i32, i32>>& walls, char c = '#') {
    for (auto [x, y] : walls) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
    return rows;
}

// A vertical wall at column x from row top to row bottom.
std::vector<std::pair<i32, i32>> Column(i32 x, i32 top, i32 bottom) {
    std::vector<std::pair<i32, i32>> out;
    for (i32 y = top; y <= bottom; ++y) out.push_back({x, y});
    return out;
}

double Distance(u32 a, u32 b) {
    return std::hypot(Packed_X(a) - Packed_X(b), Packed_Y(a) - Packed_Y(b));
}

using PathTracing = TracerEnv;

TEST_F(PathTracing, MissingArgumentsAndTrivialRequests) {
    Draw(OPEN);
    u32 s = P(40, 40), g = P(300, 200), buffer[4];
    i32 count = 7;
    EXPECT_EQ(PathTracer_FindPath(nullptr, 0, 0, &g, 0, buffer, &count, 4, 1, 0, nullptr), 0);
    EXPECT_EQ(PathTracer_FindPath(&s, 0, 0, nullptr, 0, buffer, &count, 4, 1, 0, nullptr), 0);
    EXPECT_EQ(PathTracer_FindPath(&s, 0, 0, &g, 0, nullptr, &count, 4, 1, 0, nullptr), 0);
    EXPECT_EQ(PathTracer_FindPath(&s, 0, 0, &g, 0, buffer, nullptr, 4, 1, 0, nullptr), 0);
    EXPECT_EQ(count, 7);

    // Start equal to goal, also once both are clamped into the map.
    for (auto [a, b] : {std::pair{P(40, 40), P(40, 40)}, std::pair{P(600, 300), P(900, 400)},
                        std::pair{P(-5, 3), P(-90, 3)}}) {
        const Route r = Trace(a, b);
        EXPECT_EQ(r.result, 1);
        EXPECT_TRUE(r.points.empty());
    }
}

TEST_F(PathTracing, AStraightLineOverOpenGroundIsStartAndGoal) {
    Draw(OPEN);
    const Route r = Trace(P(20, 30), P(470, 200));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.points, (std::vector<u32>{P(20, 30), P(470, 200)}));
    // A goal past the map's corner is clamped onto its last pixel.
    const Route out = Trace(P(20, 30), P(1000, 1000));
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.points.back(), P(511, 255 + 7));
}

TEST_F(PathTracing, RoutesRoundAWallThroughFreeCells) {
    // Short above, long below: the follower going up comes round first.
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        Draw(flipped ? With(OPEN, Column(12, 3, 15)) : With(OPEN, Column(12, 0, 12)));
        PathFlags flags;
        flags.Resize(100);
        std::fill(std::begin(flags.bytes), std::end(flags.bytes), u8{9});
        const Route r = Trace(P(56, 120), P(330, 120), 100, 1, 0, &flags);
        ASSERT_EQ(r.result, 1);
        ASSERT_GE(r.points.size(), 3u);
        EXPECT_EQ(r.points.front(), P(56, 120));
        EXPECT_EQ(r.points.back(), P(330, 120));
        for (u32 p : r.points) EXPECT_TRUE(In_Free_Cell(p)) << Packed_X(p) << "," << Packed_Y(p);
        // The route passes the wall's free end.
        bool passes = false;
        for (u32 p : r.points) passes |= flipped ? Packed_Y(p) - 7 < 48 : Packed_Y(p) - 7 >= 208;
        EXPECT_TRUE(passes);
        // A left-hand follower's run (round the wall's lower end going right)
        // carries flag 1; every flag past the route is cleared.
        i32 left = 0;
        for (std::size_t i = 0; i < r.points.size(); ++i) left += ByteArray_Get(flags.bytes, i);
        EXPECT_EQ(left > 0, !flipped);
        EXPECT_EQ(ByteArray_Get(flags.bytes, static_cast<i32>(r.points.size()) - 1), 0);
        for (i32 i = static_cast<i32>(r.points.size()); i < 100; ++i) EXPECT_EQ(flags.bytes[i], 0);
        EXPECT_TRUE(All_Marks_Clear());
    }
}

TEST_F(PathTracing, AGoalInsideAnObjectIsReachedAtItsFace) {
    // The target fills cells (20..23, 6..9); a plain wall stands in front.
    std::vector<std::pair<i32, i32>> box;
    for (i32 y = 6; y <= 9; ++y)
        for (i32 x = 20; x <= 23; ++x) box.push_back({x, y});
    for (bool screened : {false, true}) {
        SCOPED_TRACE(screened);
        Draw(With(screened ? With(OPEN, Column(12, 4, 11)) : OPEN, box, 'T'));
        const Route r = Trace(P(40, 130), P(350, 130));
        EXPECT_EQ(r.result, 1);
        ASSERT_GE(r.points.size(), 2u);
        const u32 last = r.points.back();
        EXPECT_TRUE(In_Free_Cell(last));
        // The last waypoint touches the target's face.
        const i32 cx = Packed_X(last) / 16, cy = (Packed_Y(last) - 7) / 16;
        bool touches = false;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            touches |=
                Path_Map->At(cx + dx, cy + dy) && Path_Map->At(cx + dx, cy + dy)->object == &target;
        EXPECT_TRUE(touches) << cx << "," << cy;
        EXPECT_TRUE(All_Marks_Clear());
    }
}

// A ring of walls round cells (18..21, 6..9): nothing reaches the goal inside.
std::vector<std::string> Ring() {
    std::vector<std::pair<i32, i32>> ring;
    for (i32 i = 16; i <= 23; ++i) ring.push_back({i, 4}), ring.push_back({i, 11});
    for (i32 i = 4; i <= 11; ++i) ring.push_back({16, i}), ring.push_back({23, i});
    return With(OPEN, ring);
}

TEST_F(PathTracing, AnEnclosedGoalEndsAtTheNearestPointReached) {
    Draw(Ring());
    const u32 goal = P(312, 135);
    const Route r = Trace(P(40, 135), goal);
    EXPECT_EQ(r.result, 0);
    ASSERT_GE(r.points.size(), 2u);
    EXPECT_EQ(r.points.front(), P(40, 135));
    const u32 last = r.points.back();
    EXPECT_TRUE(In_Free_Cell(last));
    // It ends outside the ring, at its face toward the start.
    EXPECT_EQ(Packed_X(last) / 16, 15);
    EXPECT_LE(Distance(last, goal), 4 * 16 + 8);
    EXPECT_TRUE(All_Marks_Clear());

    // Within the stop distance counts as reached.
    const Route near = Trace(P(40, 135), goal, 100, 1, 80);
    EXPECT_EQ(near.result, 1);
    EXPECT_LE(Distance(near.points.back(), goal), 80);
}

TEST_F(PathTracing, ARouteLongerThanTheMaximumLosesItsEndNearTheGoal) {
    // A serpentine: walls from alternate edges.
    std::vector<std::pair<i32, i32>> walls;
    for (i32 x : {5, 13, 21}) {
        const auto w = Column(x, 0, 12);
        walls.insert(walls.end(), w.begin(), w.end());
    }
    for (i32 x : {9, 17, 25}) {
        const auto w = Column(x, 3, 15);
        walls.insert(walls.end(), w.begin(), w.end());
    }
    Draw(With(OPEN, walls));
    const Route full = Trace(P(24, 40), P(480, 40));
    ASSERT_EQ(full.result, 1);
    ASSERT_GE(full.points.size(), 6u);
    for (i32 max : {2, 3, 5}) {
        SCOPED_TRACE(max);
        const Route cut = Trace(P(24, 40), P(480, 40), max);
        EXPECT_EQ(cut.result, 1);
        ASSERT_EQ(cut.points.size(), static_cast<std::size_t>(max));
        for (i32 i = 0; i + 1 < max; ++i) EXPECT_EQ(cut.points[i], full.points[i]);
        EXPECT_NE(cut.points.back(), P(480, 40));
        EXPECT_TRUE(In_Free_Cell(cut.points.back()));
    }
    EXPECT_EQ(Trace(P(24, 40), P(480, 40), 1).points.size(), 0u);
}

TEST_F(PathTracing, PointsNearTheTopEdgeAreSearchedWithoutTheOffset) {
    // The target holds cell (2, 6); cell (2, 5) is free.
    Draw(With(OPEN, {{2, 6}}, 'T'));
    struct Case {
        u32 start, goal, last;
    };
    const Case cases[] = {
        // Start above the margin: no offset, the goal (40, 100) is in the
        // target's cell and the walk stops at its face.
        {P(40, 3), P(40, 100), P(40, 95)},
        // Both below it: searched 7 higher, the goal's cell is (2, 5).
        {P(40, 7), P(40, 100), P(40, 100)},
        // A goal above the margin turns the offset off as well.
        {P(40, 130), P(40, 6), P(40, 6)},
    };
    for (const Case& c : cases) {
        const Route r = Trace(c.start, c.goal);
        EXPECT_EQ(r.result, 1);
        ASSERT_FALSE(r.points.empty());
        EXPECT_EQ(r.points.front(), c.start);
        EXPECT_EQ(r.points.back(), c.last)
            << Packed_X(r.points.back()) << "," << Packed_Y(r.points.back());
    }
}

TEST_F(PathTracing, SideMarksAreClearedAlsoWhenThePoolRunsOut) {
    const auto map = With(OPEN, Column(12, 2, 13));
    // A pool of one node: the first walk marks the wall and its followers
    // are refused. The mark must not stop the next search at the same face.
    Draw(map, 1);
    const Route starved = Trace(P(56, 120), P(330, 120));
    EXPECT_EQ(starved.result, 0);
    EXPECT_TRUE(All_Marks_Clear());
    ASSERT_EQ(PathTracer_Create(8, 8), 1);
    EXPECT_EQ(Trace(P(56, 120), P(330, 120)).result, 1);

    for (i32 pool : {2, 3, 5, 8, 13}) {
        SCOPED_TRACE(pool);
        ASSERT_EQ(PathTracer_Create(pool, 1), 1);
        const Route r = Trace(P(56, 120), P(330, 120));
        EXPECT_TRUE(All_Marks_Clear());
        for (std::size_t i = 1; i < r.points.size(); ++i) EXPECT_TRUE(In_Free_Cell(r.points[i]));
    }
}

// The unit standing on the start is taken out of the grid for the search.
class Mover final : public K2Object {
  public:
    i32 GetNoBlock() override { return noBlock; }
    void SetNoBlock(i32 v) override {
        noBlock = v;
        seen.push_back(v);
    }
    i32 noBlock = 0;
    std::vector<i32> seen;
};

TEST_F(PathTracing, TheUnitOnTheStartIsNonBlockingForTheSearchOnly) {
    Draw(OPEN);
    Mover self;
    self.noBlock = 5;
    Path_Map->At(2, 7)->object = &self;
    EXPECT_EQ(Trace(P(40, 127), P(300, 127)).result, 1);
    EXPECT_EQ(self.seen, (std::vector<i32>{1, 5}));
    EXPECT_EQ(self.noBlock, 5);
}

TEST_F(PathTracing, CreationReplacesThePoolAndAHugeOneIsFatal) {
    ASSERT_EQ(PathTracer_Create(4, 3), 1);
    EXPECT_EQ(Path_Tracer->capacity, 12);
    ASSERT_EQ(PathTracer_Create(10, 10), 1);
    EXPECT_EQ(Path_Tracer->capacity, 100);
    EXPECT_EQ(Fatal_Of([] { PathTracer_Create(30000, 30000); }).code, 2053252);
    PathFlags flags;
    EXPECT_EQ(flags.Resize(101), 0);
    EXPECT_EQ(flags.Resize(100), 1);
    EXPECT_EQ(flags.size, 100);
}

}  // namespace
}  // namespace world_test
