// The orders that hide a unit (5010) and end its hiding (6007): the queued
// handlers, the immediate forms the delivery runs, and the hook that runs
// an immediate order's part.
#include "core/object/cmd.h"
#include "units/orders/order_codes.h"
#include "units/orders/special_orders.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr i32 SOUND_CLOAK = 444;
constexpr i32 SOUND_UNCLOAK = 452;

void Cloak_Sound(i32 sound, Unit* unit) {
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(sound, unit);
}

constexpr i32 Cloak_Mask(u32 bits) {
    return static_cast<i32>(bits);
}

}  // namespace

i32 Unit::CmdCloak() {
    Cloak_Sound(SOUND_CLOAK, this);
    StartCloak(CLOAK_FOR_EVER, 1);
    orderPhase = 0;
    EndOrder();
    return 1;
}

i32 Unit::PreCloak() {
    Cloak_Sound(SOUND_CLOAK, this);
    StartCloak(CLOAK_FOR_EVER, 1);
    return 1;
}

// Hiding another cause gave (a hit's) is not the unit's to drop by a
// queued order.
i32 Unit::CmdUncloak() {
    if (!TestEffect(Cloak_Mask(CLOAK_BIT), 0) || cloakSelf == 1) {
        Cloak_Sound(SOUND_UNCLOAK, this);
        ClearEffect(Cloak_Mask(CLOAK_BIT), 0);
    }
    orderPhase = 0;
    EndOrder();
    return 1;
}

i32 Unit::PreUncloak() {
    if (TestEffect(0, Cloak_Mask(CLOAK_HELD))) return 0;
    Cloak_Sound(SOUND_UNCLOAK, this);
    ClearEffect(Cloak_Mask(CLOAK_BIT), 0);
    return 1;
}

i32 Run_Immediate_Order(Unit* unit, const Cmd* c) {
    switch (c->code) {
        case ORDER_CLOAK:
            return unit->PreCloak();
        case ORDER_UNCLOAK:
            return unit->PreUncloak();
        case ORDER_SWITCH_WEAPON:
            return unit->PreSwitchWeapon(c);
        case ORDER_CHANGE_MODE:
            return unit->PreChangeMode(c);
        default:
            return Run_Special_Immediate(unit, c->code);
    }
}
