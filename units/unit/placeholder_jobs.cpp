#include "units/unit/placeholder_jobs.h"

#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"

namespace {

constexpr u32 REFILL_PERIOD = 900;
// The reference placement takes for the task.
constexpr i32 REFILL_REF = 39;

// The task ends with its object's death and gives its reference back;
// otherwise it comes again after its period.
i32 Repeat_While_Alive(Task* t, u32 period, i32 ref, u32 trace) {
    auto* o = static_cast<K2Object*>(t->firstArg);
    if (o->GetLifeState() == 1) {
        o->Release(ref, trace);
        return 0;
    }
    t->due += period;
    return 1;
}

i32 Item_Refill_Job(Task* t) {
    return Repeat_While_Alive(t, REFILL_PERIOD, REFILL_REF, 99995271);
}

}  // namespace

i32 Register_Placeholder_Jobs() {
    return Register_Job(JOB_ITEM_REFILL, Item_Refill_Job);
}
