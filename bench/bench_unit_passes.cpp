// The two passes over every unit of a battle of 1,000 units (a quarter of
// them flyers that circle when they rest), started the way torv-sim starts
// one from the demo installation. "ratio" is the time of one pass divided
// by a plain loop over as many records doing the bare work: for the
// animation pass, stepping and wrapping a frame counter; for the breath
// pass, adding MP up to a cap and HP every second pass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ai/team/breath_pass.h"
#include "ai/team/unit_next_cut_pass.h"
#include "bench/bench_field.h"
#include "bench/demo_folder.h"
#include "bench/ratio.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "sim/sim_run.h"
#include "tools/demo/demo_defs.h"

namespace {

constexpr int kPassColumns = 64;
constexpr int kPassRows = 128;
constexpr int kPassUnits = 1000;
constexpr int kPassSpacing = 80;
constexpr int kFlyerEvery = 4;
constexpr int kFlyerHeight = 120;
constexpr int kPassGroundLevel = 3;

mapfile::MapFile Pass_Field() {
    mapfile::MapFile m = Bench_Field(kPassColumns, kPassRows, [](int column, int row) {
        return mapfile::Tile{true, 0, (column / 4 + row / 8) % 4, kPassGroundLevel};
    });
    const auto& tribes = Demo_Tribes();
    for (int y = 64; y < kPassRows * 32 - 64 && static_cast<int>(m.units.size()) < kPassUnits;
         y += kPassSpacing)
        for (int x = 64;
             x < kPassColumns * 64 - 64 && static_cast<int>(m.units.size()) < kPassUnits;
             x += kPassSpacing) {
            const int n = static_cast<int>(m.units.size());
            const int team = n % 2;
            const bool flyer = n % kFlyerEvery == 0;
            m.units.push_back(
                {team, flyer ? DEMO_CIRCLER : tribes[static_cast<std::size_t>(team)].fighter,
                 static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                 static_cast<std::int16_t>(flyer ? kFlyerHeight : 0)});
        }
    return m;
}

struct PassBattle {
    Sim_Battle sim;
    int units = 0;
    bool ready = false;
};

PassBattle& The_Pass_Battle() {
    static PassBattle* b = [] {
        auto* battle = new PassBattle;
        if (!Begin_Demo_Battle(battle->sim, Pass_Field(), "PASSES.MAP")) return battle;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (K2Object* o = Index2Ptr(i); o && o->IsUnit()) ++battle->units;
        // Let the idle tasks settle the units into their resting poses.
        std::size_t next = 0;
        for (int t = 0; t < 60; ++t) battle->sim.Tick({}, &next);
        battle->ready = true;
        return battle;
    }();
    return *b;
}

struct PlainFrames {
    std::int16_t frame, count, step;
};
struct PlainVitals {
    std::int16_t hp, mp, maxMP;
    std::uint16_t passes;
};

void BM_AnimationPass(benchmark::State& state) {
    PassBattle& b = The_Pass_Battle();
    if (!b.ready) {
        state.SkipWithError("the battle does not start");
        return;
    }
    std::vector<PlainFrames> frames(static_cast<std::size_t>(b.units), PlainFrames{0, 8, 1});
    Run_With_Ratio(
        state, [] { benchmark::DoNotOptimize(AllUnitSetNextCut()); },
        [&] {
            for (PlainFrames& f : frames) {
                f.frame = static_cast<std::int16_t>(f.frame + f.step);
                if (f.frame >= f.count) f.frame = 0;
            }
            benchmark::DoNotOptimize(frames.data());
        });
    state.counters["units"] = b.units;
}
BENCHMARK(BM_AnimationPass)->Unit(benchmark::kMicrosecond);

void BM_BreathPass(benchmark::State& state) {
    PassBattle& b = The_Pass_Battle();
    if (!b.ready) {
        state.SkipWithError("the battle does not start");
        return;
    }
    std::vector<PlainVitals> vitals(static_cast<std::size_t>(b.units), PlainVitals{50, 0, 50, 0});
    Run_With_Ratio(
        state, [] { benchmark::DoNotOptimize(Breath_Process()); },
        [&] {
            for (PlainVitals& v : vitals) {
                if (v.mp < v.maxMP) ++v.mp;
                if (++v.passes >= 2) {
                    ++v.hp;
                    v.passes = 0;
                }
            }
            benchmark::DoNotOptimize(vitals.data());
        });
    state.counters["units"] = b.units;
}
BENCHMARK(BM_BreathPass)->Unit(benchmark::kMicrosecond);

}  // namespace
