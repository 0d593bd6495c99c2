// The one start, job body and step test of every timed status effect. A
// running effect has its bit set in its effect mask and in the task mask;
// the task holds a reference on the unit until it ends. The unit's death
// ends the task and leaves the bit and the change on the dead unit.
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "units/status/status_effect.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit.h"

namespace {

constexpr i32 PROTECTION = 0x20000;  // mask 2
constexpr i32 PANEL_UNIT_INFO = 6;   // the shown unit's information is redrawn
constexpr i32 STATUS_REF = 41;
constexpr u32 STATUS_REF_SITE = 99995140;
constexpr u32 STATUS_RELEASE_SITE = 99995141;

i32 As_Mask(u32 bits) {
    return static_cast<i32>(bits);
}

// The tick of an expiry-form task's end has come.
bool Expired(i32 expiry) {
    return static_cast<i64>(GameTick) >= static_cast<i64>(expiry);
}

}  // namespace

void Count_Down(i32* count) {
    *count = static_cast<i32>(static_cast<u32>(*count) - 1u);
}

i32 Unit::Refuses_Status(const StatusEffect& e) {
    const i32 kind = ID();
    if ((e.refusals & REFUSE_1120) && kind == 1120) return 1;
    if ((e.refusals & REFUSE_1117) && kind == 1117) return 1;
    if ((e.refusals & REFUSE_STRUCTURE) && IsStructure()) return 1;
    if ((e.refusals & REFUSE_NOT_GROUND) && !IsGroundUnit()) return 1;
    if ((e.refusals & REFUSE_PROTECTED) && TestEffect(0, PROTECTION)) return 1;
    return TestEffectLock(e.mask1, e.mask2) || TestEffect(As_Mask(e.mask1), As_Mask(e.mask2));
}

i32 Unit::Start_Status(const StatusEffect& e, i32 count) {
    if (Refuses_Status(e)) return 0;
    const JobEntry* entry = Find_Job_Entry(e.job);
    Task* task = entry && entry->job ? AddTask(entry->job, static_cast<K2Object*>(this), nullptr,
                                               STATUS_FIRST_DELAY)
                                     : nullptr;
    if (!task) return 0;
    task->word0 = e.expiry ? static_cast<i32>(GameTick) + count : count;
    SetEffect(As_Mask(e.mask1), As_Mask(e.mask2));
    for (i32 code : e.visuals)
        if (code) Show_Effect_Code(this, code);
    Change_Status(e.change, false);
    SetEffectLock(e.mask1, e.mask2);
    AddRef(STATUS_REF, STATUS_REF_SITE);
    Panel_Event_If_Selected(this, PANEL_UNIT_INFO);
    return 1;
}

i32 Unit::Run_Status_Task(const StatusEffect& e, Task* task) {
    if (GetLifeState() != 1) {
        if (!e.expiry) Count_Down(&task->word0);
        if (Step_Status(e, task->word0)) {
            task->due += STATUS_PERIOD;
            return 1;
        }
        if (e.change == StatusChange::STUN) Resume_Interrupted_Work();
    }
    ClearEffectLock(e.mask1, e.mask2);
    Release(STATUS_REF, STATUS_RELEASE_SITE);
    return 0;
}

i32 Unit::Step_Status(const StatusEffect& e, i32 count) {
    if (!TestEffect(As_Mask(e.mask1), As_Mask(e.mask2))) {
        Change_Status(e.change, true);
        return 0;
    }
    if (e.change == StatusChange::WATCH) return 1;
    if (e.expiry ? !Expired(count) : count != 0) return 1;
    ClearEffect(As_Mask(e.mask1), As_Mask(e.mask2));
    Change_Status(e.change, true);
    if (e.endEvent) Panel_Event_If_Selected(this, e.endEvent);
    return 0;
}
