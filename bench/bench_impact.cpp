// Map::Impact of a 100-pixel splash among 1,000 units, spread over the map
// and packed around the impact, against a plain loop over every unit that
// builds the same hit list and handles each hit unit alike (a held
// reference, the hit, the kill test): the ratio weighs the search.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratio.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/object/object_grid.h"
#include "engine/memory/heap.h"
#include "engine/memory/node_pool.h"
#include "world/map/map.h"

namespace {

// Times Map::Impact on a map filled with stub units and compares it with a linear scan over the
// same units. Place_Units puts each unit both into the map's object grid, which Impact works on,
// and into a vector for Plain_Impact. Both return a total that has to agree, so a faster search
// that misses units is reported as an error.
constexpr int kUnits = 1000;
constexpr int kRadius = 100;
constexpr int kMargin = 6;
constexpr int kMapColumns = 32;  // terrain cells: 2,048 x 2,048 pixels
constexpr int kMapRows = 64;

class Mark final : public K2ObjChild {
  public:
    Mark(i32 px, i32 py) { SetPositionRaw(Pack_XY(px, py), 0); }
    i32 IsUnit() override { return 1; }
    // Hit points stay at 100 whatever hits the unit, so the kill branch is not taken and each run
    // meets the same units.
    i32 GetHP() override { return 100; }
    i32 Hit(K2Object*, i32* damage) override {
        *damage = 1;
        return 1;
    }
};

class Splash final : public K2ObjChild {
  public:
    Splash(i32 px, i32 py) { SetPositionRaw(Pack_XY(px, py), 0); }
    i32 GetSplashRadius() override { return kRadius; }
};

// A fixed scatter: a linear congruential walk over the area.
std::vector<Mark*> Place_Units(Map& map, int left, int top, int size) {
    std::vector<Mark*> units;
    u32 seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<u32>(n));
    };
    for (int i = 0; i < kUnits; ++i) {
        auto* m = new Mark(left + next(size), top + next(size));
        i16 p[3];
        m->GetPosition(p);
        map.InsertObject(p[0] / OBJECT_CELL_SIZE, p[1] / OBJECT_CELL_SIZE, m, 0);
        units.push_back(m);
    }
    return units;
}

int Plain_Impact(const std::vector<Mark*>& units, K2Object* bullet, std::vector<K2Object*>& hit) {
    i16 b[3];
    bullet->GetPosition(b);
    // Reach is 106 pixels, edges included: a bullet at 1024 hits units from 918 to 1130 on both
    // axes.
    const int reach = kRadius + kMargin;
    hit.clear();
    for (Mark* m : units) {
        i16 p[3];
        m->GetPosition(p);
        if (p[0] >= b[0] - reach && p[0] <= b[0] + reach && p[1] >= b[1] - reach &&
            p[1] <= b[1] + reach)
            hit.push_back(m);
    }
    int total = 0;
    for (K2Object* o : hit) {
        // The reference keeps the unit alive from its hit through the GetHP test.
        o->AddRef(0, 0);
        int damage = 0;
        o->Hit(bullet, &damage);
        total += damage;
        if (o->GetHP() < 1) total += 1000;
        o->Release(0, 0);
    }
    return total;
}

void BM_Impact(benchmark::State& state) {
    static bool started = false;
    if (!started) {
        Init_Mem(32 << 20, 64 << 20, 20000);
        Start_Inst_Table();
        Dbg_Init_Node_Heap();
        started = true;
    }
    Dbg_Reset_Node_Heap();
    Map map;
    map.AllocGrid(kMapColumns, kMapRows);
    const bool cluster = state.range(0) == 1;
    // The cluster spans 924 to 1123 on both axes, inside the reach, so all 1,000 units are hit;
    // the other case scatters them over the whole map.
    std::vector<Mark*> units =
        cluster ? Place_Units(map, 924, 924, 200) : Place_Units(map, 0, 0, 2048);
    Splash bullet(1024, 1024);
    std::vector<K2Object*> hit;
    // This untimed call gives the expected total and also grows the hit vector, whose capacity the
    // timed calls reuse.
    int expected = Plain_Impact(units, &bullet, hit);
    int sink = 0;
    Run_With_Ratio(
        state, [&] { sink += map.Impact(&bullet); },
        [&] { sink += Plain_Impact(units, &bullet, hit); });
    benchmark::DoNotOptimize(sink);
    if (map.Impact(&bullet) != expected) state.SkipWithError("the hit lists differ");
    state.counters["units_hit"] = expected;
    // The grid goes first, while the units inserted in it still exist.
    map.FreeGrid();
    for (Mark* m : units) delete m;
}
BENCHMARK(BM_Impact)->Arg(0)->Arg(1)->ArgName("cluster")->Unit(benchmark::kMicrosecond);

}  // namespace
