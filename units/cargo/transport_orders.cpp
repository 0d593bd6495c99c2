// The transport orders: a unit walks to a transport to board it (4006), a
// transport fetches a unit (4007), puts down one passenger kind (5021), or
// drives to a point and unloads everybody (3006). Boarding itself is the
// hold's pick-up task.
#include "units/cargo/transport_orders.h"

#include "core/instance/instance_table.h"
#include "units/cargo/cargo.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr u32 REF_LOAD_TARGET = 74280015;
constexpr i32 LOAD_APPROACH = 30;
constexpr i32 EFFECT_LOAD_DONE = 85;

// An order's unit comes from a command and may name anything.
K2Object* Live_Unit_Named(i32 index) {
    K2Object* o = Saved_Instance(index);
    return o && o->IsUnit() && o->GetLifeState() != 1 ? o : nullptr;
}

void Panel_If_Shown(Unit* u) {
    if (u->IsMarkerShown() && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
}

// Turns a member function into the plain function the handler table stores, one instance per
// handler.
template <i32 (Unit::*Handler)()>
i32 Run(Unit* u) {
    return (u->*Handler)();
}

struct TransportHandlerEntry {
    i32 code;
    OrderHandler handler;
};

constexpr TransportHandlerEntry TRANSPORT_HANDLERS[] = {
    {ORDER_BOARD, Run<&Unit::CmdGoToCarrier>},
    {ORDER_LOAD, Run<&Unit::CmdLoadUnit>},
    {ORDER_UNLOAD_KIND, Run<&Unit::CmdUnloadUnit>},
    {ORDER_UNLOAD_ALL_AT, Run<&Unit::CmdUnloadAllAt>},
};
}  // namespace

// Phase 1 starts the walk and phase 2 waits for the mover to come to rest. A bad transport, a
// failed move or a new order falls through to the end of the order; the boarding itself is left to
// the transport.
i32 Unit::CmdGoToCarrier() {
    if (!newOrder && orderPhase == 1) {
        K2Object* transport = Live_Unit_Named(currentOrder.param1);
        if (transport && transport != this && mover &&
            mover->MoveToObject(transport, 0, MOVE_MODE)) {
            orderPhase = 2;
            if (Mover_State() != 0) return 1;
        }
    } else if (!newOrder && Mover_State() != 0) {
        return 1;
    }
    if (holdCount == 0) End_Order_Now();
    return 1;
}

// Phase 1 starts the pick-up task and the drive together, and later calls wait for either to
// finish. StartPickupTask holds this order, so it can stay open after the drive until the task
// releases it.
i32 Unit::CmdLoadUnit() {
    if (newOrder) {
        if (holdCount != 0) return 1;
        target1.Release();
        if (mover) mover->ClearHoldAtEnd();
        End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        K2Object* unit = Live_Unit_Named(currentOrder.param1);
        // The size is compared with the free room: with 9 of 12 used, a unit of size 4 is refused
        // since only 3 are left. StartPickupTask also answers 0 while an earlier pick-up still
        // runs.
        if (!unit || unit == this || !cargo ||
            unit->GetCargoSize() > CARGO_CAPACITY - cargo->GetLoad() || !cargo->StartPickupTask() ||
            !mover || !mover->MoveToObject(unit, LOAD_APPROACH, MOVE_MODE)) {
            End_Unless_Held();
            return 1;
        }
        mover->SetHoldAtEnd();
        orderPhase = 2;
        // The pick-up task reads its unit from this target and gives up without one. Its first
        // step comes 2 ticks after the start, so setting the target here is early enough.
        target1.SetUnit(unit, REF_LOAD_TARGET);
    }
    if (Mover_State() != 0 && cargo && cargo->IsPickingUp()) return 1;
    // Later calls for a held order now take the branch at the top, so the panel event and the
    // effect are not repeated.
    newOrder = 1;
    Panel_If_Shown(this);
    Show_Effect_Code(this, EFFECT_LOAD_DONE);
    if (holdCount != 0) return 1;
    target1.Release();
    if (mover) mover->ClearHoldAtEnd();
    End_Order_Now();
    return 1;
}

// Needs no drive and ends in one call. Here param1 is a definition id, not an instance index as in
// the boarding and loading orders.
i32 Unit::CmdUnloadUnit() {
    if (newOrder) {
        if (holdCount == 0) End_Order_Now();
        return 1;
    }
    orderPhase = 2;
    if (cargo) cargo->UnloadById(currentOrder.param1);
    End_Order_Now();
    Panel_If_Shown(this);
    return 1;
}

// The passengers get off only when the mover is at rest in phase 2. A new order during the drive
// ends this one before UnloadAll, so they stay aboard.
i32 Unit::CmdUnloadAllAt() {
    if (newOrder) {
        if (holdCount == 0) End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        const i16 point[3] = {currentOrder.x, currentOrder.y, currentOrder.z};
        if (!mover || !mover->MoveTo(point, 0, MOVE_MODE)) {
            End_Unless_Held();
            return 1;
        }
        orderPhase = 2;
        return 1;
    }
    if (Mover_State() != 0) return 1;
    if (cargo) cargo->UnloadAll();
    End_Order_Now();
    Panel_If_Shown(this);
    return 1;
}

i32 Register_Transport_Orders() {
    // Stops at the first code that is refused; handlers set before it stay in place.
    for (const TransportHandlerEntry& e : TRANSPORT_HANDLERS)
        if (!Set_Order_Handler(e.code, e.handler)) return 0;
    return 1;
}
