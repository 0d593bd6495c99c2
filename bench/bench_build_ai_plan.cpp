// One periodic planning event of eight computer teams, each executing a
// build-order block of 18 items into a new manufacturing list, on a battle
// begun from the demo installation on a generated map with eight starts.
// "ratio" is the event's time divided by the time a tick lasts at the
// default game speed (24 ticks a second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "ai/buildai/build_ai.h"
#include "ai/team/team.h"
#include "bench/bench_field.h"
#include "bench/demo_folder.h"
#include "tools/demo/demo_defs.h"

namespace {

constexpr int kColumns = 64;
constexpr int kRows = 128;
constexpr int kTeams = 8;
constexpr int kBlockItems = 18;
constexpr double kRealTickNs = 1e9 / 24;

mapfile::MapFile Generated_Map() {
    mapfile::MapFile m = Bench_Field(kColumns, kRows, [](int, int) {
        return mapfile::Tile{true, 0, 0, 3};
    });
    m.players = kTeams;
    m.starts.clear();
    for (int k = 0; k < kTeams; ++k)
        m.starts.push_back({k, 1, static_cast<std::int16_t>(256 + (k % 2) * 3000),
                            static_cast<std::int16_t>(256 + (k / 2) * 900), 0});
    return m;
}

struct Battle {
    Sim_Battle sim;
    std::vector<TeamRecord*> teams;
    bool ready = false;
};

Battle& The_Battle() {
    static Battle* b = [] {
        auto* battle = new Battle;
        if (!Begin_Demo_Battle(battle->sim, Generated_Map(), "PLANNER.MAP")) return battle;
        for (i32 k = 0; k < kTeams; ++k)
            if (TeamRecord* t = Team_At(k); t && t->tribe >= 0 && t->tribe < 3)
                battle->teams.push_back(t);
        battle->ready = battle->teams.size() == kTeams;
        return battle;
    }();
    return *b;
}

// A block of the tribe's demo kinds, two of each in turn.
void Hold_Block(TeamRecord* team) {
    const DemoTribe& t =
        Demo_Tribes()[static_cast<std::size_t>(team->tribe) % Demo_Tribes().size()];
    const i32 kinds[] = {t.fighter, t.worker, t.producer, t.housing};
    BuildOrderStep_Write(team->steps[0], {STEP_BLOCK_BEGIN, 0, 0});
    for (int i = 0; i < kBlockItems; ++i)
        BuildOrderStep_Write(team->steps[1 + i],
                             {static_cast<u32>(kinds[i % 4]), static_cast<i16>(1 + i % 3), 0});
    BuildOrderStep_Write(team->steps[kBlockItems + 1], {STEP_BLOCK_END, 0, 0});
    team->stepCount = team->stepTotal = kBlockItems + 2;
    team->stepIndex = 0;
    team->mfgCount = team->mfgIndex = 0;
    team->expansionFlags = 0;
    team->pendingWaveTick = -1;
}

void BM_PlanningEvent(benchmark::State& state) {
    Battle& b = The_Battle();
    if (!b.ready) {
        state.SkipWithError("the battle does not start with eight teams");
        return;
    }
    double ns = 0;
    i64 entries = 0;
    for (auto _ : state) {
        for (TeamRecord* t : b.teams) Hold_Block(t);
        const auto start = std::chrono::steady_clock::now();
        for (TeamRecord* t : b.teams) benchmark::DoNotOptimize(BuildAI_PlanTeam(t));
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                  .count();
        for (TeamRecord* t : b.teams) entries += t->mfgCount;
    }
    const double perEvent = ns / static_cast<double>(state.iterations());
    state.counters["ratio"] = perEvent / kRealTickNs;
    // The lists' entries per team: the figure is of lists built.
    state.counters["entries"] =
        static_cast<double>(entries) / static_cast<double>(state.iterations() * kTeams);
}
BENCHMARK(BM_PlanningEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
