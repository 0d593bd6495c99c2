// PathTracer_FindPath over generated fields of scattered rectangles and
// blocked tiles (128 x 128 path cells, the pool one node a tile), against a
// plain 4-neighbour grid A* planning the same start and goal pairs.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratio.h"
#include "core/object/k2object.h"
#include "engine/memory/heap.h"
#include "tests/world/grid_astar.h"
#include "tests/world/path_fields.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"

namespace {

// Each run generates a field, lays it over a new path map and tracer, and lets both planners
// answer the same list of start and goal pairs. The game side takes its points in packed form and
// reads the global map, while the reference plans on the field's own free cells. The map and
// tracer last for one run; the heap is set up once and serves all runs.
constexpr int kTerrainColumns = 32;
constexpr int kTerrainRows = 64;
constexpr int kPairs = 100;

K2Object* Blocker() {
    static K2Object blocker;
    return &blocker;
}

void BM_PathTracer(benchmark::State& state) {
    static bool started = false;
    if (!started) {
        Init_Mem(32 << 20, 64 << 20, 20000);
        started = true;
    }
    // The benchmark argument is a percentage: 10, 25 and 40 become 0.10, 0.25 and 0.40.
    const double blocked = static_cast<double>(state.range(0)) / 100.0;
    const grid_ref::Field f =
        grid_ref::Make_Field(kTerrainColumns, kTerrainRows, blocked, kPairs, 7);
    // 32 * 64 and 64 * 32 both give 2048, and 2048 / 16 makes 128 path cells each way.
    PathMap_Create(kTerrainColumns * 64, kTerrainRows * 32, 16, 16);
    PathTracer_Create(kTerrainColumns, kTerrainRows);
    grid_ref::Apply_Field(f, Blocker());
    // Points are packed before timing starts, so the conversion is not measured; starts[i] and
    // goals[i] belong to the same pair.
    std::vector<u32> starts, goals;
    for (const grid_ref::FieldPair& p : f.pairs) {
        starts.push_back(grid_ref::Cell_Point(p.sx, p.sy));
        goals.push_back(grid_ref::Cell_Point(p.gx, p.gy));
    }
    grid_ref::GridAStar reference(f.columns, f.rows, f.free);
    u32 route[100];
    i32 count = 0;
    int sink = 0;
    Run_With_Ratio(
        state,
        [&] {
            for (std::size_t i = 0; i < starts.size(); ++i)
                sink += PathTracer_FindPath(&starts[i], 0, 0, &goals[i], 0, route, &count, 100, 1,
                                            0, nullptr);
        },
        [&] {
            for (const grid_ref::FieldPair& p : f.pairs)
                sink += reference.Steps(p.sx, p.sy, p.gx, p.gy);
        });
    benchmark::DoNotOptimize(sink);
    state.counters["plans_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kPairs, benchmark::Counter::kIsRate);
    // The next argument creates its own map and tracer, so this run's must go first.
    PathTracer_Destroy();
    PathMap_Destroy();
}
BENCHMARK(BM_PathTracer)->Arg(10)->Arg(25)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
