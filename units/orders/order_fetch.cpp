// The end of an order and the fetch of the next: a scheduler task, pending
// only between the two, that holds one reference on its unit.
#include "core/object/cmd_refs.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_jobs.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr u32 EFFECT_ORDERS_HELD = 0x20;  // mask 1: no new order starts
constexpr i32 GM_EVENT_UNIT_IDLE = 15;
constexpr i32 FETCH_REF = 30;
// Set in the task's word while the current order it fetched was given back
// without a new one: the record's code stays for the idle report.
constexpr i32 FETCH_RELEASED = 1;

bool Starts_Watch(i32 code) {
    switch (code) {
        case ORDER_STAND:
        case ORDER_PATROL:
        case ORDER_MOVE_B:
        case ORDER_HOLD:
        case ORDER_GUARD:
            return true;
        default:
            return false;
    }
}
}  // namespace

i32 Unit::EndOrder() {
    if (fetchTask) return 1;
    Cmd_ReleaseTargetRefs(&currentOrder);
    currentOrder.code = 0;
    if (lifeState == 1) return 1;
    fetchTask = AddTask(Unit::FetchOrderJob, this, nullptr, 0);
    if (!fetchTask) return 0;
    AddRef(FETCH_REF, 99995001);
    return 1;
}

i32 Unit::FetchOrderJob(Task* t) {
    auto* u = static_cast<Unit*>(t->firstArg);
    if (u->lifeState == 1) {
        u->fetchTask = nullptr;
        u->Release(FETCH_REF, 99995002);
        return 0;
    }
    if (u->effects1 & EFFECT_ORDERS_HELD) {
        t->due += 4;
        return 1;
    }
    if (u->orderPhase != 0) {
        t->due += 2;
        return 1;
    }
    if (u->queuedCount == 0) {
        i16 at[3];
        u->GetPosition(at);
        Cmd stand{CMD_REPLACE,
                  Net_Get_Execute_Frame(),
                  ORDER_STAND,
                  u->team,
                  u->InstanceIndex(),
                  0,
                  0,
                  0,
                  at[0],
                  at[1],
                  at[2]};
        u->SetCmd(&stand);
        if (Unit_Hooks.postGmEvent)
            Unit_Hooks.postGmEvent(GM_EVENT_UNIT_IDLE, u->team, u->InstanceIndex(),
                                   u->currentOrder.code, 0, 0);
    }
    if (u->PopOrder(&u->currentOrder)) {
        t->word0 = 0;
        if (!ValidCommand(&u->currentOrder, 0)) {
            u->orderPhase = 0;
            t->due += 2;
            Cmd_ReleaseTargetRefs(&u->currentOrder);
            t->word0 = FETCH_RELEASED;
            return 1;
        }
        u->newOrder = 0;
        u->orderPhase = 1;
        i32 code = u->currentOrder.code;
        if (Starts_Watch(code) || (code == ORDER_ATTACK_B && !u->IsWatchRegistered()))
            u->StartWatch();
        else if (code != ORDER_ATTACK_B)
            u->StopWatch();
        u->Process();
        if (u->orderPhase == 0) {
            Cmd_ReleaseTargetRefs(&u->currentOrder);
            t->due += 2;
            t->word0 = FETCH_RELEASED;
            return 1;
        }
    } else if (t->word0 == FETCH_RELEASED) {
        // Nothing new came: the order given back must not be given back again.
        u->currentOrder.code = 0;
    }
    u->fetchTask = nullptr;
    u->Release(FETCH_REF, 99995003);
    return 0;
}

i32 Register_Order_Jobs() {
    return Register_Job(JOB_ORDER_FETCH, Unit::FetchOrderJob);
}
