// The handlers of the movement, follow, target, stand, patrol, wait and
// move-then-change orders under their codes.
#include "units/orders/move_orders.h"

#include "core/sched/job_registry.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/unit.h"

MoveOrderHooks Move_Order_Hooks;

namespace {
// Gives each member handler a plain function of its own, whose address the constexpr table can
// hold as an OrderHandler.
template <i32 (Unit::*Handler)()>
i32 Run(Unit* u) {
    return (u->*Handler)();
}

// The stand orders differ only in their handler's argument.
template <i32 Arg>
i32 Stand(Unit* u) {
    return u->CmdStand(Arg);
}

struct MoveHandlerEntry {
    i32 code;
    OrderHandler handler;
};

// Both plain move codes share CmdMove, while the three stand codes reach CmdStand with 1, 2 and 0.
// An order handled in this group needs its row here to be registered.
constexpr MoveHandlerEntry MOVE_HANDLERS[] = {
    {ORDER_ATTACK_WEAPON, Run<&Unit::CmdAttackWithWeapon>},
    {ORDER_MOVE, Run<&Unit::CmdMove>},
    {ORDER_STAND, Stand<1>},
    {ORDER_PATROL, Run<&Unit::CmdPatrol>},
    {ORDER_MOVE_B, Run<&Unit::CmdMove>},
    {ORDER_FIRE_AT, Run<&Unit::CmdFireAt>},
    {ORDER_DISMOUNT_AT, Run<&Unit::CmdDismountAt>},
    {ORDER_SETTLE, Run<&Unit::CmdSettle>},
    {ORDER_HOLD, Stand<2>},
    {ORDER_MOUNT, Run<&Unit::CmdMount>},
    {ORDER_PICK_UP, Run<&Unit::CmdPickUpUnit>},
    {ORDER_FOLLOW, Run<&Unit::CmdMoveFollow>},
    {ORDER_PICK_UP_WEAPON, Run<&Unit::CmdPickUp>},
    {ORDER_CAPTURE, Run<&Unit::CmdCapture>},
    {ORDER_WAIT, Run<&Unit::CmdWait>},
    {ORDER_GUARD, Stand<0>},
    {ORDER_MOVE_THEN_CHANGE, Run<&Unit::CmdMoveThenChange>},
};
}  // namespace

// The first refused handler returns 0 at once, so the wait job is then not registered; handlers
// put before it stay in place.
i32 Register_Move_Orders() {
    for (const MoveHandlerEntry& e : MOVE_HANDLERS)
        if (!Set_Order_Handler(e.code, e.handler)) return 0;
    return Register_Job(JOB_WAIT_ORDER, Unit::WaitJob);
}
