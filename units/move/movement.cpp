/*
 * Moves an object in a straight line by a scheduled task, or waits until something else has
 * brought it near a point. MoveTo and Approach record the goal, obtain the task through
 * Start_Journey and only then set the moving state; Step or ApproachStep sets it back to idle at
 * the end. The task pointer tells whether a journey is running, and so whether the order hold and
 * the owner's reference are already taken. A target carries its own reference, taken by
 * MoveToObject and given back by Drop_Target. The factory at the end picks the class for each
 * movement kind.
 */
#include "units/move/movement.h"

#include <cmath>
#include <new>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "units/move/move_bird.h"
#include "units/move/move_land.h"
#include "units/move/move_projectiles.h"

namespace {
constexpr float STEPS_PER_SECOND_INV = 1.0f / 30.0f;
constexpr i32 AIM_ABOVE = 30;

// Call-site codes of the references a journey takes and gives back.
constexpr u32 REF_MOVE_OWNER = 99990200;
constexpr u32 REF_MOVE_TARGET = 99990201;
constexpr u32 REF_APPROACH_OWNER = 99990202;
constexpr u32 REF_STOP_TARGET = 99990203;
constexpr u32 REF_STOP_OWNER = 99990204;

}  // namespace

i16 Round_Position(float v) {
    // NaN fails both range tests below and would reach the rounding, so it is caught first.
    if (!(v == v)) return 0;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return static_cast<i16>(std::lround(v));
}

// Distances under half a step give 0 and halves round up: at 4 per step, 1 gives 0 and 10 gives 3.
// Callers that need at least one step must raise the result themselves.
i16 Step_Count(float distance, float perStep) {
    if (!(perStep != 0.0f) || !std::isfinite(perStep) || !(distance == distance)) return 0;
    const float q = distance / perStep;
    if (!(q > 0.0f)) return 0;
    if (q >= 32767.0f) return 32767;
    return static_cast<i16>(std::lround(q));
}

Movement::Movement() = default;

// Restarts the exact float position from the owner's whole-number one, dropping any fraction left
// by an earlier journey.
void Movement::Take_Owner_Position() {
    i16 p[3] = {0, 0, 0};
    owner->GetPosition(p);
    x = p[0];
    y = p[1];
    z = p[2];
}

float Movement::Distance2D(float px, float py) const {
    const float dx = px - x;
    const float dy = py - y;
    return std::sqrt(dx * dx + dy * dy);
}

// A controller whose journey is replaced keeps the one task, hold and
// reference it has, so that ending the journey gives back exactly what
// was taken.
i32 Movement::Start_Journey(i32 (*job)(Task*), u32 delay) {
    if (task) {
        // The job is replaced along with the due tick, so a running move can become an approach
        // and the reverse.
        task->job = job;
        task->due = GameTick + delay;
        return 1;
    }
    task = AddTask(job, this, nullptr, delay);
    // Nothing has been taken yet at this point, so a failure leaves nothing to give back.
    if (!task) return 0;
    owner->HoldOrder();
    owner->AddRef(0, job == Movement_ApproachTask ? REF_APPROACH_OWNER : REF_MOVE_OWNER);
    return 1;
}

void Movement::Drop_Target() {
    if (!target) return;
    K2Object* t = target;
    // Cleared before the release, so that nothing the release sets off can find the old target
    // here.
    target = nullptr;
    t->Release(0, REF_STOP_TARGET);
}

// Only forgets the task and does not remove it from the scheduler; Stop is the one that calls
// RemoveTask.
void Movement::End_Journey(bool releaseOrder) {
    if (releaseOrder) owner->ReleaseOrder();
    Drop_Target();
    task = nullptr;
}

i32 Movement::MoveTo(const i16* point, i32, i32) {
    const float ownerSpeed = owner->GetSpeed();
    // A unit that cannot move refuses the journey instead of taking an
    // endless number of steps.
    if (!(ownerSpeed > 0.0f) || !std::isfinite(ownerSpeed)) return 0;
    state = MOVE_STATE_IDLE;
    Take_Owner_Position();
    goalX = point[0];
    goalY = point[1];
    goalZ = point[2];
    if (!Start_Journey(Movement_MoveTask, 0)) return 0;
    speed = ownerSpeed * STEPS_PER_SECOND_INV;
    const float dx = goalX - x;
    const float dy = goalY - y;
    const float dz = goalZ - z;
    const i16 steps = Step_Count(std::sqrt(dx * dx + dy * dy + dz * dz), speed);
    // Even a journey of no length takes one step, so the owner is placed once before it ends.
    stepsLeft = steps < 1 ? 1 : steps;
    state = MOVE_STATE_MOVING;
    owner->SetAction(2);
    return 1;
}

