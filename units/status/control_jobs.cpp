// The scheduler jobs of the control effects, the hit hooks they fill and
// the load check of the units their tasks name.
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/status/control_effects.h"
#include "units/status/status_effect.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit_hooks.h"

namespace {

// Runs the tasks of the control effects: each job id has its own Control_Job instance, which takes
// the unit from the task and lets Unit::Run_Control_Task do one step or the clean-up. Between runs
// a task keeps its state in word0, a count or an end tick, and in word1, which can hold the other
// unit's index or a landing marker. Install_Control_Effects connects the start hooks, the load
// check and the job ids to this code.
constexpr u32 CONTROL_STEP_PERIOD = 30;
constexpr u32 CONVERT_STEP_PERIOD = 16;
constexpr i32 CONTROL_TASK_REF = 41;
constexpr u32 CONTROL_RELEASE_SITE = 99995149;

struct ControlJob {
    i32 job;
    u32 m1, m2;  // the bit of the task mask the task holds
};

// Each row has its bit in one mask and 0 in the other, as ClearEffectLock takes both.
constexpr ControlJob CONTROL_JOBS[] = {
    {JOB_CONFUSION, EFFECT_CONFUSED, 0},         {JOB_CHARM, EFFECT_CHARMED, 0},
    {JOB_CONVERT, EFFECT_CONVERTING, 0},         {JOB_MIND_LINK, EFFECT_MIND_LINKED, 0},
    {JOB_TRANSFORMATION, EFFECT_TRANSFORMED, 0}, {JOB_DOOM, 0, EFFECT_DOOMED},
    {JOB_POSSESSION, 0, EFFECT_POSSESSED},
};

const ControlJob* Control_Job_Of(i32 job) {
    for (const ControlJob& j : CONTROL_JOBS)
        if (j.job == job) return &j;
    return nullptr;
}

// A job function gets only the task, so the id is built in; each instance is also a separate
// function, by which Check_Named_Units tells the jobs apart.
template <i32 JOB>
i32 Control_Job(Task* task) {
    Unit* unit = Task_Arg_As<Unit, K2Object>(task);
    return unit ? unit->Run_Control_Task(JOB, task) : 0;
}

// A doom's source and a possessor are units or none; anything else is a
// damaged save.
i32 Check_Named_Units() {
    const JobFn jobs[] = {LookupByID(JOB_DOOM), LookupByID(JOB_POSSESSION)};
    Task* t = MajorScheduler ? MajorScheduler->head : nullptr;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next) {
        // Other jobs may use word1 differently, as the transformation does for LANDING_PENDING.
        if (t->job != jobs[0] && t->job != jobs[1]) continue;
        if (t->word1 == -1) continue;
        K2Object* o = Saved_Instance(t->word1);
        if (!o || !o->IsUnit()) return 0;
    }
    return 1;
}

}  // namespace

i32 Unit::Run_Control_Task(i32 job, Task* task) {
    const ControlJob* j = Control_Job_Of(job);
    if (!j) return 0;
    // A dead unit takes no further step, so its possessor must be freed here or it would stay
    // inert.
    if (GetLifeState() == 1) {
        if (job == JOB_POSSESSION) Possessed_Died(task);
        if (job == JOB_DOOM) Doom_Ended(task);
    } else {
        i32 keep = 0;
        switch (job) {
            case JOB_CONVERT:
                // Counts up from 0: run 50 gives progress 0.5, run 100 reaches 1.0 and pays.
                ++task->word0;
                keep = Step_Convert(task->word0);
                break;
            case JOB_TRANSFORMATION:
                // Here word0 is the end tick, so it must not be counted down.
                keep = Step_Transformation(task);
                break;
            default:
                Count_Down(&task->word0);
                keep = job == JOB_CONFUSION || job == JOB_CHARM
                           ? Step_Confusion(task->word0, job == JOB_CHARM)
                       : job == JOB_MIND_LINK ? Step_Mind_Link(task->word0)
                       : job == JOB_DOOM      ? Step_Doom(task->word0, task)
                                              : Step_Possession(task->word0, task);
                break;
        }
        if (keep) {
            // Added to the old due tick, so a late run does not shift the later ones.
            task->due += job == JOB_CONVERT ? CONVERT_STEP_PERIOD : CONTROL_STEP_PERIOD;
            return 1;
        }
        // Must follow the step, which still reads the other unit from word1; these calls set it to
        // -1 and drop the reference.
        if (job == JOB_POSSESSION) Possession_Ended(task);
        if (job == JOB_DOOM) Doom_Ended(task);
    }
    ClearEffectLock(j->m1, j->m2);
    Release(CONTROL_TASK_REF, CONTROL_RELEASE_SITE);
    return 0;
}

i32 Install_Control_Effects() {
    UnitHitHooks& h = Unit_Hit_Hooks;
    h.startConfusion = [](Unit* u, i32 count) { return u->StartConfusion(count); };
    h.startCharm = [](Unit* u, i32 team) { return u->StartCharm(team); };
    h.startPossession = [](Unit* u, K2Object* by) { return u->StartPossession(by); };
    h.startMindLink = [](Unit* u, K2Object* by) { return u->StartMindLink(by); };
    h.startDoom = [](Unit* u, K2Object* by) { return u->StartDoom(by); };
    h.startTransformation = [](Unit* u) { return u->StartTransformation(); };
    Add_Ring_Load_Check(Check_Named_Units);
    // The first failed registration skips the rest and gives 0, with the hooks already filled.
    return Register_Job(JOB_CONFUSION, Control_Job<JOB_CONFUSION>) &&
           Register_Job(JOB_CHARM, Control_Job<JOB_CHARM>) &&
           Register_Job(JOB_CONVERT, Control_Job<JOB_CONVERT>) &&
           Register_Job(JOB_MIND_LINK, Control_Job<JOB_MIND_LINK>) &&
           Register_Job(JOB_TRANSFORMATION, Control_Job<JOB_TRANSFORMATION>) &&
           Register_Job(JOB_DOOM, Control_Job<JOB_DOOM>) &&
           Register_Job(JOB_POSSESSION, Control_Job<JOB_POSSESSION>);
}
