// Loads arbitrary bytes as a movement controller's saved block (the first
// byte picks the movement kind: the ground, flying or a projectile path),
// turns its task position back into a task, then runs it a few steps on an
// open path grid and saves it again. Each input loads or fails the load; a
// fatal report while it loads is a finding, since a damaged block must leave
// the program running. A loaded one must run without reading outside its
// route, segment or flight plan; a fatal report while it runs or saves is
// taken as the input's rejection.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "units/move/move_land.h"
#include "units/move/movement.h"
#include "units/unit/unit.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"

namespace {

constexpr i32 STEPS = 40;

class FuzzDef : public ObjectDef {
  public:
    i32 GetID() const override { return 1007; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "NULL"; }
    i32 GetMovementKind() const override { return 2; }
    i32 GetSpeed() const override { return 60; }
    i32 GetParamA() const override { return 16; }
    // Handling of a flyer: acceleration, cruise throttle, turn radius, bank
    // and a style that banks, lands and bobs.
    i32 GetParamB() const override { return 3; }
    i32 GetParamC() const override { return 20; }
    i32 GetParamD() const override { return 80; }
    i32 GetParamE() const override { return 30; }
    i32 GetParamF() const override { return 131; }
};
FuzzDef g_def;

// The controller's owner: a unit in the instance table at a fixed place.
class Owner : public Unit {
  public:
    Owner() {
        id = 1007;
        definition = baseDefinition = &g_def;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    void Reset() {
        x = 200;
        y = 200;
        z = 0;
        heading = 0.0f;
    }
};

std::string g_dir;
Owner* g_owner = nullptr;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("mover");
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    if (!Scheduler_Init(4000) || !Register_Movement_Jobs()) std::abort();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    Register_Definition(1007, &g_def);
    if (!PathMap_Create(1024, 1024, 16, 16) || !PathTracer_Create(16, 32)) std::abort();
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    g_owner = new Owner;
    return true;
}

// The kinds a first byte picks, in its value modulo their count.
constexpr i32 KINDS[] = {2, 3, 5, 6, 7, 8};

[[noreturn]] void Load_Stopped(i32 code) {
    std::fprintf(stderr, "fuzz_mover: fatal report %d while loading: %s\n", code, SystemErrorText);
    std::abort();
}
[[noreturn]] void Load_Stopped_Report(i32 code, const char*) {
    Load_Stopped(code);
}

void Save_Again(Movement* m) {
    SaveLoadManager out;
    if (out.Open4Save("AGAIN") != 1 || !out.BeginBlock(1000)) std::abort();
    m->SL(&out);
    out.EndBlock();
    out.Close();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    if (size < 1) return 0;
    fuzz::InDir in(g_dir);
    SaveLoadManager s;
    fuzz::Open_As_Block(&s, "MOVER", 1000, data + 1, size - 1);
    g_owner->Reset();
    Movement* m = Create_Movement(KINDS[data[0] % (sizeof KINDS / sizeof KINDS[0])]);
    m->SetOwner(g_owner);
    System_Error_Msg_Hook = Load_Stopped;
    Fatal_Report_Hooks.sendErrorReport = Load_Stopped_Report;
    // A controller whose task position names no journey of its own still
    // runs: its owner refuses the load, but its steps must be safe.
    const i32 loaded = m->SL(&s);
    if (loaded) m->AfterLoad();
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    try {
        if (loaded) {
            for (i32 i = 0; i < STEPS && m->GetState() != MOVE_STATE_IDLE; ++i) {
                ++GameTick;
                m->Step();
            }
            Save_Again(m);
        }
    } catch (const fuzz::Rejected&) {
    }
    PathMap_SetFilter(PATH_FILTER_NONE, 0);
    delete m;
    return 0;
}
