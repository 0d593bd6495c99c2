// The computer players' site searches on a 128 x 128-cell open map begun
// from the demo installation: a spiral search for a structure that needs a
// build centre the team lacks, so all 100 rings are tried and nothing is
// found, and a full circle search of ten circles whose points all lie
// outside the search rectangle. Each against a plain loop running the same
// tests on the same points.
#include <benchmark/benchmark.h>

#include "ai/site/ai_site.h"
#include "bench/bench_field.h"
#include "bench/demo_folder.h"
#include "bench/ratio.h"
#include "control/place/build_orders.h"
#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "core/shell/game_random.h"
#include "engine/base/rect.h"
#include "world/map/map.h"
#include "world/place/placement.h"

namespace {

constexpr int kCells = 128;
constexpr i32 kNeedsCentre = 1516;  // a structure of a tribe that builds near a centre
constexpr i32 kNeutralTeam = 2;     // has no structure that places buildings
constexpr i32 kCircleKind = 1518;
constexpr i32 kMid = kCells * 64 / 2;

struct World {
    Sim_Battle sim;
    bool ready = false;
};

World& The_World() {
    static World* w = [] {
        auto* world = new World;
        const mapfile::MapFile m = Bench_Field(kCells, kCells * 2, [](int column, int row) {
            return mapfile::Tile{true, 0, (column / 4 + row / 8) % 4, 3};
        });
        world->ready = Begin_Demo_Battle(world->sim, m, "SITES.MAP");
        return world;
    }();
    return *w;
}

// The spiral's tests of one point, as the search runs them.
bool Plain_Spiral_Point(i32 x, i32 y) {
    if (x < 0 || y < 0 || x >= kCells * 64 || y >= kCells * 64) return false;
    const u32 snapped = AI_SnapToGrid(kNeedsCentre, Pack_XY(x, y));
    i32 z = 0;
    if (CurrentMap->GroundPoint(snapped, &z) == 0xFFFFFFFFu) return false;
    MapPos at{snapped, static_cast<i16>(z)};
    if (!CurrentMap->CanPlace(kNeedsCentre, &at, nullptr)) return false;
    if (CurrentMap->FootprintNearKiOre(kNeedsCentre, at.xy)) return false;
    return IsValidBuildSite(kNeedsCentre, at.xy, nullptr, 0, nullptr, 0, nullptr, 0, nullptr) != 0;
}

void BM_SpiralFindingNothing(benchmark::State& state) {
    World& w = The_World();
    if (!w.ready) {
        state.SkipWithError("no battle");
        return;
    }
    const u32 whole1 = Pack_XY(0, 0);
    const u32 whole2 = Pack_XY(kCells * 64 - 1, kCells * 64 - 1);
    Run_With_Ratio(
        state,
        [&] {
            i16 site[3];
            benchmark::DoNotOptimize(AI_SpiralSite(Pack_XY(kMid, kMid), site, kNeedsCentre, whole1,
                                                   whole2, nullptr, kNeutralTeam, 0));
        },
        [&] {
            i32 found = Plain_Spiral_Point(kMid, kMid);
            for (i32 r = 1; r <= 100; ++r) {
                for (i32 k = 0; k < 2 * r; ++k) {
                    found += Plain_Spiral_Point(kMid - 16 * r + 16 * k, kMid - 16 * r);
                    found += Plain_Spiral_Point(kMid + 16 * r, kMid - 16 * r + 16 * k);
                    found += Plain_Spiral_Point(kMid + 16 * r - 16 * k, kMid + 16 * r);
                    found += Plain_Spiral_Point(kMid - 16 * r, kMid + 16 * r - 16 * k);
                }
            }
            benchmark::DoNotOptimize(found);
        });
}
BENCHMARK(BM_SpiralFindingNothing)->Unit(benchmark::kMicrosecond);

void BM_CircleFindingNothing(benchmark::State& state) {
    World& w = The_World();
    if (!w.ready) {
        state.SkipWithError("no battle");
        return;
    }
    // A rectangle far from every circle point: each point is snapped,
    // raised, edge-tested and refused by the rectangle.
    const u32 r1 = Pack_XY(0, 0);
    const u32 r2 = Pack_XY(10, 10);
    u32 box1 = 0;
    u32 box2 = 0;
    GetEffectiveArea(kCircleKind, 8578, &box1, &box2);
    Run_With_Ratio(
        state,
        [&] {
            i16 site[3];
            benchmark::DoNotOptimize(
                AI_CircleSite(Pack_XY(kMid, kMid), site, kCircleKind, r1, r2, 0));
        },
        [&] {
            const double offset = (GameRandom() % 628) * 0.01;
            i32 found = 0;
            for (i32 radius = 150; radius < 1350; radius += 128)
                for (i32 k = 0; k * 0.005 < 6.283185307; ++k) {
                    double s = 0;
                    double c = 0;
                    Game_SinCos(offset + k * 0.005, &s, &c);
                    const u32 p =
                        AI_SnapToGrid(kCircleKind, Pack_XY(kMid + static_cast<i32>(c * radius),
                                                           kMid + static_cast<i32>(s * radius)));
                    i32 z = 0;
                    if (CurrentMap->GroundPoint(p, &z) == 0xFFFFFFFFu) continue;
                    const i32 x = Packed_X(p);
                    const i32 y = Packed_Y(p);
                    if (x + Packed_X(box1) < 50 || y + Packed_Y(box1) < 50 ||
                        x + Packed_X(box2) >= kCells * 64 - 50 ||
                        y + Packed_Y(box2) >= kCells * 64 - 50)
                        continue;
                    found += Rect_HasPoint(r1, r2, p);
                }
            benchmark::DoNotOptimize(found);
        });
}
BENCHMARK(BM_CircleFindingNothing)->Unit(benchmark::kMicrosecond);

}  // namespace
