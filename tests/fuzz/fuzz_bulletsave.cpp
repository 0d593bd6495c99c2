// Loads arbitrary bytes as one bullet's block of a saved game, standing in
// a slot of the instance table beside its owner and a target, then asks it
// what the impact asks and digests it as the battle's hash does. The first
// byte picks the class: the plain bullet or one of the spells, each with
// its own block after the bullet's. Each input loads, or stops with a fatal
// report, which the harness turns into a rejection.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "effects/bullet/bullet.h"
#include "effects/spells/spell_linger.h"
#include "effects/spells/spell_single.h"
#include "effects/spells/spell_strike.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "units/move/movement.h"

namespace {

class FuzzDef : public ObjectDef {
  public:
    FuzzDef(i32 id, i32 movement) : id(id), movement(movement) {}
    i32 GetID() const override { return id; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "NULL"; }
    i32 GetMovementKind() const override { return movement; }
    i32 GetSpeed() const override { return 300; }
    i32 GetDamage() const override { return 20; }
    i32 GetParamT() const override { return 10; }
    i32 GetParamV() const override { return 25; }
    i32 GetParamM() const override { return 120; }
    i32 id;
    i32 movement;
};

// The owner (slot 0) and a target (slot 1).
class Standing : public K2ObjChild {
  public:
    Standing() { instanceIndex = static_cast<i16>(New_Instance(this)); }
    i32 IsUnit() override { return 1; }
};

// A bullet whose loaded instance index is not its own: it gives back the
// slot it was put in.
template <class T>
class Loaded : public T {
  public:
    ~Loaded() override { this->instanceIndex = -1; }
};

FuzzDef g_defs[] = {FuzzDef(3001, 0), FuzzDef(3010, 0), FuzzDef(3011, 2), FuzzDef(2001, 0),
                    FuzzDef(3515, 0), FuzzDef(3321, 0), FuzzDef(3315, 0), FuzzDef(3261, 0),
                    FuzzDef(3207, 0), FuzzDef(3402, 0), FuzzDef(3037, 0), FuzzDef(3080, 0),
                    FuzzDef(3201, 0), FuzzDef(3306, 0), FuzzDef(3051, 0), FuzzDef(3230, 0),
                    FuzzDef(3210, 0)};

using Maker = Bullet* (*)();
template <class T>
Bullet* Make() {
    return new Loaded<T>;
}
constexpr Maker MAKERS[] = {
    Make<Bullet>,     Make<FireBreath>,   Make<SpiderWeb>,      Make<MistBreath>, Make<Locust>,
    Make<HolySword>,  Make<MagicDrainHP>, Make<HolyLight>,      Make<Mine>,       Make<Curse>,
    Make<AnthraxGas>, Make<Lightning>,    Make<MultiLightning>, Make<ZigZag>};
constexpr std::size_t MAKER_COUNT = sizeof MAKERS / sizeof MAKERS[0];
std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("bulletsave");
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    if (!Scheduler_Init(4000) || !Register_Movement_Jobs()) std::abort();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    for (FuzzDef& d : g_defs) Register_Definition(d.id, &d);
    new Standing;
    new Standing;
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    if (size == 0) return 0;
    fuzz::InDir in(g_dir);
    SaveLoadManager s;
    fuzz::Open_As_Block(&s, "BULLET", 1000, data + 1, size - 1);
    Bullet* b = MAKERS[data[0] % MAKER_COUNT]();
    const i32 slot = New_Instance(b);
    try {
        if (b->SL(&s)) {
            b->AfterLoad();
            b->GetTargetUnit();
            b->GetSplashRadius();
            b->GetGroundDamage();
            b->GetAirDamage();
            b->GetSpeed();
            StateHash h;
            b->Hash_State(h);
        }
    } catch (const fuzz::Rejected&) {
    }
    delete b;
    RemoveFromInstTbl(slot);
    return 0;
}
