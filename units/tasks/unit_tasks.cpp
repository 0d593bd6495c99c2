// The unit tasks' registration, the hooks that reach them, and the check a
// loaded ring passes: each task names a unit, and a rider's link names a
// unit as its carrier.
#include "units/tasks/unit_tasks.h"

#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

namespace {

struct UnitTaskJob {
    i32 id;
    JobFn job;
};

// Serves both registration and the load check: a job added here gets its id and has its tasks
// checked after a load.
constexpr UnitTaskJob UNIT_TASK_JOBS[] = {
    {JOB_CLOAK, Unit::CloakJob},
    {JOB_RIDE_LINK, Unit::LinkJob},
    {JOB_GET_OFF, Unit::GetOffJob},
    {JOB_HERO_UPKEEP, Unit::HeroUpkeepJob},
    {JOB_ITEM_REFILL, Unit::ItemRefillJob},
    {JOB_AIRBORNE, Unit::AirborneJob},
};

bool Is_Unit_Task(JobFn job) {
    for (const UnitTaskJob& j : UNIT_TASK_JOBS)
        if (j.job == job) return true;
    return false;
}

// None is accepted because Mount_Step ends a link whose carrier index was cleared to -1. The range
// is tested before the index is looked up.
bool Names_A_Unit_Or_None(i32 index) {
    if (index == -1) return true;
    if (index < 0 || index >= _gMaxInstances) return false;
    K2Object* o = Index2Ptr(index);
    return o && o->IsUnit();
}

// Returns 0 at the first bad task; tasks of other jobs are skipped, and no scheduler means nothing
// to refuse. The task count bounds the walk, so it ends even where the next pointers lead back to
// the head.
i32 Check_Unit_Tasks() {
    Task* t = MajorScheduler ? MajorScheduler->head : nullptr;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next) {
        if (!Is_Unit_Task(t->job)) continue;
        auto* unit = dynamic_cast<Unit*>(static_cast<K2Object*>(t->firstArg));
        if (!unit) return 0;
        if (t->job == Unit::LinkJob && !Names_A_Unit_Or_None(unit->GetCarrierIndex())) return 0;
    }
    return 1;
}

i32 Queued_Cloak(Unit* u) {
    return u->CmdCloak();
}

i32 Queued_Uncloak(Unit* u) {
    return u->CmdUncloak();
}

}  // namespace

// Stops at the first failure and leaves what was already registered in place. The load check is
// added last, once each job and handler has its place.
i32 Register_Unit_Tasks() {
    for (const UnitTaskJob& j : UNIT_TASK_JOBS)
        if (!Register_Job(j.id, j.job)) return 0;
    if (!Set_Order_Handler(ORDER_CLOAK, Queued_Cloak) ||
        !Set_Order_Handler(ORDER_UNCLOAK, Queued_Uncloak))
        return 0;
    Add_Ring_Load_Check(Check_Unit_Tasks);
    return 1;
}

void Install_Unit_Tasks() {
    Unit_Place_Hooks.startCloak = [](Unit* u, i32 duration, i32 self) {
        return u->StartCloak(duration, static_cast<u8>(self));
    };
    // The carrier argument is dropped because StartLink reads its carrier from the rider's current
    // order.
    Move_Order_Hooks.startLink = [](Unit* rider, K2Object*) { rider->StartLink(); };
    // Handed over as the bare job: whoever adds this task also takes the reference that the job
    // releases.
    Unit_Hooks.heroUpkeepJob = Unit::HeroUpkeepJob;
    Unit_Hooks.runImmediate = Run_Immediate_Order;
}
