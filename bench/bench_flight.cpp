// Steps of the flying controller (500 flyers banking along their legs and
// arcs) and of the projectile paths (1,000 shots, a quarter of each kind)
// against as many steps of the straight-line controller, each journey
// started again at a new point when it ends.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/ratio.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "engine/memory/heap.h"
#include "units/move/movement.h"
#include "units/unit/unit.h"

namespace {

constexpr i32 FLYERS = 500;
constexpr i32 SHOTS = 1000;

// A flyer that banks (style 2), lands at the end of its plans and bobs.
class FlyerDef : public ObjectDef {
  public:
    FlyerDef(i32 id, i32 speed) : id_(id), speed_(speed) {}
    i32 GetID() const override { return id_; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "NULL"; }
    i32 GetMovementKind() const override { return 3; }
    i32 GetSpeed() const override { return speed_; }
    i32 GetParamB() const override { return 3; }
    i32 GetParamC() const override { return 20; }
    i32 GetParamD() const override { return 80; }
    i32 GetParamE() const override { return 30; }
    i32 GetParamF() const override { return 111; }

  private:
    i32 id_;
    i32 speed_;
};
FlyerDef g_flyerDef(1131, 120);
FlyerDef g_shotDef(1132, 150);

// A unit whose animation and actions cost nothing, so that the figures are
// of the controllers.
class Mover_Owner : public Unit {
  public:
    Mover_Owner(ObjectDef* def, i32 px, i32 py) {
        id = static_cast<u16>(def->GetID());
        definition = baseDefinition = def;
        instanceIndex = static_cast<i16>(New_Instance(this));
        x = static_cast<i16>(px);
        y = static_cast<i16>(py);
    }
    i32 SetAction(i32) override { return 1; }
    i32 GetSubKind() override { return 2; }
    i32 StepFrame() override { return 1; }
};

struct Journey {
    Mover_Owner* owner;
    Movement* mover;
};

void Start_Tables() {
    static bool started = false;
    if (started) return;
    started = true;
    Init_Mem(64 << 20, 128 << 20, 40000);
    Start_Inst_Table();
    Scheduler_Init(8000);
    Register_Movement_Jobs();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    Register_Definition(1131, &g_flyerDef);
    Register_Definition(1132, &g_shotDef);
    Game_Srand(11);
}

void Go_Somewhere(Journey& j) {
    const i16 p[3] = {static_cast<i16>(200 + Game_Random_Below(1600)),
                      static_cast<i16>(200 + Game_Random_Below(1600)), 0};
    j.mover->MoveTo(p, 0, 0);
}

std::vector<Journey> Journeys(ObjectDef* def, i32 count, const std::vector<i32>& kinds) {
    std::vector<Journey> out;
    for (i32 i = 0; i < count; ++i) {
        auto* o =
            new Mover_Owner(def, 200 + Game_Random_Below(1600), 200 + Game_Random_Below(1600));
        Movement* m = Create_Movement(kinds[static_cast<std::size_t>(i) % kinds.size()]);
        m->SetOwner(o);
        out.push_back({o, m});
        Go_Somewhere(out.back());
    }
    return out;
}

// One step of every journey; an ended one goes somewhere new.
void Step_All(std::vector<Journey>& js) {
    for (Journey& j : js) {
        if (j.mover->GetState() == MOVE_STATE_IDLE || !j.mover->Step()) Go_Somewhere(j);
        ++GameTick;
    }
}

void BM_FlyingSteps(benchmark::State& state) {
    Start_Tables();
    static std::vector<Journey> birds = Journeys(&g_flyerDef, FLYERS, {3});
    static std::vector<Journey> lines = Journeys(&g_flyerDef, FLYERS, {1});
    Run_With_Ratio(
        state, [] { Step_All(birds); }, [] { Step_All(lines); });
}
BENCHMARK(BM_FlyingSteps);

void BM_ProjectileSteps(benchmark::State& state) {
    Start_Tables();
    static std::vector<Journey> shots = Journeys(&g_shotDef, SHOTS, {5, 6, 7, 8});
    static std::vector<Journey> lines = Journeys(&g_shotDef, SHOTS, {1});
    Run_With_Ratio(
        state, [] { Step_All(shots); }, [] { Step_All(lines); });
}
BENCHMARK(BM_ProjectileSteps);

}  // namespace
