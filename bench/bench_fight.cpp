// Ticks of a battle in which 1,000 fighters, 500 a side, fight on an open
// field: two blocks of the demo's three fighter kinds face each other and
// every 120 ticks each live fighter is set on a live enemy. "ratio" is the
// time of one tick divided by the 41.7 ms a tick lasts at the default game
// speed (24 ticks a second); the goal is below 0.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_field.h"
#include "bench/demo_folder.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"

namespace {

constexpr int kColumns = 64;
constexpr int kRows = 128;
constexpr int kPerSide = 500;
constexpr int kFiles = 20;      // each block: 20 files of 25 fighters
constexpr int kFileGap = 48;    // pixels between two files
constexpr int kRankGap = 64;    // between two ranks, off the cells' top edges
constexpr int kBlockGap = 320;  // between the two blocks' front files
constexpr u32 kReorder = 120;   // ticks between two rounds of orders
constexpr double kRealTickNs = 1e9 / 24;
constexpr i32 kAttack = 2000;
constexpr int kGroundLevel = 3;

mapfile::MapFile Field() {
    mapfile::MapFile m = Bench_Field(kColumns, kRows, [](int column, int row) {
        return mapfile::Tile{true, 0, (column / 4 + row / 8) % 4, kGroundLevel};
    });
    const auto& tribes = Demo_Tribes();
    const int ranks = kPerSide / kFiles;
    for (int team = 0; team < 2; ++team)
        for (int k = 0; k < kPerSide; ++k) {
            const int file = k % kFiles, rank = k / kFiles;
            const int x = team == 0 ? 1500 - file * kFileGap : 1500 + kBlockGap + file * kFileGap;
            mapfile::PresetUnit u;
            u.team = team;
            u.id = tribes[static_cast<std::size_t>(k % 3)].fighter;
            u.x = static_cast<std::int16_t>(x);
            u.y = static_cast<std::int16_t>(2048 - ranks * kRankGap / 2 + rank * kRankGap + 16);
            m.units.push_back(u);
        }
    return m;
}

struct Battle {
    Sim_Battle sim;
    std::vector<i32> sides[2];  // the fighters' instance indexes
    bool ready = false;
};

Battle& The_Battle() {
    static Battle* b = [] {
        auto* battle = new Battle;
        if (!Begin_Demo_Battle(battle->sim, Field(), "FIGHT.MAP")) return battle;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (K2Object* o = Index2Ptr(i); o && o->IsUnit() && o->GetCurrentWeapon()) {
                const i32 team = o->GetTeam();
                if (team == 0 || team == 1) battle->sides[team].push_back(i);
            }
        battle->ready = true;
        return battle;
    }();
    return *b;
}

bool Alive(i32 index) {
    K2Object* o = Index2Ptr(index);
    return o && o->IsUnit() && o->GetLifeState() == 0;
}

// Each live fighter on the first live enemy from its own place in the
// other side's list on.
void Order_Round(Battle& b) {
    for (int team = 0; team < 2; ++team) {
        const std::vector<i32>& mine = b.sides[team];
        const std::vector<i32>& theirs = b.sides[1 - team];
        for (std::size_t k = 0; k < mine.size(); ++k) {
            if (!Alive(mine[k])) continue;
            for (std::size_t j = 0; j < theirs.size(); ++j) {
                const i32 enemy = theirs[(k + j) % theirs.size()];
                if (!Alive(enemy)) continue;
                Cmd c{};
                c.delivery = CMD_REPLACE;
                c.executeTick = static_cast<i32>(GameTick + 1);
                c.code = kAttack;
                c.team = static_cast<u8>(team);
                c.unit = mine[k];
                c.param1 = enemy;
                SetCmd2Instance(&c);
                break;
            }
        }
    }
}

i32 Live(const std::vector<i32>& side) {
    i32 n = 0;
    for (i32 index : side) n += Alive(index) ? 1 : 0;
    return n;
}

void BM_Fight(benchmark::State& state) {
    Battle& b = The_Battle();
    if (!b.ready) {
        state.SkipWithError("the battle does not start");
        return;
    }
    if (b.sides[0].empty() || b.sides[1].empty()) {
        state.SkipWithError("the demo's fighters carry no weapons");
        return;
    }
    const i32 before = Live(b.sides[0]) + Live(b.sides[1]);
    double ns = 0;
    for (auto _ : state) {
        std::size_t next = 0;
        const auto start = std::chrono::steady_clock::now();
        // The orders go straight to the units, as the machines deliver them.
        if (GameTick % kReorder == 0) Order_Round(b);
        b.sim.Tick({}, &next);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                  .count();
    }
    const double perTick = ns / static_cast<double>(state.iterations());
    state.counters["ratio"] = perTick / kRealTickNs;
    state.counters["units"] = static_cast<double>(b.sides[0].size() + b.sides[1].size());
    // The fighters that fell during the run: a figure of a battle that fights.
    state.counters["fallen"] = before - Live(b.sides[0]) - Live(b.sides[1]);
}
BENCHMARK(BM_Fight)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
