// Plain moves (3000, 3004), the move that lets riders off (3009) and the
// settle order (3010).
#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr u32 EFFECT_ORDERS_LOCKED = 0x800;  // mask 1 of a passenger: it stays aboard
constexpr i32 TEXT_PASSENGER_LOCKED = 28133;

void Panel_Refresh(Unit* u) {
    if (u->IsMarkerShown() && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
}
}  // namespace

i32 Unit::CmdMove() {
    // Without a mover the order stays current until another replaces it.
    if (!mover) return 1;
    if (newOrder) {
        if (holdCount != 0) return 0;
        End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        const i16 point[3] = {currentOrder.x, currentOrder.y, currentOrder.z};
        if (!mover->MoveTo(point, 0, MOVE_MODE)) {
            End_Order_Now();
            return 1;
        }
        orderPhase = 2;
        return 1;
    }
    if (Mover_State() != 0) return 1;
    // The journey is over; held, the order ends at the first call after the
    // hold is given back.
    End_Unless_Held();
    return 1;
}

i32 Unit::CmdDismountAt() {
    if (newOrder) return End_Unless_Held();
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
    if (cargo) {
        K2Object* first = GetFirstPassenger();
        const bool locked = first && first->TestEffect(EFFECT_ORDERS_LOCKED, 0);
        if (!IsCarrier() || !first || (!first->IsAttacking() && !locked)) {
            if (Move_Order_Hooks.unloadAll) Move_Order_Hooks.unloadAll(this);
            SetCarrier(0);
        } else if (locked && Unit_Hooks.showMessageToPlayer) {
            Unit_Hooks.showMessageToPlayer(currentOrder.team, TEXT_PASSENGER_LOCKED);
        }
    }
    End_Unless_Held();
    Panel_Refresh(this);
    return 1;
}

i32 Unit::CmdSettle() {
    orderPhase = 0;
    FoundMainBuilding();
    return 1;
}
