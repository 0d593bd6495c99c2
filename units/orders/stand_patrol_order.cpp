// Stand (3002, 4005, 6000) and patrol (3003).
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"

namespace {

// Does nothing when the unit has no link object or no hook is installed, so callers need not test
// either.
void Set_Stand_Flag(Unit* u, i32 v) {
    if (u->GetLinkObject() && Move_Order_Hooks.setStandFlag) Move_Order_Hooks.setStandFlag(u, v);
}
}  // namespace

// Phase 1 raises the stand flag once and moves to phase 2; later runs change nothing until
// newOrder is set. The flag is then lowered and the order ended, but a nonzero holdCount puts that
// off and returns 0.
i32 Unit::CmdStand(i32) {
    if (newOrder) {
        if (holdCount != 0) return 0;
        Set_Stand_Flag(this, 0);
        orderPhase = 0;
        target1.Release();
        EndOrder();
        return 1;
    }
    if (orderPhase == 1) {
        orderPhase = 2;
        Set_Stand_Flag(this, 1);
    }
    return 1;
}

// The primary holder keeps the point walked to, the secondary the point to
// come back to. The new-order flag is looked at only once the mover stops,
// and the hold count not at all.
i32 Unit::CmdPatrol() {
    if (orderPhase == 1) {
        const i16 point[3] = {currentOrder.x, currentOrder.y, currentOrder.z};
        if (mover && mover->MoveTo(point, 0, MOVE_MODE)) {
            // The holders are filled only once the mover has accepted the walk.
            target1.SetPosition(Pack_XY(currentOrder.x, currentOrder.y), currentOrder.z);
            target2.SetPosition(Pack_XY(currentOrder.param1, currentOrder.param2),
                                static_cast<i16>(currentOrder.param3));
            orderPhase = 2;
        } else {
            End_Order_Now();
        }
        return 1;
    }
    if (Mover_State() != 0) return 1;
    if (!newOrder) {
        const i16* back = target2.GetPosition();
        if (!back)
            Report_System_Error(324044, "********Invalid WHERE******** in Unit::CmdPatrol()\n");
        // Both points are copied before the holders are released and refilled below. If the first
        // leg went to (10,20) and the return point is (50,60), target1 becomes (50,60) and target2
        // (10,20), so the next stop turns the unit round again.
        const i16 to[3] = {back[0], back[1], back[2]};
        const i16* there = target1.GetPosition();
        const i16 from[3] = {there ? there[0] : to[0], there ? there[1] : to[1],
                             there ? there[2] : to[2]};
        if (mover && mover->MoveTo(to, 0, MOVE_MODE)) {
            target1.Release();
            target2.Release();
            target1.SetPosition(Pack_XY(to[0], to[1]), to[2]);
            target2.SetPosition(Pack_XY(from[0], from[1]), from[2]);
            return 1;
        }
    }
    // Reached when newOrder is set, or when the mover is missing or refuses the next leg.
    target1.Release();
    target2.Release();
    End_Order_Now();
    return 1;
}
