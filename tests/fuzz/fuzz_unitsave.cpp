// Loads arbitrary bytes as one unit's block of a saved game, then turns its
// saved task position into a task. Each input loads, is refused (0), or
// stops with a fatal report, which the harness turns into a rejection. An
// input that starts with a class letter (W worker, K KI site or deposit,
// P ore store, O ore building, V village, C centre, T tribute van, A the
// self-destructing kind, B mothership, E escort) loads the rest as a unit of
// that class. The first instance slots hold units a hold may carry;
// a loaded hold lets its last passenger go before the unit is saved again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "units/asoozel/asoozel_mir_a.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/build/producer.h"
#include "units/cargo/cargo.h"
#include "units/draw/unit_looks_install.h"
#include "units/orders/order_jobs.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/van/trib_van.h"
#include "units/weapon/attacker.h"
#include "units/weapon/weapon.h"
#include "units/work/work_orders.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker.h"

namespace {

class FuzzDef : public ObjectDef {
  public:
    explicit FuzzDef(i32 id) : id(id) {}
    i32 GetID() const override { return id; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "NULL"; }
    // Units keep a shadow and a marker of these kinds.
    i32 GetShadowId() const override { return 4201; }
    i32 GetSelectorId() const override { return 4101; }
    i32 id;
};

// A unit loaded outside the table: it leaves the table alone when it goes.
template <class T>
class Loaded : public T {
  public:
    ~Loaded() override { this->instanceIndex = -1; }
};

// Loads the block as a unit of the class, saves what loaded again.
template <class T>
void Load_As(SaveLoadManager* s) {
    Loaded<T> u;
    try {
        // What loaded is saved again, as a saved game would be.
        if (u.SL(s) && u.AfterLoad()) {
            if (auto* hold = static_cast<Cargo*>(u.GetCargo())) hold->Unload(hold->GetCount() - 1);
            SaveLoadManager out;
            if (out.Open4Save("AGAIN") == 1 && out.BeginBlock(1000) == 1) u.SL(&out);
        }
    } catch (const fuzz::Rejected&) {
    }
}

[[noreturn]] void Reject(i32) {
    throw fuzz::Rejected{};
}

// Units, a producing structure, their shadow and marker, and weapons of the
// plain and turret kinds, the mine layer and the lock (by id).
// A research and a kind that the work orders' seed names.
FuzzDef g_defs[] = {FuzzDef(1001), FuzzDef(1052), FuzzDef(1501), FuzzDef(1515),
                    FuzzDef(4101), FuzzDef(4201), FuzzDef(2010), FuzzDef(2080),
                    FuzzDef(2277), FuzzDef(2917), FuzzDef(1130), FuzzDef(20090)};
std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("unitsave");
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    // The passengers of the seeds' holds, in the table's first slots.
    for (int i = 0; i < 3; ++i) New_Instance(new Unit());
    if (!Scheduler_Init(4000) || !Register_Order_Jobs()) std::abort();
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
    for (FuzzDef& d : g_defs) Register_Definition(d.id, &d);
    Install_Unit_Looks();
    Unit_Hooks.newCargo = Cargo_New;
    Install_Weapon_Set();
    if (!Install_Weapon() || !Install_Production() || !Install_Work_Orders()) std::abort();
    System_Error_Msg_Hook = Reject;
    fuzz::Reject_On_Fatal_Report();
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    const char letter = size > 0 ? static_cast<char>(data[0]) : 0;
    const bool classed = letter == 'W' || letter == 'K' || letter == 'P' || letter == 'O' ||
                         letter == 'V' || letter == 'C' || letter == 'T' || letter == 'A' ||
                         letter == 'B' || letter == 'E';
    SaveLoadManager s;
    fuzz::Open_As_Block(&s, "UNIT", 1000, data + (classed ? 1 : 0), size - (classed ? 1 : 0));
    switch (classed ? letter : 0) {
        case 'W':
            Load_As<Worker>(&s);
            break;
        case 'K':
            Load_As<KiOre>(&s);
            break;
        case 'P':
            Load_As<OrePlace>(&s);
            break;
        case 'O':
            Load_As<Ore>(&s);
            break;
        case 'V':
            Load_As<Village>(&s);
            break;
        case 'C':
            Load_As<CmdCenter>(&s);
            break;
        case 'T':
            Load_As<TribVan>(&s);
            break;
        case 'A':
            Load_As<AsoozelMirA>(&s);
            break;
        case 'B':
            Load_As<AsoozelMirB>(&s);
            break;
        case 'E':
            Load_As<AsoozelMirC>(&s);
            break;
        default:
            Load_As<Unit>(&s);
            break;
    }
    return 0;
}
