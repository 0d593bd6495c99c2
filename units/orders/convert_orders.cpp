// Converting an enemy unit (4009): walk to it, then the conversion runs on
// the converter's own task; and stopping a conversion (5011).
#include "core/instance/instance_table.h"
#include "units/orders/hero_orders.h"
#include "units/status/control_effects.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

namespace {
constexpr i32 SOUND_CONVERT = 441;
}  // namespace

// An order from any machine may name no unit: it ends without effect.
i32 Unit::CmdConvert() {
    if (newOrder) {
        if (holdCount != 0) return 0;
        End_Order_Now();
        return 1;
    }
    if (orderPhase == 1) {
        K2Object* target = Saved_Instance(currentOrder.param1);
        if (!target || target->GetTeam() == team || !mover ||
            !mover->MoveToObject(target, 0, MOVE_MODE)) {
            End_Order_Now();
            return 1;
        }
        orderPhase = 2;
        return 1;
    }
    if (Mover_State() != 0) return 1;
    if (holdCount != 0) {
        newOrder = 1;
        return 1;
    }
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(SOUND_CONVERT, this);
    StartConvert(currentOrder.param1);
    End_Order_Now();
    return 1;
}

i32 Unit::CmdCancelEffect() {
    ClearEffect(Effect_Bits(EFFECT_CONVERTING), 0);
    newOrder = 1;
    End_Order_Now();
    Panel_Event_If_Selected(this, PANEL_UNIT_CHANGED);
    return 1;
}
