/*
 * Gives standing ground units some life: a scheduled job looks at its owner, and when the unit has
 * nothing to do it turns on the spot or plays a short animation. Restart adds the job and takes a
 * reference on the owner, which Stop or the job's own end gives back. Process picks the period,
 * and Job adds it to the due tick afterwards. A save keeps the task as an index; after SL has read
 * it, RelinkTask needs the scheduler's tasks in place to turn it into a pointer.
 */
#include "units/idle/idle_task.h"

#include <algorithm>

#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr i32 LOOK_PERIOD = 30;
constexpr u32 START_DELAY = 2;
constexpr u32 REF_START = 99990010;
constexpr u32 REF_JOB_END = 99990011;
constexpr u32 REF_STOP = 99990012;

// Effects under which nothing changes: mind link and stun (mask 1);
// possessing, possessed and 0x1000 (mask 2).
constexpr i32 HELD_MASK1 = 0x800000 | 0x20;
constexpr i32 HELD_MASK2 = 0x80 | 0x8000 | 0x1000;
constexpr i32 WOUNDED = 0x200;
constexpr i32 PENDING_RIDING_LINK = 0x80;

constexpr i32 ACTION_5 = 5;
constexpr i32 ACTION_FLY_8 = 8;
constexpr i32 ACTION_IDLE = 11;
constexpr u8 COUNTER_WRAP = 20;
constexpr float IDLE_TURN = 0.1f;

// Goes back to 0 only above 20: 18 + 2 stays 20, 19 + 2 becomes 0.
u8 Grow(u8 counter, i32 by) {
    const i32 v = counter + by;
    return static_cast<u8>(v > COUNTER_WRAP ? 0 : v);
}

// The pointer was stored as an IdleTask, so it must be cast back to that first; going straight to
// the derived class could give a wrong address.
UnitIdleTask* Of(void* linkObject) {
    return static_cast<UnitIdleTask*>(static_cast<IdleTask*>(linkObject));
}

K2Object* Idle_Owner_Of(void* component) {
    return Of(component)->Owner();
}

}  // namespace

i32 UnitIdleTask::Restart() {
    task = AddTask(Job, static_cast<IdleTask*>(this), nullptr, START_DELAY);
    if (!task) return 0;
    // Must leave IDLE_STOPPED, since Job ends the task after a look that finds that state.
    state = IDLE_BUSY;
    owner->AddRef(0, REF_START);
    spare1 = 0;
    return 1;
}

void UnitIdleTask::Stop() {
    if (!task) return;
    state = IDLE_STOPPED;
    owner->Release(0, REF_STOP);
    RemoveTask(task);
    task = nullptr;
}

// Moves the next look to an even tick after the current one: tick 7 gives 8, and tick 8 gives 10,
// not 8 again.
u32 UnitIdleTask::NextEvenTick() {
    if (!task) return 0;
    task->due = GameTick + ((GameTick & 1) ? 1 : 2);
    return task->due;
}

i32 UnitIdleTask::Job(Task* t) {
    UnitIdleTask* idle = Of(t->firstArg);
    idle->Process();
    // Added after Process because each look chooses its own period.
    t->due += static_cast<u32>(idle->period);
    if (idle->state != IDLE_STOPPED) return 1;
    idle->owner->Release(0, REF_JOB_END);
    // Returning 0 ends the task, so the pointer is only cleared here, while Stop has to call
    // RemoveTask.
    idle->task = nullptr;
    return 0;
}

i32 UnitIdleTask::Process() {
    period = LOOK_PERIOD;
    Unit* u = owner;
    if (u->GetLifeState() == 1) {
        state = IDLE_STOPPED;
        return 0;
    }
    if (u->HasNewOrder() && orderWatch) {
        u->Process();
        return 1;
    }
    if (u->TestEffect(HELD_MASK1, HELD_MASK2) || u->GetResourceTotal() != 0) return 1;
    const ObjectDef* def = u->GetDefinition();
    // The mark goes above three fifths of full health, compared without division: of 100 points,
    // 60 gives 300 > 300 and keeps it, 61 gives 305 and clears it.
    if (def && 5 * u->GetHP() > 3 * def->GetMaxHP() && u->TestEffect(WOUNDED, 0))
        u->ClearEffect(WOUNDED, 0);
    if (u->IsMoving() || u->IsAttacking() || u->IsRiding() ||
        u->TestPendingEffect(PENDING_RIDING_LINK)) {
        // Back to busy, so that the next quiet look on the ground draws a new patience.
        state = IDLE_BUSY;
        return 1;
    }
    if (u->IsGroundUnit() == 1) {
        Idle_On_Ground();
        return 1;
    }
    // The state test makes this happen once after each busy spell, not at every look.
    if (u->GetLayer() != 0 && state == IDLE_BUSY) {
        state = IDLE_IDLING;
        const i32 action = u->GetSubKind();
        if (action != ACTION_MOVE && action != ACTION_FLY_8) u->SetAction(ACTION_MOVE);
    }
    return 1;
}

