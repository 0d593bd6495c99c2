// The fog's recompute with one team's 200 units on a 128 x 128-cell terrain
// (fog grid 256 x 128), against a plain loop that demotes the same cells and
// takes the maximum of the same templates over the same cells.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/ratio.h"
#include "core/object/k2object.h"
#include "core/shape/shape.h"
#include "core/shell/game_info.h"
#include "engine/memory/heap.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"
#include "world/fog/fog_hooks.h"
#include "world/fog/fog_templates.h"

namespace {

// Times Fog_Recompute over a fixed crowd of scouts and checks its result against a hand-written
// equivalent. Both sides read one global list of scouts, the fog through its team-unit hook and
// Reference directly. After the timed runs the two sight grids must match cell for cell, or the
// benchmark reports an error.
constexpr i32 kFogW = 256;
constexpr i32 kFogH = 128;
constexpr i32 kUnits = 200;

class Scout final : public K2Object {
  public:
    Scout(i32 px, i32 py, i32 radius) : radius(radius) { SetPositionRaw(Pack_XY(px, py), 0); }
    i32 GivesSight() override { return 1; }
    i32 GetSightRadiusIndex() override { return radius; }
    i32 radius;
};

std::vector<Scout*> g_scouts;

struct Reference {
    std::vector<u8> sight;
    // Demotion has to come before the templates are applied: values above 1 fall to 1, 0 stays 0,
    // and the maximum then raises the covered cells. As the scouts stand still, repeating the call
    // leaves the same grid.
    void Recompute() {
        for (u8& s : sight)
            if (s > 1) s = 1;
        for (Scout* u : g_scouts) {
            i16 p[3];
            u->GetPosition(p);
            const FogTemplate& t = Fog_Templates[u->radius];
            // Centres the template on the scout's cell, so it may begin outside the grid: x 100
            // with width 9 gives 3 - 4 = -1, a column skipped below.
            const i32 x0 = p[0] / 32 - t.width / 2, y0 = p[1] / 32 - t.height / 2;
            for (i32 r = 0; r < t.height; ++r) {
                const i32 y = y0 + r;
                // Row kFogH itself is valid, as the grid holds kFogH + 1 rows of kFogW + 1 cells.
                if (y < 0 || y > kFogH) continue;
                for (i32 c = 0; c < t.width; ++c) {
                    const i32 x = x0 + c;
                    if (x < 0 || x > kFogW) continue;
                    u8& s = sight[static_cast<std::size_t>(x + y * (kFogW + 1))];
                    s = std::max(s, t.values[c + r * t.width]);
                }
            }
        }
    }
};

void BM_FogRecompute(benchmark::State& state) {
    static bool started = false;
    static Shape pieces;
    // The library may enter this function several times; repeating the set-up would add another
    // 200 scouts.
    if (!started) {
        Init_Mem(32 << 20, 64 << 20, 20000);
        CreateGameInfoManager();
        GetGameInfoManager()->teamCount = 1;
        u32 seed = 12345;
        for (i32 k = 0; k < kUnits; ++k) {
            seed = seed * 1103515245u + 12345u;
            const i32 x = static_cast<i32>((seed >> 8) % (kFogW * 32));
            seed = seed * 1103515245u + 12345u;
            const i32 y = static_cast<i32>((seed >> 8) % (kFogH * 32));
            // Radius indexes run from 4 to 11, 25 scouts each.
            g_scouts.push_back(new Scout(x, y, 4 + k % 8));
        }
        Fog_Hooks.forEachTeamUnit = [](i32 team, FogVisitFn visit) {
            if (team == 0)
                for (Scout* u : g_scouts) visit(u);
        };
        Fog_Shape = &pieces;
        started = true;
    }
    Fog_Create(kFogW, kFogH, 1);
    Reference ref{std::vector<u8>(static_cast<std::size_t>((kFogW + 1) * (kFogH + 1)), 0)};
    Run_With_Ratio(
        state, [] { Fog_Recompute(); }, [&] { ref.Recompute(); });
    for (i32 k = 0; k < Fog_Grid->CellCount(); ++k)
        if (Fog_Grid->cells[k].sight != ref.sight[static_cast<std::size_t>(k)])
            state.SkipWithError("the recompute and the reference disagree");
    Fog_Free();
}
BENCHMARK(BM_FogRecompute)->Unit(benchmark::kMicrosecond);

}  // namespace
