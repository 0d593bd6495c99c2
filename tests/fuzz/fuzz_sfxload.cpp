// Loads arbitrary bytes as a saved game whose effect table, controllers and
// their tasks are the real ones. Each input loads or is refused (a fatal
// report is the refusal); what a refused load built is cleared away.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/game_save.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_install.h"
#include "effects/sfx/sfx_table.h"
#include "engine/memory/heap.h"
#include "tests/effects/sfx_owner.h"
#include "tests/fuzz/fuzz_fatal.h"

namespace {

std::string g_savePath;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("sfxload") + "/FUZZ";
    if (!Init_Mem(32 << 20, 64 << 20, 20000)) std::abort();
    Start_Inst_Table();
    if (!Scheduler_Init(9192)) std::abort();
    StartSFXTable();
    Install_SFX_Effects();
    K2Object_Factories.MakeUnit = [](u16) -> K2Object* { return new sfx_test::Owner(); };
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    return true;
}

// A refused load can leave objects whose loaded index is not their slot:
// they go without their destructors, which would take that index off.
void Clear() {
    ResetMajorScheduler();
    for (i32 i = 0; i < SFX_TABLE_CAPACITY; ++i) {
        SFX* sfx = SFX_At(i);
        if (sfx) sfx->slot = -1;
        delete sfx;
    }
    ResetSFXTable();
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        InstTbl[i] = InstTblMirror[i] = nullptr;
        if (o) K2Object::operator delete(o);
    }
    Reset_Inst_Table();
    GameTick = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::Write_Input(g_savePath + ".SAV", data, size);
    try {
        GameLoadFile(g_savePath.c_str());
    } catch (const fuzz::Rejected&) {
    }
    Clear();
    return 0;
}