// Idling starts with a drawn patience; each later look either makes one
// idle decision (a walk on the spot when counter A has passed the patience,
// else a short idle animation) or counts the running animation down.
void UnitIdleTask::Idle_On_Ground() {
    Unit* u = owner;
    if (state == IDLE_BUSY) {
        state = IDLE_IDLING;
        counterA = counterB = 1;
        patience = static_cast<u8>(5 + GameRandom() % 5);
    } else if (!animating) {
        // With patience 7 both counters grow by 2, so A goes 3, 5, 7, 9 and the fourth decision is
        // the walk. B takes no part in that choice; it varies the length of the idle animation and
        // the direction of the turn.
        counterA = Grow(counterA, 1 + patience % 2);
        counterB = Grow(counterB, 1 + patience % 3);
        if (counterA > patience) {
            u->SetAction(ACTION_MOVE);
            // Clamped because the countdown is a single byte.
            countdown = static_cast<u8>(std::clamp(u->GetAnimationTicksLeft(), 0, 255));
            counterA = 0;
        } else {
            u->SetAction(ACTION_IDLE);
            countdown = static_cast<u8>(counterB % 4 + 2);
        }
        animating = 1;
    } else if (countdown == 0 || --countdown == 0) {
        u->SetAction(ACTION_STAND);
        animating = 0;
    }
    const i32 action = u->GetSubKind();
    if (action == ACTION_MOVE) {
        u->SetHeading(u->GetHeading() + ((counterB & 1) ? -IDLE_TURN : IDLE_TURN));
        u->OnPlaced();
        // While walking on the spot the unit is looked at every tick, so the turn is smooth and
        // the countdown, set from animation ticks, runs in ticks too.
        period = 1;
    } else if (action == ACTION_5 || action == ACTION_IDLE) {
        period = 2 * u->GetAnimationTicksLeft() + 2;
    } else {
        // A standing unit waits by its patience: 5 gives 10 ticks between looks.
        period = 2 * patience;
    }
}

// The order of the fields is the save layout, spare bytes included. A load refuses an unknown
// state, a negative period or an owner that is not a unit, and leaves the task unset until
// RelinkTask.
i32 UnitIdleTask::SL(SaveLoadManager* s) {
    u8* bytes[] = {&spare1,    &orderWatch, &spare2,   &animating, &spare3,
                   &countdown, &spare4,     &patience, &counterA,  &counterB};
    if (!s->SL4(&state) || !s->SL4(&period)) return 0;
    for (u8* b : bytes)
        if (!s->SL1(b)) return 0;
    i32 ownerIndex = owner ? owner->InstanceIndex() : -1;
    i32 taskIndex = s->IsLoading() ? -1 : (task ? Task2Index(task) : -1);
    if (!s->SL4(&ownerIndex) || !s->SL4(&taskIndex)) return 0;
    if (!s->IsLoading()) return 1;
    if (state < IDLE_STOPPED || state > IDLE_IDLING || period < 0) return 0;
    K2Object* o = ownerIndex >= 0 && ownerIndex < _gMaxInstances ? Index2Ptr(ownerIndex) : nullptr;
    if (!o || !o->IsUnit()) return 0;
    owner = static_cast<Unit*>(o);
    savedTask = taskIndex;
    task = nullptr;
    return 1;
}

// The saved index is used up whatever the result. It is accepted only if the task there runs this
// job for this very object; -1 means no task was saved and counts as success.
i32 UnitIdleTask::RelinkTask() {
    const i32 index = savedTask;
    savedTask = -1;
    if (index == -1) return 1;
    if (!MajorScheduler || index < 0 || index >= MajorScheduler->taskCount) return 0;
    Task* t = Index2Task(index);
    if (!t || t->job != Job || Of(t->firstArg) != this) return 0;
    task = t;
    return 1;
}

i32 Install_Idle_Task() {
    Unit_Hooks.newIdleTask = [](i32) -> IdleTask* { return new UnitIdleTask; };
    Move_Order_Hooks.setStandFlag = [](Unit* unit, i32 value) {
        // A unit without an idle task is passed over.
        if (void* idle = unit->GetLinkObject()) Of(idle)->SetOrderWatch(value);
    };
    return Register_Job(JOB_IDLE, UnitIdleTask::Job, Idle_Owner_Of);
}
