// Ticks of a battle in which 500 workers gather, started the way torv-sim
// starts one from the demo installation on a generated open map (64 x 128
// terrain cells): 50 camps, each a command centre of its team with ten of
// its workers, five KI sites and five ORE deposits around it; half of each
// camp's workers draw and throw ki, half mine ore and carry it back. "ratio"
// is the time of one tick divided by the time a tick lasts at the default
// game speed (24 ticks a second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/bench_field.h"
#include "bench/demo_folder.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tools/demo/demo_defs.h"

namespace {

constexpr int kColumns = 64;
constexpr int kRows = 128;
constexpr int kCampsAcross = 5;
constexpr int kCampsDown = 10;
constexpr int kCampWidth = kColumns * 64 / kCampsAcross;
constexpr int kCampHeight = kRows * 32 / kCampsDown;
constexpr int kWorkersPerCamp = 10;
constexpr int kSitesPerKind = 5;
constexpr double kRealTickNs = 1e9 / 24;
constexpr int kNeutralTeam = 8;
constexpr int kGroundLevel = 3;
constexpr u32 kWarmUp = 240;  // ticks before the measure: every worker at work

// 50 camps in a grid, the two teams' in turn: the centre in the middle, the
// workers in a row below it, the KI sites in a row above and the deposits
// in a row further up, all within the sites' reach of the centre.
mapfile::MapFile Generated_Map() {
    mapfile::MapFile m = Bench_Field(kColumns, kRows, [](int column, int row) {
        return mapfile::Tile{true, 0, (column / 4 + row / 8) % 4, kGroundLevel};
    });
    const auto& tribes = Demo_Tribes();
    for (int cy = 0; cy < kCampsDown; ++cy)
        for (int cx = 0; cx < kCampsAcross; ++cx) {
            const int team = (cx + cy) % 2;
            const DemoTribe& t = tribes[static_cast<std::size_t>(team)];
            const int x = cx * kCampWidth + kCampWidth / 2;
            const int y = cy * kCampHeight + kCampHeight / 2;
            auto at = [](int v) { return static_cast<std::int16_t>(v); };
            m.units.push_back({team, t.commandCentre, at(x), at(y + 40), 0});
            for (int k = 0; k < kWorkersPerCamp; ++k)
                m.units.push_back({team, t.worker, at(x - 300 + 64 * k), at(y + 140), 0});
            for (int k = 0; k < kSitesPerKind; ++k) {
                m.units.push_back(
                    {kNeutralTeam, DEMO_KI_SITE, at(x - 300 + 128 * k), at(y - 60), 0});
                m.units.push_back(
                    {kNeutralTeam, DEMO_ORE_SITE, at(x - 236 + 128 * k), at(y - 140), 0});
            }
        }
    return m;
}

struct Battle {
    Sim_Battle sim;
    std::vector<Cmd> orders;  // one gathering order for each worker
    i32 workers = 0;
    bool ready = false;
};

// Each worker of a camp to its own site: the first five to the KI sites,
// the others to the deposits, in the order the map placed them.
std::vector<Cmd> Gathering_Orders(i32* workers) {
    std::vector<i32> ki, ore, gatherers;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o || !o->IsUnit()) continue;
        if (o->ID() == DEMO_KI_SITE) ki.push_back(i);
        if (o->ID() == DEMO_ORE_SITE) ore.push_back(i);
        for (const DemoTribe& t : Demo_Tribes())
            if (o->ID() == t.worker) gatherers.push_back(i);
    }
    std::vector<Cmd> orders;
    std::size_t nextKi = 0, nextOre = 0;
    for (std::size_t k = 0; k < gatherers.size(); ++k) {
        const bool drawsKi = k % kWorkersPerCamp < kWorkersPerCamp / 2;
        std::vector<i32>& sites = drawsKi ? ki : ore;
        std::size_t& next = drawsKi ? nextKi : nextOre;
        if (next >= sites.size()) break;
        Cmd c{};
        c.delivery = CMD_REPLACE;
        c.executeTick = static_cast<i32>(GameTick + 1);
        c.code = drawsKi ? 4001 : 4002;
        c.team = static_cast<u8>(Index2Ptr(gatherers[k])->GetTeam());
        c.unit = gatherers[k];
        c.param1 = sites[next++];
        orders.push_back(c);
    }
    *workers = static_cast<i32>(gatherers.size());
    return orders;
}

Battle& The_Battle() {
    static Battle* b = [] {
        auto* battle = new Battle;
        if (!Begin_Demo_Battle(battle->sim, Generated_Map(), "WORKERS.MAP")) return battle;
        battle->orders = Gathering_Orders(&battle->workers);
        for (const Cmd& c : battle->orders) SetCmd2Instance(&c);
        std::size_t next = 0;
        for (u32 t = 0; t < kWarmUp; ++t) battle->sim.Tick({}, &next);
        battle->ready = true;
        return battle;
    }();
    return *b;
}

i32 Resources_Of_Teams() {
    i32 sum = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (o && o->IsUnit() && o->ID() == DEMO_ORE_SITE) sum -= o->GetResource1();
        if (o && o->IsUnit() && o->ID() == DEMO_KI_SITE) sum -= o->GetResource2();
    }
    return sum;
}

void BM_WorkersGathering(benchmark::State& state) {
    Battle& b = The_Battle();
    if (!b.ready) {
        state.SkipWithError("the battle does not start");
        return;
    }
    const i32 before = Resources_Of_Teams();
    double ns = 0;
    for (auto _ : state) {
        std::size_t next = 0;
        const auto start = std::chrono::steady_clock::now();
        b.sim.Tick({}, &next);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                  .count();
    }
    const double perTick = ns / static_cast<double>(state.iterations());
    state.counters["ratio"] = perTick / kRealTickNs;
    state.counters["ticks_per_s"] = 1e9 / perTick;
    state.counters["workers"] = b.workers;
    state.counters["gathering"] = static_cast<double>(b.orders.size());
    // What the sites gave during the measure: the figure is of workers at
    // work, not of workers standing.
    state.counters["taken"] = Resources_Of_Teams() - before;
}
BENCHMARK(BM_WorkersGathering)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
