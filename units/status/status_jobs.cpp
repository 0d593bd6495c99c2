// The scheduler jobs of the timed status effects. A saved task names its
// job by id, so every effect has a job function of its own; all of them run
// the unit's one task step with their row.
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "units/status/status_effect.h"
#include "units/unit/unit.h"

namespace {

// A loaded task whose argument is no unit has nothing to count down.
template <i32 JOB>
i32 Status_Job(Task* task) {
    static const StatusEffect& e = *Find_Status_Effect(JOB);
    Unit* unit = dynamic_cast<Unit*>(static_cast<K2Object*>(task->firstArg));
    return unit ? unit->Run_Status_Task(e, task) : 0;
}

template <i32... JOBS>
i32 Register_All() {
    return ((Find_Status_Effect(JOBS) && Register_Job(JOBS, Status_Job<JOBS>)) && ...);
}

}  // namespace

i32 HasteJob(Task* task) {
    return Status_Job<JOB_HASTE>(task);
}

i32 Register_Status_Jobs() {
    return Register_All<JOB_STUN, JOB_WEAKNESS, JOB_SILENCE, JOB_MANA_BURN, JOB_ROOT,
                        JOB_TIMED_BIT_4, JOB_GROUND_ROOT, JOB_DAMAGE_HEALS, JOB_REFLECTION,
                        JOB_STUN_EXPIRY, JOB_DAMAGE_SHIELD, JOB_STRENGTH, JOB_GIANT, JOB_SHRINK,
                        JOB_SLOW, JOB_ABSORPTION, JOB_POSSESSING_WATCH, JOB_PROTECTION>() &&
           Find_Status_Effect(JOB_HASTE) && Register_Job(JOB_HASTE, HasteJob);
}
