// One periodic planning event of eight computer teams, each executing a
// build-order block of 18 items into a new manufacturing list, on a battle
// begun from the demo installation on a generated map with eight starts.
// "ratio" is the event's time divided by the time a tick lasts at the
// default game speed (24 ticks a second).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

#include "ai/buildai/build_ai.h"
#include "ai/team/team.h"
#include "ai/tribe/team_tribe.h"
#include "bench/bench_field.h"
#include "bench/demo_folder.h"
#include "tools/demo/demo_defs.h"

namespace {

constexpr int kColumns = 64;
constexpr int kRows = 128;
constexpr int kTeams = 8;
constexpr int kBlockItems = 18;
constexpr int kWorkers = 3;
constexpr double kRealTickNs = 1e9 / 24;

mapfile::MapFile Generated_Map() {
    mapfile::MapFile m = Bench_Field(kColumns, kRows, [](int, int) {
        return mapfile::Tile{true, 0, 0, 3};
    });
    m.players = kTeams;
    m.starts.clear();
    std::array<mapfile::TeamSetup, 8> setup{};
    for (int k = 0; k < kTeams; ++k) {
        const auto x = static_cast<std::int16_t>(256 + (k % 2) * 3000);
        const auto y = static_cast<std::int16_t>(256 + (k / 2) * 900);
        m.starts.push_back({k, 1, x, y, 0});
        // Computer teams of the three tribes in turn, each with a centre and
        // workers: what a list is planned from.
        const int kind = k % 3;
        setup[static_cast<std::size_t>(k)] = {1, 0, kind};
        const DemoTribe& t = Demo_Tribes()[static_cast<std::size_t>(kind)];
        m.units.push_back({k, t.commandCentre, x, static_cast<std::int16_t>(y + 60), 0});
        for (int w = 0; w < kWorkers; ++w)
            m.units.push_back({k, t.worker, static_cast<std::int16_t>(x + 80 + 30 * w),
                               static_cast<std::int16_t>(y - 40), 0});
    }
    m.triggers.teamSetup = setup;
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

// The fighter each tribe's rows let a team train on the demo installation.
constexpr i32 kFighters[3] = {1076, 1116, 1001};

// A block of the tribe's kinds, fighters, workers, producers and housings in
// turn.
void Hold_Block(TeamRecord* team) {
    const i32 kinds[] = {kFighters[team->tribe], TeamTribe_Table1(team->tribe),
                         TeamTribe_FirstProducerType(team->tribe),
                         TeamTribe_UnitType(team->tribe, 0)};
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
