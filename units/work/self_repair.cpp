// The follow watcher: every few ticks it looks where the followed unit
// stands and, once it has moved more than 30 pixels from where it was
// last seen, signals the follow order to plan a new path.
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "units/unit/unit.h"
#include "units/unit/unit_target.h"
#include "units/work/work_orders.h"

namespace {
// Runs as a scheduler task beside the follow order, keeping that order held and the unit
// referenced from Start to the last Run. Each Run calls Step, which sets state and interval, then
// moves the task's due time or lets everything go once the state is WORK_IDLE.
constexpr u32 FIRST_WATCH_DELAY = 2;
constexpr i32 START_INTERVAL = 6;
constexpr i32 WATCH_INTERVAL = 2;
constexpr i32 REPLAN_INTERVAL = 16;
constexpr i32 MOVED_FAR = 30;
constexpr u32 WATCH_REF = 99996200;
constexpr u32 WATCH_RELEASE = 99996201;

// The argument is read back as the SelfRepair pointer that Start passed in; the two casts must
// stay in step.
i32 Self_Repair_Job(Task* task) {
    SelfRepairWatch* w = Task_Arg_As<SelfRepairWatch, SelfRepair>(task);
    return w ? w->Run(task) : 0;
}
}  // namespace

JobFn Self_Repair_Job_Fn() {
    return Self_Repair_Job;
}

i32 SelfRepairWatch::Start() {
    if (state != WORK_IDLE) return 0;
    state = WORK_STARTED;
    interval = START_INTERVAL;
    firstStep = 1;
    // Nothing is held yet at this point, so a failed start only has to put the state back.
    if (!AddTask(Self_Repair_Job, static_cast<SelfRepair*>(this), nullptr, FIRST_WATCH_DELAY)) {
        state = WORK_IDLE;
        return 0;
    }
    unit->HoldOrder();
    unit->AddRef(0, WATCH_REF);
    interval = WATCH_INTERVAL;
    return 1;
}

i32 SelfRepairWatch::Run(Task* task) {
    // A dead unit gets its reference back but is not processed again.
    if (unit->GetLifeState() == LIFE_DEAD) {
        state = WORK_IDLE;
        unit->Release(0, WATCH_RELEASE);
        return 0;
    }
    Step();
    if (interval > 0) task->due += static_cast<u32>(interval);
    if (state != WORK_IDLE) return 1;
    unit->ReleaseOrder();
    unit->Process();
    // Released last, because the two calls above still use the unit.
    unit->Release(0, WATCH_RELEASE);
    return 0;
}

void SelfRepairWatch::Step() {
    auto* holder = static_cast<UnitTarget*>(unit->GetTarget1());
    K2Object* target = holder ? holder->unit : nullptr;
    if (unit->HasNewOrder() || unit->GetLifeState() == LIFE_DEAD || !target ||
        target->GetLifeState() == LIFE_DEAD) {
        state = WORK_IDLE;
        return;
    }
    i16 at[3];
    target->GetPosition(at);
    if (firstStep) {
        for (i32 k = 0; k < 3; ++k) remembered[k] = at[k];
        firstStep = 0;
    }
    const i32 dx = at[0] - remembered[0];
    const i32 dy = at[1] - remembered[1];
    // Squares are compared, and height is left out: 18 by 24 gives exactly 900 and stays, 19 by 24
    // gives 937 and signals.
    if (dx * dx + dy * dy <= MOVED_FAR * MOVED_FAR) {
        state = WORK_RUNNING;
        return;
    }
    // Moved only on a signal, so a slow target's small steps add up until they count.
    for (i32 k = 0; k < 3; ++k) remembered[k] = at[k];
    // Set before Process, so that the order can already read the signal through the watch state
    // hook.
    state = WORK_SIGNAL;
    unit->Process();
    interval = REPLAN_INTERVAL;
}
