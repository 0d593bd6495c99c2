// Getting off a carrier: the rider is set down at the carrier's ride point
// and plays its mounting motion backwards; when it is over the rider
// stands (order 6000).
#include <algorithm>

#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/orders/order_codes.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr i32 GET_OFF_REF = 44;
constexpr u32 GET_OFF_REF_SITE = 99995170;
constexpr u32 GET_OFF_RELEASE_SITE = 99995171;
constexpr u32 GET_OFF_DELAY = 2;
constexpr i32 GET_OFF_COUNT = 2;
constexpr i32 ACTION_DISMOUNT = 13;  // the mounting motion, played backwards
constexpr i32 KIND_DROPS_ORDERS = 1073;

constexpr i32 Get_Off_Bits(u32 bits) {
    return static_cast<i32>(bits);
}

}  // namespace

i32 Unit::GetOff() {
    if (TestEffectLock(0, GET_OFF_TASK) || TestPendingEffect(Get_Off_Bits(GET_OFF_PENDING)))
        return 0;
    // Without a carrier there is nothing to get off: refused before the
    // task (and the reference it would give back) exists.
    K2Object* carrier = carrierIndex == -1 ? nullptr : Index2Ptr(carrierIndex);
    if (!carrier) return 0;
    const JobEntry* entry = Find_Job_Entry(JOB_GET_OFF);
    Task* task = entry && entry->job && MajorScheduler
                     ? AddTask(entry->job, static_cast<K2Object*>(this), nullptr, GET_OFF_DELAY)
                     : nullptr;
    if (!task) return 0;
    if (ID() == KIND_DROPS_ORDERS) ClearOrders();
    carrier->Select();
    SetAction(ACTION_DISMOUNT);
    PlayBackward();
    task->word0 = GET_OFF_COUNT;
    i16 point[3];
    carrier->GetRidePoint(point);
    carrier->ClearMark();
    ridingFlag = 0;
    ClearCarrierIndex();
    SetPosition(Pack_XY(point[0], point[1]), point[2]);
    Deselect();
    SetPendingEffect(Get_Off_Bits(GET_OFF_PENDING));
    SetEffectLock(0, GET_OFF_TASK);
    AddRef(GET_OFF_REF, GET_OFF_REF_SITE);
    return 1;
}

i32 Unit::GetOffJob(Task* task) {
    Unit* u = dynamic_cast<Unit*>(static_cast<K2Object*>(task->firstArg));
    if (!u) return 0;
    if (u->GetLifeState() == LIFE_DEAD) {
        u->PlayForward();
        u->ClearEffectLock(0, GET_OFF_TASK);
        u->Release(GET_OFF_REF, GET_OFF_RELEASE_SITE);
        return 0;
    }
    const i32 delay = u->Get_Off_Step();
    if (delay != 0) {
        task->due += static_cast<u32>(delay);
        return 1;
    }
    u->ClearEffectLock(0, GET_OFF_TASK);
    if (u->idleTask && !u->idleTask->IsRunning()) u->ResetBuildTimer();
    u->Give_Own_Order(ORDER_GUARD);
    u->Release(GET_OFF_REF, GET_OFF_RELEASE_SITE);
    return 0;
}

i32 Unit::Get_Off_Step() {
    if (!TestPendingEffect(Get_Off_Bits(GET_OFF_PENDING))) {
        if (K2Object* carrier = carrierIndex == -1 ? nullptr : Index2Ptr(carrierIndex))
            carrier->Select();
        Select();
        PlayForward();
        return 0;
    }
    // A motion that can step has ticks left; a last frame shared with the
    // next minor would give 0, which must not end the task half done. A kind
    // without the mounting motion has nothing to play backwards.
    if (motionState.queue[0].action == ACTION_DISMOUNT && CanStepAnimation())
        return std::max(1, GetAnimationTicksLeft());
    PlayForward();
    SetAction(ACTION_STAND);
    ClearPendingEffect(Get_Off_Bits(GET_OFF_PENDING));
    Select();
    return 0;
}

void Unit::Give_Own_Order(i32 code) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = team;
    c.unit = InstanceIndex();
    SetCmd(&c);
}
