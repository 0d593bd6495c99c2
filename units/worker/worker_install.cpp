/*
 * Connects workers, their sites and the centres to the unit factory, the hit hooks and the job
 * registry.
 */
#include "units/worker/worker_install.h"

#include "core/sched/job_registry.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker.h"

namespace {

template <class T>
UnitClassMaker Maker_Of() {
    // The maker without an id serves loading, where a Worker's fields come from the save.
    return {[](u16 id) -> Unit* { return new T(id); }, []() -> Unit* { return new T(); }};
}

constexpr i32 JOB_CENTRE_STEP = 1705;

}  // namespace

i32 Install_Workers() {
    Unit_Class_Makers[CLASS_WORKER] = Maker_Of<Worker>();
    Unit_Class_Makers[CLASS_KI_ORE] = Maker_Of<KiOre>();
    Unit_Class_Makers[CLASS_ORE_PLACE] = Maker_Of<OrePlace>();
    Unit_Class_Makers[CLASS_ORE] = Maker_Of<Ore>();
    Unit_Class_Makers[CLASS_VILLAGE] = Maker_Of<Village>();
    Unit_Class_Makers[CLASS_CMD_CENTER] = Maker_Of<CmdCenter>();
    Unit_Hit_Hooks.endCenterEffect = EndCenterEffect;
    // If the gathering jobs fail to install, the centre step is not registered; the makers set
    // above stay.
    return Install_Gather_Jobs() && Register_Job(JOB_CENTRE_STEP, CmdCenter_Job) ? 1 : 0;
}
