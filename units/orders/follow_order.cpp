// Following a unit (4013): the follow watcher looks at the target every few
// ticks and reports when it has moved; the unit then walks to where it is.
#include "core/instance/instance_table.h"
#include "engine/base/game_services.h"
#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"

namespace {
// The watcher's third state, 2 for still watching, has no constant here because CmdMoveFollow lets
// it fall through to its last return and keeps the order current.
constexpr i32 WATCH_DONE = 0;
constexpr i32 WATCH_TARGET_MOVED = 3;

// Walks to a snapshot of the target's position; the mover does not track the target, so each later
// movement needs a fresh call. Nonzero means the walk has started.
i32 Move_To_Object_Position(Movement* mover, K2Object* target) {
    i16 at[3];
    target->GetPosition(at);
    return mover->MoveTo(at, 0, MOVE_MODE);
}
}  // namespace

i32 Unit::CmdMoveFollow() {
    if (newOrder) {
        target1.Release();
        return End_Unless_Held();
    }
    if (orderPhase == 1) {
        K2Object* target = Index2Ptr(currentOrder.param1);
        if (!target) {
            Report_System_Error(120002,
                                "owner(%d) slave(%d) TARGET NULL in Unit::CmdMoveFollow()\n",
                                InstanceIndex(), currentOrder.param1);
        }
        if (target->GetLifeState() == 1) {
            End_Order_Now();
            return 1;
        }
        // Without a watcher, its hook or a mover the phase stays 1, so the next call goes through
        // this start again.
        if (!followWatcher || !Move_Order_Hooks.startFollowWatch ||
            !Move_Order_Hooks.startFollowWatch(this) || !mover)
            return 1;
        if (Move_To_Object_Position(mover, target)) {
            target1.SetUnit(target, 74280006);
            orderPhase = 2;
        }
        return 1;
    }
    if (!followWatcher || !Move_Order_Hooks.followWatchState) return 1;
    const i32 watch = Move_Order_Hooks.followWatchState(this);
    if (watch == WATCH_TARGET_MOVED) {
        if (Mover_State() != 0) {
            // Re-planned toward the new position when the journey ends.
            mover->SetState(4);
            return 1;
        }
        // The target is looked up again by its index, since it may have gone since the order
        // began; then the order ends.
        K2Object* target = Index2Ptr(currentOrder.param1);
        if (!target || !mover || !Move_To_Object_Position(mover, target)) {
            End_Order_Now();
            return 1;
        }
        target1.Release();
        target1.SetUnit(target, 74280007);
        return 1;
    }
    // Only a finished watch ends the order here.
    if (watch == WATCH_DONE) End_Unless_Held();
    return 1;
}
