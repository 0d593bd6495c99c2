// A full 800 x 600 Map::DrawView of the demo battle after 240 ticks of its
// orders (ground tiles, the units in depth order, fog), on torv-sim's view
// without a window under the software 3D driver. "ratio" is against memcpy
// of one 800 x 600 16-bit page; "tick_budget" the share of a tick at the
// default game speed (1/24 s) one drawing takes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/demo_folder.h"
#include "bench/ratio.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_view.h"
#include "tools/demo/demo_orders.h"
#include "world/map/map.h"
#include "world/map/map_draw_view.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr u32 kTicks = 240;
constexpr double kTickNs = 1e9 / 24;

struct Viewed {
    Sim_Battle sim;
    bool ready = false;
};

Viewed& The_Battle() {
    static Viewed* v = [] {
        auto* viewed = new Viewed;
        viewed->ready = Begin_Viewed_Demo_Battle(viewed->sim, kTicks, Demo_Orders());
        return viewed;
    }();
    return *v;
}

void BM_DrawView(benchmark::State& state) {
    if (!The_Battle().ready || !CurrentMap) {
        state.SkipWithError("the demo battle does not start");
        return;
    }
    // The whole page is battle view here.
    ViewRight = kWidth - 1;
    ViewBottom = kHeight - 1;
    std::vector<u16> from(kWidth * kHeight, 0x1234), to(kWidth * kHeight);
    Run_With_Ratio(
        state, [] { CurrentMap->DrawView(Pack_XY(0, 0), Pack_XY(kWidth - 1, kHeight - 1)); },
        [&] {
            std::memcpy(to.data(), from.data(), from.size() * sizeof(u16));
            benchmark::DoNotOptimize(to.data());
        });
    state.counters["tick_budget"] =
        state.counters["ratio"] * state.counters["reference_ns"] / kTickNs;
}
BENCHMARK(BM_DrawView)->Unit(benchmark::kMillisecond);

}  // namespace
