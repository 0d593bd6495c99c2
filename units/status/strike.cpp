#include "units/status/strike.h"

#include <algorithm>

#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/status/status_effect.h"
#include "units/unit/unit.h"

namespace {

constexpr i32 LIFE_ALIVE = 0;
constexpr i32 STRIKE_REF = 9020;
constexpr u32 STRIKE_UNIT_REF_SITE = 99995202;
constexpr u32 STRIKE_ATTACKER_REF_SITE = 99995203;

// The striker index names an object, or none (-1).
K2Object* Striker_At(i32 index) {
    return index >= 0 ? Index2Ptr(index) : nullptr;
}

}  // namespace

// The start lock refuses as well as the bit: a strike whose bit someone else
// cleared keeps its task (and its hold on the striker) until its next run,
// and a new strike then would give that task a second striker to release.
i32 Unit::StartDelayedStrike(K2Object* attacker, i32 amount) {
    if (IsStructure() || TestEffect(0, STRIKE_BIT) || TestEffectLock(0, STRIKE_BIT)) return 0;
    Task* task = AddTask(DelayedStrikeJob, this, nullptr, STRIKE_FIRST_DELAY);
    if (!task) return 0;
    damageSource = attacker ? attacker->InstanceIndex() : -1;
    task->word0 = STRIKE_PERIODS;
    task->word1 = amount;
    SetEffect(0, STRIKE_BIT);
    SetEffectLock(0, STRIKE_BIT);
    UpdateMotionState();
    if (K2Object* striker = Striker_At(damageSource))
        striker->AddRef(STRIKE_REF, STRIKE_ATTACKER_REF_SITE);
    AddRef(STRIKE_REF, STRIKE_UNIT_REF_SITE);
    return 1;
}

// The task's word 0 counts the runs left, word 1 holds the damage. Every
// end gives back the start lock and the two references the start took, the
// unit's last: it may be the unit's final reference. A loaded task whose
// argument is no unit ends without touching anything.
i32 Unit::DelayedStrikeJob(Task* task) {
    auto* unit = dynamic_cast<Unit*>(static_cast<K2Object*>(task->firstArg));
    if (!unit) return 0;
    K2Object* striker = Striker_At(unit->damageSource);
    const auto end = [&] {
        unit->ClearEffectLock(0, STRIKE_BIT);
        if (striker) striker->Release(STRIKE_REF, STRIKE_ATTACKER_REF_SITE);
        unit->Release(STRIKE_REF, STRIKE_UNIT_REF_SITE);
        return 0;
    };
    if (unit->GetLifeState() == LIFE_DEAD) return end();
    Count_Down(&task->word0);
    if (!unit->TestEffect(0, STRIKE_BIT)) return end();
    if (task->word0 != 0) {
        task->due += STRIKE_PERIOD;
        return 1;
    }
    const i32 d = std::min<i32>(unit->hp, task->word1);
    unit->ChangeHP(-d);
    if (striker && unit->hp < 1 && striker->GetLifeState() == LIFE_ALIVE) striker->AddKill(unit, d);
    unit->ClearEffect(0, STRIKE_BIT);
    return end();
}

i32 Register_Delayed_Strike_Job() {
    return Register_Job(JOB_DELAYED_STRIKE, Unit::DelayedStrikeJob);
}