// The target is set before MoveTo so that an override can already see it, but its reference is
// taken only once the journey has started. On failure the pointer is therefore just cleared, with
// no release.
i32 Movement::MoveToObject(K2Object* t, i32 r, i32 mode) {
    Drop_Target();
    if (!t) return 0;
    target = t;
    i16 p[3] = {0, 0, 0};
    t->GetPosition(p);
    if (!MoveTo(p, r, mode)) {
        target = nullptr;
        return 0;
    }
    t->AddRef(0, REF_MOVE_TARGET);
    return 1;
}

i32 Movement::Approach(const i16* point, i32 r) {
    state = MOVE_STATE_IDLE;
    Take_Owner_Position();
    goalX = point[0];
    goalY = point[1];
    goalZ = point[2];
    if (!Start_Journey(Movement_ApproachTask, 0)) return 0;
    state = MOVE_STATE_MOVING;
    range = static_cast<i16>(r);
    return 1;
}

// The journey is over before OnEnd runs, so that a ground unit taken out of
// its moving cell stands in the path grid again with its footprint.
void Movement::Stop() {
    if (!task) return;
    state = MOVE_STATE_IDLE;
    OnEnd();
    Drop_Target();
    ClearHoldAtEnd();
    owner->ReleaseOrder();
    // The member is cleared before the task is removed, and the owner's reference goes last. That
    // reference keeps the owner and this controller alive, so no member may be touched after it.
    Task* t = task;
    task = nullptr;
    RemoveTask(t);
    owner->Release(0, REF_STOP_OWNER);
}

i32 Movement::Step() {
    if (stepsLeft <= 0) {
        state = MOVE_STATE_IDLE;
        return 0;
    }
    if (target) {
        i16 p[3] = {0, 0, 0};
        target->GetPosition(p);
        goalX = p[0];
        goalY = p[1];
        goalZ = p[2];
        if (!Aimed_At_Position(target->ID())) goalY = static_cast<i16>(goalY - AIM_ABOVE);
    }
    // Each step covers one share of what remains: 90 over 3 steps goes 30, 30, 30. If the target
    // moves, the later shares adapt, and the last step lands on the goal.
    const float n = stepsLeft;
    --stepsLeft;
    x += (goalX - x) / n;
    y += (goalY - y) / n;
    z += (goalZ - z) / n;
    owner->SetPosition(Pack_XY(Round_Position(x), Round_Position(y)), Round_Position(z));
    owner->StepFrame();
    period = 1;
    return 1;
}

// Measures from the carrier while the owner rides one, and from the owner itself if the carrier
// index is out of range or empty. Height is ignored and the limit is inclusive: offsets of 30 and
// 40 end a wait with range 50.
i32 Movement::ApproachStep() {
    i16 p[3] = {0, 0, 0};
    K2Object* watched = owner;
    if (owner->IsRiding()) {
        const i32 index = owner->GetCarrierIndex();
        K2Object* carrier = index >= 0 && index < _gMaxInstances ? Index2Ptr(index) : nullptr;
        if (carrier) watched = carrier;
    }
    watched->GetPosition(p);
    const float dx = static_cast<float>(goalX - p[0]);
    const float dy = static_cast<float>(goalY - p[1]);
    if (std::sqrt(dx * dx + dy * dy) <= static_cast<float>(range)) {
        state = MOVE_STATE_IDLE;
        return 0;
    }
    return 1;
}

Movement* Create_Movement(i32 kind) {
    switch (kind) {
        case 0:
        case 1:
            return new (std::nothrow) Movement;
        case 2:
            return new (std::nothrow) MoveLand;
        case 3:
        case 4:
            return new (std::nothrow) MoveBird;
        case 5:
            return new (std::nothrow) MoveParabola;
        case 6:
            return new (std::nothrow) MoveFreeSine;
        case 7:
            return new (std::nothrow) MoveHoming;
        case 8:
            return new (std::nothrow) MoveChase;
        case MOVEMENT_KIND_NONE:
            return nullptr;
        default:
            // No value is returned after this call, so the function relies on the report not
            // coming back.
            Report_System_Error(15151515, "Unknown movement : %d\n", kind);
    }
}

// The listed kinds have gaps, 1107 among them, so a simple range test cannot replace the cases.
bool Aimed_At_Position(i32 kind) {
    switch (kind) {
        case 1101:
        case 1102:
        case 1103:
        case 1104:
        case 1105:
        case 1106:
        case 1108:
        case 1109:
        case 1110:
        case 1113:
        case 1115:
        case 1119:
        case 1123:
        case 1129:
        case 1135:
            return true;
        default:
            return false;
    }
}
