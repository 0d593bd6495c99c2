#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "world/map/impact_hooks.h"

void Install_Unit_Death_Hooks() {
    Move_Order_Hooks.changeTeam = [](K2Object* unit, i32 team) {
        return static_cast<Unit*>(unit)->ChangeTeam(team);
    };
    // A dead unit's shadow leaves the map before the unit is freed with it.
    Unit_Death_Hooks.destroyShadow = [](Unit* unit) {
        if (K2Object* shadow = unit->GetShadow()) shadow->Destroy();
    };
    Impact_Hooks.motionHasShape = [](K2Object* unit, i32 action, i32 minor, i32 frame) {
        return static_cast<Unit*>(unit)->GetMotionShape(action, minor, frame) ? 1 : 0;
    };
}
