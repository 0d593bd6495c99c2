// AI_FindTargetFor among 100 units around the searching one, against a plain
// loop over a vector of the same units running the same tests and keeping
// the same best: the ratio weighs the map's square collection and the
// virtual questions a candidate is asked.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/search/ai_targets.h"
#include "bench/ratio.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/object/object_grid.h"
#include "engine/memory/heap.h"
#include "engine/memory/node_pool.h"
#include "world/map/map.h"

namespace {

// Builds a small map with a searcher in the middle and armed and unarmed enemies around it, then
// times the game's search against Plain_Find on the same fighters. Each fighter goes both into the
// map's grid, where the game's search looks, and into a vector for the plain loop. The plain
// answer is worked out before the timing and compared with the game's afterwards, so a ratio
// between differing searches is reported as an error.
constexpr int kTargets = 100;
constexpr int kRadius = 300;
constexpr int kCentre = 1024;
constexpr int kMapColumns = 32;  // terrain cells: 2,048 x 2,048 pixels
constexpr int kMapRows = 64;

class Fighter final : public K2ObjChild {
  public:
    Fighter(i32 px, i32 py, i32 team, bool armed) : team(team), armed(armed) {
        // Sets only the object's own position; the grid learns of the fighter when place() inserts
        // it.
        SetPositionRaw(Pack_XY(px, py), 0);
    }
    i32 IsUnit() override { return 1; }
    i32 GetTeam() override { return team; }
    i32 GetLifeState() override { return 0; }
    i32 CanAttack(i32, K2Object* target, i32) override {
        return armed && target->GetTeam() != team ? 1 : 0;
    }
    i32 team;
    bool armed;
};

// The same filter and ranking over a plain vector.
K2Object* Plain_Find(K2Object* s, const std::vector<Fighter*>& units) {
    K2Object* best = nullptr;
    i32 bestPriority = 0;
    // Starts above any distance the radius test lets through, so even a structure (priority 0) at
    // exactly 300 is taken as the first candidate: 300 < 400.
    i32 bestDistance = kRadius + 100;
    for (Fighter* t : units) {
        if (t == s || t->GetTeam() == s->GetTeam() || t->GetLifeState() == 1) continue;
        if ((t->IsLoaded() && !t->IsRiding()) || t->IsDormant() || t->IsCloaked()) continue;
        const float d = AI_FlatDistance(s, t);
        if (d > kRadius || !s->CanAttack(2000, t, 0)) continue;
        // A target that can strike back ranks 2, another unit 1, a structure 0; distance only
        // decides between equal ranks.
        const i32 p = t->CanAttack(2000, s, 0) ? 2 : (t->IsStructure() ? 0 : 1);
        if (p < bestPriority || (p == bestPriority && !(d < static_cast<float>(bestDistance))))
            continue;
        best = t;
        bestPriority = p;
        // The fraction is dropped, which affects near ties: after a best at 120.7 is stored as
        // 120, a later candidate of the same rank at 120.3 is not nearer and loses.
        bestDistance = static_cast<i32>(d);
    }
    return best;
}

void BM_FindTargetFor(benchmark::State& state) {
    static bool started = false;
    // The library may call this function several times while it settles the iteration count. The
    // heap, instance table and node heap are started once; the map and the fighters are made anew
    // on each call.
    if (!started) {
        Init_Mem(32 << 20, 64 << 20, 20000);
        Start_Inst_Table();
        Dbg_Init_Node_Heap();
        started = true;
    }
    Dbg_Reset_Node_Heap();
    Map map;
    map.AllocGrid(kMapColumns, kMapRows);
    CurrentMap = &map;
    u32 seed = 4242;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return static_cast<int>((seed >> 8) % static_cast<u32>(n));
    };
    std::vector<Fighter*> units;
    auto place = [&](Fighter* f) {
        i16 p[3];
        f->GetPosition(p);
        map.InsertObject(p[0] / OBJECT_CELL_SIZE, p[1] / OBJECT_CELL_SIZE, f, 0);
        units.push_back(f);
    };
    auto* searcher = new Fighter(kCentre, kCentre, 0, true);
    place(searcher);
    // The searcher counts as one of the hundred, so 99 are added. Their teams are 1 and 2 against
    // its 0, which makes each an enemy, and every third one is armed.
    for (int i = 0; i < kTargets - 1; ++i)
        place(new Fighter(kCentre - 200 + next(400), kCentre - 200 + next(400), 1 + i % 2,
                          i % 3 == 0));
    K2Object* expected = Plain_Find(searcher, units);
    K2Object* sink = nullptr;
    Run_With_Ratio(
        state, [&] { sink = AI_FindTargetFor(searcher, kRadius); },
        [&] { sink = Plain_Find(searcher, units); });
    benchmark::DoNotOptimize(sink);
    if (AI_FindTargetFor(searcher, kRadius) != expected) state.SkipWithError("the searches differ");
    // The map is a local, so the global must let go of it before this function returns.
    CurrentMap = nullptr;
    map.FreeGrid();
    for (Fighter* f : units) delete f;
}
BENCHMARK(BM_FindTargetFor)->Unit(benchmark::kMicrosecond);

}  // namespace
