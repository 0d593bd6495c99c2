// The team's searches over the live units of the instance table, 5,000 of
// them spread over a 3,072-pixel square: the nearest finished drop-off of a
// team, its nearest building centre less its reach, and the nearest free KI
// site within 640 pixels; each against a plain loop over a vector of the
// same objects' kinds, teams and positions finding the same nearest one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "ai/team/team.h"
#include "bench/ratio.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/shell/game_info.h"
#include "engine/memory/heap.h"

namespace {

// One world of objects is built on first use and shared by the three benchmarks. Each object
// enters the instance table, which the team's searches walk, and is copied as a flat record into a
// vector for the plain loops. Each benchmark gives Plain_Nearest a function that scores a record,
// a negative score meaning it does not qualify, and the lowest score wins.
constexpr int kObjects = 5000;
// Five of these twelve kinds (1001, 1003, 1080, 1559, 1567) are turned down by all three plain
// loops and serve as objects to be passed over.
constexpr u16 kKinds[] = {1001, 1003, 1080, 1515, 1548, 1550, 1555, 1051, 1556, 1557, 1559, 1567};

class Thing : public K2ObjChild {
  public:
    Thing(u16 kind, i32 team, i16 px, i16 py) : team(team) {
        id = kind;
        x = px;
        y = py;
        // Registering in the constructor is what makes the object visible to the searches; the
        // index is kept in 16 bits, which 5,000 objects fit.
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    i32 IsUnit() override { return 1; }
    i32 GetTeam() override { return team; }
    i32 GetMark() override { return mark; }
    i32 GetResource2() override { return 50; }
    i32 team;
    i32 mark = 0;
};

// A copy of what the searches ask of an object, so the plain loop makes no virtual calls. It is
// taken once, so an object changed later would no longer match its record.
struct Plain {
    K2Object* object;
    i32 id, team, x, y, z, mark;
};

i32 Distance(const Plain& p, i32 x, i32 y, i32 z, bool flat) {
    const double dx = p.x - x, dy = p.y - y, dz = flat ? 0 : p.z - z;
    // Cut to whole pixels: offsets of 10 and 10 give 14.14, so 14. Objects less than a pixel apart
    // in distance can therefore tie.
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The plain nearest over the vector: value() < 0 rejects.
template <class Value>
K2Object* Plain_Nearest(const std::vector<Plain>& all, Value value) {
    K2Object* best = nullptr;
    i64 bestValue = 0;
    for (const Plain& p : all) {
        const i64 v = value(p);
        if (v < 0) continue;
        // The null test lets the first qualifying record in whatever its score; after that only a
        // strictly lower score replaces it, so a tie keeps the earlier object.
        if (!best || v < bestValue) {
            best = p.object;
            bestValue = v;
        }
    }
    return best;
}

struct World {
    World() {
        Init_Mem(32 << 20, 64 << 20, 20000);
        Start_Inst_Table();
        CreateGameInfoManager();
        MakeTeamInfo slot{};
        slot.used = 1;
        team = new TeamRecord(&slot);
        GetGameInfoManager()->AddTeam(team);
        // The fixed seed gives the same sequence on every run, so figures from one build are taken
        // over the same layout.
        std::mt19937 rng(5000);
        for (int i = 0; i < kObjects; ++i) {
            auto* t = new Thing(kKinds[rng() % std::size(kKinds)], static_cast<i32>(rng() % 3),
                                static_cast<i16>(rng() % 3072), static_cast<i16>(rng() % 3072));
            // About one object in four is marked. This must come before the record is pushed
            // below, which copies the mark.
            t->mark = rng() % 4 == 0;
            i16 p[3];
            t->GetPosition(p);
            plain.push_back({t, t->ID(), t->team, p[0], p[1], p[2], t->mark});
        }
    }
    TeamRecord* team = nullptr;
    std::vector<Plain> plain;
};

World& The_World() {
    static World w;
    return w;
}

// Reach 0 is a valid answer (1550), so callers must test for a negative value, not for zero, to
// tell that a kind is no building centre.
i32 Reach(i32 id) {
    return id == 1515 ? 350 : id == 1555 ? 400 : id == 1051 ? 100 : id == 1550 ? 0 : -1;
}

void BM_FindNearestDropOffAt(benchmark::State& state) {
    World& w = The_World();
    const i32 team = w.team->teamNumber;
    Run_With_Ratio(
        state,
        [&] { benchmark::DoNotOptimize(w.team->FindNearestDropOffAt(Pack_XY(1500, 1500), 0)); },
        [&] {
            benchmark::DoNotOptimize(Plain_Nearest(w.plain, [&](const Plain& p) -> i64 {
                if (p.team != team || (p.id != 1515 && p.id != 1548 && p.id != 1550)) return -1;
                return Distance(p, 1500, 1500, 0, false);
            }));
        });
}
BENCHMARK(BM_FindNearestDropOffAt);

void BM_FindNearestBuildCenter(benchmark::State& state) {
    World& w = The_World();
    const i32 team = w.team->teamNumber;
    Run_With_Ratio(
        state,
        [&] { benchmark::DoNotOptimize(w.team->FindNearestBuildCenter(Pack_XY(700, 2200), 0)); },
        [&] {
            benchmark::DoNotOptimize(Plain_Nearest(w.plain, [&](const Plain& p) -> i64 {
                if (p.team != team || Reach(p.id) < 0) return -1;
                // The 1000 keeps a valid score from going negative and being taken for a
                // rejection. A 1555 at distance 120 would score 120 - 400 = -280; with the
                // addition it scores 720. The same amount is added to each candidate, so the order
                // is unchanged.
                return Distance(p, 700, 2200, 0, false) - Reach(p.id) + 1000;
            }));
        });
}
BENCHMARK(BM_FindNearestBuildCenter);

void BM_FindKiSiteNear(benchmark::State& state) {
    World& w = The_World();
    const i16 at[3] = {2000, 900, 0};
    Run_With_Ratio(
        state, [&] { benchmark::DoNotOptimize(TeamRecord::FindKiSiteNear(at)); },
        [&] {
            benchmark::DoNotOptimize(Plain_Nearest(w.plain, [&](const Plain& p) -> i64 {
                // No team is tested here, and the method measured is static and is given none
                // either; a site is ruled out by its kind, its mark or its distance.
                if ((p.id != 1556 && p.id != 1557 && p.id != 1558) || p.mark) return -1;
                const i32 d = Distance(p, 2000, 900, 0, false);
                // A site at exactly 640 still counts.
                return d <= 640 ? d : -1;
            }));
        });
}
BENCHMARK(BM_FindKiSiteNear);

}  // namespace
