// The path tracer against a plain 4-neighbour A* over the same path cells, on
// generated fields of scattered rectangles and blocked tiles: it never
// reaches what A* cannot, reaches nearly all that A* does, and routes only
// through free cells.
#include <cstdio>

#include "tests/world/grid_astar.h"
#include "tests/world/path_fields.h"
#include "tests/world/path_tracer_fixture.h"

namespace world_test {
namespace {

using PathTracerVsAStar = TracerEnv;

TEST_F(PathTracerVsAStar, ReachesWhatAStarReachesThroughFreeCellsOnly) {
    struct Case {
        i32 terrainColumns, terrainRows;
        double blocked;
    };
    const Case cases[] = {{16, 32, 0.1}, {16, 32, 0.25}, {16, 32, 0.4},
                          {32, 32, 0.2}, {32, 64, 0.4},  {8, 16, 0.3}};
    i32 aStarReached = 0, tracerReached = 0;
    // The seed runs on across cases instead of restarting, so the 24 fields use seeds 1 to 24 and
    // a failure's trace names one field.
    unsigned seed = 1;
    for (const Case& c : cases)
        for (i32 round = 0; round < 4; ++round, ++seed) {
            SCOPED_TRACE(seed);
            const grid_ref::Field f =
                grid_ref::Make_Field(c.terrainColumns, c.terrainRows, c.blocked, 60, seed);
            // A terrain tile spans 64 x 32 pixels and a path cell 16 x 16, so 16 x 32 tiles give
            // 64 x 64 path cells.
            ASSERT_EQ(PathMap_Create(c.terrainColumns * 64, c.terrainRows * 32, 16, 16), 1);
            ASSERT_EQ(PathTracer_Create(c.terrainColumns, c.terrainRows), 1);
            grid_ref::Apply_Field(f, &wall);
            grid_ref::GridAStar reference(f.columns, f.rows, f.free);
            for (const grid_ref::FieldPair& p : f.pairs) {
                const u32 start = grid_ref::Cell_Point(p.sx, p.sy);
                const u32 goal = grid_ref::Cell_Point(p.gx, p.gy);
                const bool reachable = reference.Steps(p.sx, p.sy, p.gx, p.gy) >= 0;
                for (i32 mode = 0; mode < 3; ++mode) {
                    const Route r = Trace(start, goal, 100, mode);
                    // One-sided on purpose: a miss by the tracer is tolerated here and only lowers
                    // the ratio checked at the end.
                    ASSERT_FALSE(r.result == 1 && !reachable)
                        << "(" << p.sx << "," << p.sy << ") -> (" << p.gx << "," << p.gy << ")";
                    // Counted in one mode only, so each pair weighs once in the totals.
                    if (mode == 1) {
                        aStarReached += reachable;
                        tracerReached += r.result == 1;
                    }
                    // Guards front() and back() below. A request whose start equals its goal
                    // succeeds with no points, so the pairs must differ.
                    ASSERT_FALSE(r.points.empty());
                    EXPECT_EQ(r.points.front(), start);
                    // A route cut at the 100-point limit still returns 1 but loses its goal, so
                    // this also needs routes to fit.
                    if (r.result == 1) EXPECT_EQ(r.points.back(), goal);
                    for (std::size_t i = 1; i < r.points.size(); ++i)
                        ASSERT_TRUE(In_Free_Cell(r.points[i]))
                            << "waypoint " << i << " at " << Packed_X(r.points[i]) << ","
                            << Packed_Y(r.points[i]);
                    // A side mark left behind could stop the next search at the same face.
                    ASSERT_TRUE(All_Marks_Clear());
                }
            }
        }
    std::printf("A* reached %d, the tracer %d\n", aStarReached, tracerReached);
    // Without this floor, zero reached pairs would pass the ratio as 0 >= 0.
    ASSERT_GT(aStarReached, 500);
    // Cross-multiplied to stay in integers: 600 reached by A* require at least 594 by the tracer.
    EXPECT_GE(tracerReached * 100, aStarReached * 99);
}

}  // namespace
}  // namespace world_test
