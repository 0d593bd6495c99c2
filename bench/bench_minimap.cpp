// The minimap's image update with 1000 units on a 64 x 128-cell map (a
// 128 x 128 image), the fog grid half in sight, against a plain loop that
// copies the same terrain, paints the same 2 x 2 dots and dims or blanks
// the same pixels from a ready table of the fog.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "control/minimap/minimap.h"
#include "core/object/k2object.h"
#include "core/shape/shape.h"
#include "core/shell/game_info.h"
#include "engine/memory/heap.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"
#include "world/fog/fog_hooks.h"

namespace {

constexpr i32 kColumns = 64;
constexpr i32 kRows = 128;
constexpr i32 kUnits = 1000;

class Dot final : public K2Object {
  public:
    Dot(i32 px, i32 py, i32 team) : team(team) { SetPositionRaw(Pack_XY(px, py), 0); }
    i32 GetTeam() override { return team; }
    i32 GetLifeState() override { return 0; }
    i32 team;
};

std::vector<Dot*> g_dots;
// Each team's own list, as the teams keep theirs.
std::vector<Dot*> g_teams[2];

struct Reference {
    std::vector<u16> image;
    std::vector<u16> terrain;
    std::vector<u16> dim;
    std::vector<u8> sight;  // per pixel: 0 never seen, 1 explored, 2 in sight
    void Update() {
        const i32 w = 2 * kColumns, h = kRows;
        std::memcpy(image.data(), terrain.data(), image.size() * sizeof(u16));
        for (Dot* d : g_dots) {
            i16 p[3];
            d->GetPosition(p);
            const u16 colour = static_cast<u16>(0x1234 + d->team);
            for (i32 y = p[1] / 32; y < p[1] / 32 + 2; ++y)
                for (i32 x = p[0] / 32; x < p[0] / 32 + 2; ++x)
                    if (x < w && y < h) image[static_cast<std::size_t>(y * w + x)] = colour;
        }
        for (std::size_t k = 0; k < image.size(); ++k) {
            if (sight[k] == 2) continue;
            image[k] = sight[k] == 0 ? 0 : dim[k];
        }
        benchmark::DoNotOptimize(image.data());
    }
};

void BM_MiniMapUpdate(benchmark::State& state) {
    static bool started = false;
    static Shape pieces;
    if (!started) {
        Fog_Shape = &pieces;
        Init_Mem(32 << 20, 64 << 20, 20000);
        CreateGameInfoManager();
        u32 seed = 4242;
        for (i32 k = 0; k < kUnits; ++k) {
            seed = seed * 1103515245u + 12345u;
            const i32 x = static_cast<i32>((seed >> 8) % (kColumns * 64));
            seed = seed * 1103515245u + 12345u;
            const i32 y = static_cast<i32>((seed >> 8) % (kRows * 32));
            g_dots.push_back(new Dot(x, y, k % 2));
            g_teams[k % 2].push_back(g_dots.back());
        }
        Fog_Hooks.forEachTeamUnit = [](i32 team, FogVisitFn visit) {
            if (team < 2)
                for (Dot* d : g_teams[team]) visit(d);
        };
        Fog_Hooks.teamColour = [](i32 team) { return 0x2040C0 + team; };
        started = true;
    }
    Fog_Create(2 * kColumns, kRows, 1);
    // The left half in sight, a band explored, the rest never seen.
    for (i32 cy = 0; cy <= kRows; ++cy)
        for (i32 cx = 0; cx <= 2 * kColumns; ++cx)
            Fog_Grid->At(cx, cy).sight = cx < kColumns ? FOG_CORE : (cx < 96 ? FOG_EXPLORED : 0);
    MiniMap map(kColumns, kRows);
    for (i32 k = 0; k < map.width * map.height; ++k) map.terrain[k] = static_cast<u16>(k * 37);
    const std::size_t pixels = static_cast<std::size_t>(map.width * map.height);
    Reference ref{std::vector<u16>(pixels), std::vector<u16>(map.terrain, map.terrain + pixels),
                  std::vector<u16>(pixels, 0x0421), std::vector<u8>(pixels)};
    for (i32 y = 0; y < map.height; ++y)
        for (i32 x = 0; x < map.width; ++x) {
            const i32 s = Fog_GetCellSight(Pack_XY(x, y));
            ref.sight[static_cast<std::size_t>(y * map.width + x)] =
                s >= FOG_FULL_CELL_SIGHT ? 2 : (s == 0 ? 0 : 1);
        }
    Run_With_Ratio(
        state, [&] { map.Update(); }, [&] { ref.Update(); });
    Fog_Free();
}
BENCHMARK(BM_MiniMapUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
