// Capturing a unit marked capturable (4015) and the capture step.
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/shell/fatal_error.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr u32 MARK_CAPTURABLE = 0x80;  // effect mask 2
constexpr i32 CAPTURE_RANGE = 64;
// Compared with the whole flags value, not tested as one bit: flags of 8 use the capturer up,
// flags of 9 do not.
constexpr i32 USED_UP_ATTRIBUTE = 8;

// Accepts null, so callers can pass the result of an instance lookup straight in.
bool Capturable(K2Object* target) {
    return target && target->GetLifeState() != 1 && target->TestEffect(0, MARK_CAPTURABLE);
}
}  // namespace

// Returns 0 and leaves the target untouched when it cannot be captured. The team changes before
// the stand order is built, because that order carries the team read back from the target.
i32 Unit::TakeOver(K2Object* target) {
    if (!Capturable(target)) return 0;
    if (!target->IsUnit()) System_Error(2053584);
    if (Move_Order_Hooks.changeTeam) Move_Order_Hooks.changeTeam(target, team);
    // With the mark gone, a second capturer's order fails the Capturable test and ends.
    target->ClearEffect(0, MARK_CAPTURABLE);
    i16 at[3];
    target->GetPosition(at);
    // Replaces whatever the target was doing for its former team with standing at its present
    // position.
    Cmd stand{CMD_REPLACE,
              Net_Get_Execute_Frame(),
              ORDER_STAND,
              static_cast<u8>(target->GetTeam()),
              target->InstanceIndex(),
              0,
              0,
              0,
              at[0],
              at[1],
              at[2]};
    target->SetCmd(&stand);
    return 1;
}

i32 Unit::CmdCapture() {
    if (newOrder) {
        target1.Release();
        return End_Unless_Held();
    }
    // Looked up again on each call, since the target may have died or lost its mark since the last
    // one.
    K2Object* target = Index2Ptr(currentOrder.param1);
    if (!Capturable(target)) {
        End_Unless_Held();
        return 1;
    }
    ObjectDef* targetDef = target->GetDefinition();
    if (TakeOver(target)) {
        // The target reference goes back before the order ends, and Destroy comes last, when this
        // order holds nothing more.
        newOrder = 1;
        target1.Release();
        End_Order_Now();
        // The capturer is used up by some kinds; the order's references
        // went back with its end.
        if (targetDef && targetDef->GetFlags() == USED_UP_ATTRIBUTE) Destroy();
        return 1;
    }
    if (orderPhase == 1) {
        i16 at[3];
        target->GetPosition(at);
        if (!mover || !mover->MoveTo(at, CAPTURE_RANGE, MOVE_MODE)) {
            End_Unless_Held();
            return 1;
        }
        mover->SetTargetNoBlock(1);
        target1.SetUnit(target, 74280011);
        orderPhase = 2;
        return 1;
    }
    if (Mover_State() != 0) return 1;
    SetAction(ACTION_STAND);
    End_Unless_Held();
    return 1;
}
