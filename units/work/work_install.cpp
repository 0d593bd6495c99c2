// Every unit gets its work orders and its follow watcher from here, the
// follow order reaches the watcher through its hooks, and the work orders'
// jobs join the job table under their ids.
#include "core/sched/job_registry.h"
#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/work/work_orders.h"

// Fills the hooks through which units and follow orders reach the work orders, and registers the
// job of each under its id. Each job goes in with a function that finds the owner from the
// component pointer kept in a task. Install_Work_Orders has to run before units ask for their work
// orders and before any job is looked up by id.
JobFn Self_Repair_Job_Fn();

namespace {

// Gives a new order bound to the unit, or null for a slot without one.
WorkOrder* New_Work_Order(WorkSlot slot, Unit* unit) {
    switch (slot) {
        case WORK_BUILD:
            return new WorkBuild(unit);
        case WORK_RESEARCH:
            return new Research(unit);
        case WORK_UPGRADE:
            return new Upgrade(unit);
        case WORK_CLONE:
            return new Clone(unit);
        case WORK_MUTATE:
            return new Mutate(unit);
        case WORK_CHANGE_LEVEL:
            return new ChangeLevel(unit);
        case WORK_REPAIR:
            return new WorkRepair(unit);
        default:
            return nullptr;
    }
}

// Null when the unit's work object is some other kind of SelfRepair, which both follow hooks
// answer with 0.
SelfRepairWatch* Watch_Of(Unit* unit) {
    return dynamic_cast<SelfRepairWatch*>(static_cast<SelfRepair*>(unit->GetWorkObject()));
}

// The untyped pointer must have been stored as a WorkOrder pointer; cast from another base, the
// address could be wrong. The checked cast then gives null for an order not built on
// WorkOrderBase.
K2Object* Work_Owner(void* component) {
    auto* w = dynamic_cast<WorkOrderBase*>(static_cast<WorkOrder*>(component));
    return w ? w->Owner() : nullptr;
}

// The same for the watcher, whose task argument is stored as a SelfRepair pointer.
K2Object* Watch_Owner(void* component) {
    auto* w = dynamic_cast<SelfRepairWatch*>(static_cast<SelfRepair*>(component));
    return w ? w->Owner() : nullptr;
}

struct WorkJob {
    i32 id;
    JobFn job;
};

}  // namespace

i32 Install_Work_Orders() {
    Unit_Hooks.newWorkOrder = New_Work_Order;
    Unit_Hooks.newSelfRepair = [](Unit* unit) -> SelfRepair* { return new SelfRepairWatch(unit); };
    Move_Order_Hooks.startFollowWatch = [](Unit* unit) {
        SelfRepairWatch* w = Watch_Of(unit);
        return w ? w->Start() : 0;
    };
    Move_Order_Hooks.followWatchState = [](Unit* unit) {
        SelfRepairWatch* w = Watch_Of(unit);
        return w ? w->GetState() : 0;
    };
    const WorkJob jobs[] = {
        {JOB_WORK_REPAIR, Work_Job<WorkRepair>},
        {JOB_WORK_BUILD, Work_Job<WorkBuild>},
        {JOB_RESEARCH, Work_Job<Research>},
        {JOB_UPGRADE, Work_Job<Upgrade>},
        {JOB_CLONE, Work_Job<Clone>},
        {JOB_MUTATE, Work_Job<Mutate>},
        {JOB_CHANGE_LEVEL, Work_Job<ChangeLevel>},
    };
    // Stops at the first refusal with 0; the hooks and the jobs registered before it stay in
    // place.
    for (const WorkJob& j : jobs)
        if (!Register_Job(j.id, j.job, Work_Owner)) return 0;
    // Registered apart from the table because its component is a SelfRepair, which Work_Owner
    // would misread.
    return Register_Job(JOB_SELF_REPAIR, Self_Repair_Job_Fn(), Watch_Owner);
}
