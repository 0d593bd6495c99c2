// Loads arbitrary bytes as a weapon's saved body, owned by a unit of the
// instance table, then turns its task position back into a task. Each
// input loads or is refused; none may stop the game or read outside the
// record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "tools/def_row_writer.h"
#include "units/unit/unit.h"
#include "units/weapon/weapon.h"

namespace {

class Owner : public Unit {
  public:
    Owner() {
        id = 1001;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
};

std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("weapon");
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    if (!Scheduler_Init(4000) || !Install_Weapon()) std::abort();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    for (i32 id : {2001, 2105, 2277}) {
        const DefRow row = Weapon_Row(id, "W").i32_at(33, 100);
        if (!Create_Definition(id, row.str().data(), WEAPON_ROW_SIZE)) std::abort();
    }
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    new Owner;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    SaveLoadManager s;
    fuzz::Open_As_Block(&s, "WEAPON", 1000, data, size);
    Weapon w(2001);
    try {
        if (w.SL(&s)) w.RelinkTask();
    } catch (const fuzz::Rejected&) {
    }
    return 0;
}
