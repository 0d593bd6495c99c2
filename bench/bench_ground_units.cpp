// Ticks of a battle in which 1,000 ground units walk to random points of a
// generated map (64 x 128 terrain cells, about 6% boulders), started the way
// torv-sim starts one from the demo installation; every 240 ticks each unit
// is sent somewhere new. "ratio" is the time of one tick divided by the time
// a tick lasts at the default game speed (24 ticks a second): below 1.0 the
// battle runs faster than real time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_field.h"
#include "bench/demo_folder.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"

namespace {

constexpr int kColumns = 64;
constexpr int kRows = 128;
constexpr int kUnits = 1000;
constexpr int kSpacing = 80;   // pixels between two units' starts
constexpr u32 kReorder = 240;  // ticks between two rounds of orders
constexpr double kRealTickNs = 1e9 / 24;
constexpr int kBoulderTile = 10;
constexpr int kBoulderCode = 5;
constexpr int kGroundLevel = 3;

// The bench's own generator: the map and the orders never use the game's.
struct Lcg {
    u32 state;
    u32 Next(u32 span) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % span;
    }
};

bool Boulder(int column, int row) {
    return ((column * 7919 + row * 104729) % 100) < 6;
}

// The demo map's set-up and teams on a larger field, with the units in a
// grid of free cells, the two teams' kinds in turn.
mapfile::MapFile Generated_Map() {
    mapfile::MapFile m = Bench_Field(kColumns, kRows, [](int column, int row) {
        return Boulder(column, row)
                   ? mapfile::Tile{true, kBoulderCode, kBoulderTile, kGroundLevel}
                   : mapfile::Tile{true, 0, (column / 4 + row / 8) % 4, kGroundLevel};
    });
    const auto& tribes = Demo_Tribes();
    for (int y = 64; y < kRows * 32 - 64 && static_cast<int>(m.units.size()) < kUnits;
         y += kSpacing)
        for (int x = 64; x < kColumns * 64 - 64 && static_cast<int>(m.units.size()) < kUnits;
             x += kSpacing) {
            if (Boulder(x / 64, y / 32)) continue;
            const int team = static_cast<int>(m.units.size()) % 2;
            m.units.push_back({team, tribes[static_cast<std::size_t>(team)].worker,
                               static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0});
        }
    return m;
}

struct Battle {
    Sim_Battle sim;
    std::vector<i32> units;  // the instance indexes of the ground units
    Lcg points{99};
    bool ready = false;
};

Battle& The_Battle() {
    static Battle* b = [] {
        auto* battle = new Battle;
        if (!Begin_Demo_Battle(battle->sim, Generated_Map(), "BENCH.MAP")) return battle;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (K2Object* o = Index2Ptr(i); o && o->IsUnit() && o->IsGroundUnit())
                battle->units.push_back(i);
        battle->ready = true;
        return battle;
    }();
    return *b;
}

u32 Position_Of(i32 unit) {
    i16 p[3] = {};
    if (K2Object* o = Index2Ptr(unit)) o->GetPosition(p);
    return Pack_XY(p[0], p[1]);
}

std::vector<Cmd> Orders_For(Battle& b, u32 tick) {
    std::vector<Cmd> orders;
    if ((tick - 1) % kReorder != 0) return orders;
    for (i32 unit : b.units) {
        Cmd c{};
        c.delivery = CMD_REPLACE;
        c.executeTick = static_cast<i32>(tick);
        c.code = 3000;
        c.team = static_cast<u8>(Index2Ptr(unit)->GetTeam());
        c.unit = unit;
        c.x = static_cast<i16>(64 + b.points.Next(kColumns * 64 - 128));
        c.y = static_cast<i16>(64 + b.points.Next(kRows * 32 - 128));
        orders.push_back(c);
    }
    return orders;
}

void BM_GroundUnits(benchmark::State& state) {
    Battle& b = The_Battle();
    if (!b.ready) {
        state.SkipWithError("the battle does not start");
        return;
    }
    if (b.units.empty()) {
        state.SkipWithError("the demo's kinds place no ground units");
        return;
    }
    std::vector<u32> before;
    for (i32 unit : b.units) before.push_back(Position_Of(unit));
    double ns = 0;
    for (auto _ : state) {
        // A thousand orders a round are more lists than a machine holds:
        // they go straight to the units, as the machines would deliver them.
        const std::vector<Cmd> orders = Orders_For(b, GameTick + 1);
        std::size_t next = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const Cmd& c : orders) SetCmd2Instance(&c);
        b.sim.Tick({}, &next);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                  .count();
    }
    const double perTick = ns / static_cast<double>(state.iterations());
    state.counters["ratio"] = perTick / kRealTickNs;
    state.counters["ticks_per_s"] = 1e9 / perTick;
    state.counters["units"] = static_cast<double>(b.units.size());
    // The units that walked somewhere during the run: the figure is of a
    // battle on the move, not of units standing.
    i32 moved = 0;
    for (std::size_t k = 0; k < b.units.size(); ++k)
        moved += Position_Of(b.units[k]) != before[k] ? 1 : 0;
    state.counters["moved"] = moved;
}
BENCHMARK(BM_GroundUnits)->Iterations(2400)->Unit(benchmark::kMillisecond);

}  // namespace
