// The journey's tasks: job 1400 steps a move, job 1401 watches an approach.
// Both end the journey when the owner dies, when a stop is requested, when
// a new order waits, or when the step reports the journey over; a journey
// that ends normally lets the owner's order handler see it in the same tick.
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/move/movement.h"
#include "units/unit/unit_hooks.h"
#include "units/weapon/weapon_hooks.h"

namespace {
constexpr u32 REF_DEAD_OWNER = 99990206;
constexpr u32 REF_END_OWNER = 99990207;
constexpr u32 REF_APPROACH_DEAD_OWNER = 99990208;
constexpr u32 REF_APPROACH_END_OWNER = 99990209;

K2Object* Owner_Of(void* component) {
    return static_cast<Movement*>(component)->GetOwner();
}

// The flight state weapons read: the flying controller's one-way flag.
i32 Flight_State(K2Object* owner) {
    auto* m = static_cast<Movement*>(owner->GetMover());
    return m ? m->GetOneWayFlag() : 0;
}
}  // namespace

i32 Movement_MoveTask(Task* t) {
    auto* m = static_cast<Movement*>(t->firstArg);
    K2Object* o = m->owner;
    if (o->GetLifeState() == LIFE_DEAD) {
        m->OnEnd();
        m->End_Journey(false);
        m->state = MOVE_STATE_IDLE;
        o->Release(0, REF_DEAD_OWNER);
        return 0;
    }
    m->Step();
    // Something the step called may have stopped the journey already.
    if (m->task != t) return 0;
    t->due += static_cast<u32>(m->GetPeriod());
    if (!m->GetInManoeuvre()) {
        if (m->state == MOVE_STATE_STOP || o->HasNewOrder()) m->state = MOVE_STATE_IDLE;
    }
    if (m->state != MOVE_STATE_IDLE) return 1;
    m->OnEnd();
    m->End_Journey(true);
    // The owner's reference goes last: its handler may start the next
    // journey, which takes a reference of its own.
    o->Process();
    o->Release(0, REF_END_OWNER);
    return 0;
}

i32 Movement_ApproachTask(Task* t) {
    auto* m = static_cast<Movement*>(t->firstArg);
    K2Object* o = m->owner;
    if (o->GetLifeState() == LIFE_DEAD) {
        m->End_Journey(false);
        m->state = MOVE_STATE_IDLE;
        o->Release(0, REF_APPROACH_DEAD_OWNER);
        return 0;
    }
    m->ApproachStep();
    t->due += static_cast<u32>(m->GetPeriod());
    if (m->state == MOVE_STATE_STOP || o->HasNewOrder()) m->state = MOVE_STATE_IDLE;
    if (m->state != MOVE_STATE_IDLE) return 1;
    m->End_Journey(true);
    o->Process();
    o->Release(0, REF_APPROACH_END_OWNER);
    return 0;
}

i32 Register_Movement_Jobs() {
    return Register_Job(JOB_MOVE_TASK, Movement_MoveTask, Owner_Of) &&
           Register_Job(JOB_APPROACH_TASK, Movement_ApproachTask, Owner_Of);
}

void Install_Movement() {
    Register_Movement_Jobs();
    Unit_Hooks.createMovement = Create_Movement;
    Weapon_Hooks.flightState = Flight_State;
}
