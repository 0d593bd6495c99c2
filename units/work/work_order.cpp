// The start and the job every work order shares, and the turn toward a
// target of the builder and the repairer.
#include <cmath>

#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "core/tables/angles.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_target.h"
#include "units/work/work_orders.h"

namespace {
constexpr u32 FIRST_STEP_DELAY = 2;
constexpr u32 WORK_REF = 99996100;
constexpr u32 WORK_RELEASE = 99996101;
constexpr float FULL_TURN_UNIT = 2.0f * PI_F / 256.0f;

// An interval below 0 (a motion without the frame asked for) would move
// the task's due tick back: it reads as 0.
u32 Ticks(i32 interval) {
    return interval > 0 ? static_cast<u32>(interval) : 0;
}
}  // namespace

WorkOrderBase::WorkOrderBase(Unit* owner, i32 s, i32 n)
    : unit(owner), state(s), interval(static_cast<i16>(n)) {}

template <class T>
i32 Work_Job(Task* task) {
    T* w = Task_Arg_As<T, WorkOrder>(task);
    return w ? w->Run(task) : 0;
}
template i32 Work_Job<WorkBuild>(Task*);
template i32 Work_Job<Research>(Task*);
template i32 Work_Job<Upgrade>(Task*);
template i32 Work_Job<Clone>(Task*);
template i32 Work_Job<Mutate>(Task*);
template i32 Work_Job<ChangeLevel>(Task*);
template i32 Work_Job<WorkRepair>(Task*);

// A start whose task cannot be made leaves the work order idle, so that a
// later start is not refused as busy.
i32 WorkOrderBase::Start(i32 arg) {
    if (state != WORK_IDLE) return 0;
    state = WORK_STARTED;
    Task* task = AddTask(Job(), static_cast<WorkOrder*>(this), nullptr, FIRST_STEP_DELAY);
    if (!task) {
        state = WORK_IDLE;
        return 0;
    }
    Setup(arg);
    To_Task(task);
    if (Holds_Order()) unit->HoldOrder();
    unit->AddRef(0, WORK_REF);
    return 1;
}

i32 WorkOrderBase::Run(Task* task) {
    if (Holds_Order() && unit->GetLifeState() == LIFE_DEAD) {
        // The task ends with the unit: the work order is idle again.
        state = WORK_IDLE;
        unit->Release(0, WORK_RELEASE);
        return 0;
    }
    if (!Interval_After_Step()) task->due += Ticks(interval);
    From_Task(task);
    Step();
    To_Task(task);
    if (Interval_After_Step()) task->due += Ticks(interval);
    if (!Finished()) return 1;
    if (Holds_Order()) unit->ReleaseOrder();
    // The order handler sees the result on this same tick; the reference
    // keeps the unit until it has.
    if (Holds_Order()) unit->Process();
    unit->Release(0, WORK_RELEASE);
    return 0;
}

K2Object* WorkOrderBase::Target() const {
    auto* holder = static_cast<UnitTarget*>(unit->GetTarget1());
    return holder ? holder->unit : nullptr;
}

bool WorkOrderBase::Selected() const {
    return Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(unit);
}

void WorkOrderBase::Panel(i32 event) const {
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(event);
}

i32 Turn_Toward(Unit* unit, const i16* target) {
    const ObjectDef* d = unit->GetDefinition();
    const float limit = static_cast<float>(d ? d->GetParamC() : 0) * FULL_TURN_UNIT;
    i16 at[3];
    unit->GetPosition(at);
    const float heading = unit->GetHeading();
    const float wanted =
        Game_Atan2(static_cast<float>(target[1] - at[1]), static_cast<float>(target[0] - at[0]));
    const float diff = static_cast<float>(Normalize_Angle(wanted - (heading + HALF_PI)));
    if (diff >= -limit && diff <= limit) {
        unit->SetHeading(wanted - HALF_PI);
        return 1;
    }
    unit->SetHeading(heading + (diff > 0 ? limit : -limit));
    return 0;
}
