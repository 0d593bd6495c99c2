// Running the current order's handler, clearing a unit's orders and the
// interruption of work that the command executor runs at once.
#include "core/object/cmd_refs.h"
#include "core/sched/scheduler.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {
// Maps order codes to handler functions in one table shared by all units, and runs the handler of
// a unit's current order. The fetch job takes an order off the queue, sets orderPhase to 1 and
// calls Process, which looks the code up here. A handler signals the end by returning the phase to
// 0 and calling EndOrder. ClearOrders halts the unit's activities and resets its order state,
// while InterruptWork either replaces gathering with a stop order or just raises a motion flag.
struct HandlerRow {
    i32 code;
    OrderHandler handler;
};
HandlerRow g_handlers[MAX_ORDER_HANDLERS];
i32 g_handlerCount = 0;

// The orders whose handlers keep the motion they chose themselves.
bool Keeps_Motion(i32 code) {
    return code == ORDER_ATTACK || code == ORDER_ATTACK_B || code == ORDER_MOVE ||
           code == ORDER_FOLLOW || code == ORDER_WHERE_ATTACK;
}

constexpr i32 KIND_1105 = 1105;  // ignores interruption while it attacks or its mover is busy
}  // namespace

i32 Set_Order_Handler(i32 code, OrderHandler handler) {
    for (i32 i = 0; i < g_handlerCount; ++i) {
        if (g_handlers[i].code != code) continue;
        g_handlers[i].handler = handler;
        return 1;
    }
    // Checked after the search, so a full table still accepts a new handler for a code it already
    // holds.
    if (g_handlerCount >= MAX_ORDER_HANDLERS) return 0;
    g_handlers[g_handlerCount++] = {code, handler};
    return 1;
}

OrderHandler Find_Order_Handler(i32 code) {
    for (i32 i = 0; i < g_handlerCount; ++i)
        if (g_handlers[i].code == code) return g_handlers[i].handler;
    // A row whose handler was set to null gives the same answer, so ProcessCommand ends both kinds
    // of order alike.
    return nullptr;
}

void Clear_Order_Handlers() {
    g_handlerCount = 0;
}

i32 Unit::Process() {
    return ProcessCommand();
}

i32 Unit::ProcessCommand() {
    if (Takes_No_Orders()) return 1;
    if (!Keeps_Motion(currentOrder.code) && holdCount == 0 && Unit_Hooks.updateMotionState)
        Unit_Hooks.updateMotionState(this);
    if (OrderHandler handler = Find_Order_Handler(currentOrder.code)) {
        handler(this);
        return 1;
    }
    // Under the fetch job, EndOrder returns early because that task is still pending; the zero
    // phase is what makes the job go on to the next order.
    orderPhase = 0;
    EndOrder();
    return 1;
}

i32 Unit::ClearOrders() {
    target1.Release();
    target2.Release();
    if (mover) mover->Stop();
    if (attacker) attacker->StopCurrent();
    if (producer) producer->StopTask();
    if (idleTask) idleTask->Stop();
    if (cargo) cargo->StopTask();
    if (fetchTask) {
        // The task's reference on the unit goes with it.
        RemoveTask(fetchTask);
        // EndOrder schedules nothing while this is set.
        fetchTask = nullptr;
        Release(30, 99995003);
    }
    if (orderPhase != 0) Cmd_ReleaseTargetRefs(&currentOrder);
    newOrder = 0;
    holdCount = 0;
    // With phase and count both 0, Start_Fetch_If_Idle schedules a fetch when the next order
    // arrives.
    orderPhase = 0;
    queuedCount = 0;
    currentOrder.code = 0;
    return 1;
}

void Unit::InterruptWork() {
    i32 code = currentOrder.code;
    if (ID() == KIND_1105 && (code == ORDER_ATTACK || IsMoverBusy())) return;
    if (code == ORDER_GATHER_A || code == ORDER_GATHER_B || code == ORDER_GATHER_D) {
        Cmd stop{CMD_REPLACE,
                 Net_Get_Execute_Frame(),
                 ORDER_STOP,
                 team,
                 InstanceIndex(),
                 0,
                 0,
                 0,
                 0,
                 0,
                 0};
        SetCmd(&stop);
        return;
    }
    motionState.motionFlag = 1;
}
