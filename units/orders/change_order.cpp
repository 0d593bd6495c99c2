// Move-then-change (9001): walk onto the order point, then change into the
// kind in the first parameter.
#include <cmath>

#include "units/orders/move_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"

namespace {

// The walk reached the point: the integer part of the 2D distance is 0.
bool Stands_On(i16* at, const Cmd& order) {
    const float dx = static_cast<float>(at[0] - order.x);
    const float dy = static_cast<float>(at[1] - order.y);
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy)) == 0;
}
}  // namespace

i32 Unit::CmdMoveThenChange() {
    if (newOrder) {
        if (holdCount == 0) End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        const i16 point[3] = {currentOrder.x, currentOrder.y, currentOrder.z};
        if (mover && mover->MoveTo(point, 0, MOVE_MODE))
            orderPhase = 2;
        else
            End_Unless_Held();
        return 1;
    }
    if (Mover_State() != 0) return 1;
    i16 at[3];
    GetPosition(at);
    if (Stands_On(at, currentOrder)) {
        Cmd change{CMD_REPLACE,
                   Net_Get_Execute_Frame(),
                   ORDER_CHANGE,
                   team,
                   InstanceIndex(),
                   currentOrder.param1,
                   0,
                   0,
                   0,
                   0,
                   0};
        SetCmd(&change);
        if (Move_Order_Hooks.cancelPlacementFor)
            Move_Order_Hooks.cancelPlacementFor(InstanceIndex());
    }
    End_Unless_Held();
    return 1;
}
