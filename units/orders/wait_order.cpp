// The wait order (5022): nothing for p1 steps of 30 ticks, then the end.
// One scheduler task counts the steps; it holds one reference on the unit.
#include "core/sched/scheduler.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"

namespace {
constexpr i32 WAIT_REF = 0;
constexpr u32 FIRST_STEP_DELAY = 2;
constexpr u32 STEP_TICKS = 30;
constexpr i32 PHASE_FINISHING = 3;

// The unit's wait task, null when none counts for it.
Task* Find_Wait_Task(Unit* u) {
    Scheduler* s = MajorScheduler;
    if (!s || !s->head) return nullptr;
    Task* t = s->head;
    do {
        if (t->job == Unit::WaitJob && t->firstArg == u) return t;
        t = t->next;
    } while (t != s->head);
    return nullptr;
}

// A wait order that ends another way (replaced, or the unit's orders cleared)
// leaves its task behind: it goes before a new one counts, so that it never
// ends an order that is not its own.
void Drop_Wait_Task(Unit* u) {
    if (Task* t = Find_Wait_Task(u)) {
        RemoveTask(t);
        u->Release(WAIT_REF, 99995011);
    }
}
}  // namespace

i32 Unit::CmdWait() {
    if (newOrder) {
        if (holdCount != 0) return 1;
        Drop_Wait_Task(this);
        End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        Drop_Wait_Task(this);
        Task* t = AddTask(Unit::WaitJob, this, nullptr, FIRST_STEP_DELAY);
        if (!t) {
            End_Order_Now();
            return 1;
        }
        AddRef(WAIT_REF, 99995010);
        t->word0 = currentOrder.param1;
        orderPhase = 2;
        return 1;
    }
    if (orderPhase == PHASE_FINISHING) End_Order_Now();
    return 1;
}

i32 Unit::WaitJob(Task* t) {
    auto* u = static_cast<Unit*>(t->firstArg);
    if (u->lifeState == 1) {
        u->Release(WAIT_REF, 99995012);
        return 0;
    }
    if (--t->word0 > 0) {
        t->due += STEP_TICKS;
        return 1;
    }
    // Spent: the handler run below must not take it for a task left behind.
    t->firstArg = nullptr;
    // Only the wait order that started this task is finished by it.
    if (u->currentOrder.code == ORDER_WAIT && u->orderPhase == 2) {
        u->orderPhase = PHASE_FINISHING;
        u->Process();
    }
    u->Release(WAIT_REF, 99995013);
    return 0;
}
