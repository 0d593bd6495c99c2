/*
 * Forwards the friend search and the weapon permission to installed hooks; an unset hook finds no
 * friend and permits every weapon.
 */
#include "units/autoorder/auto_order.h"
#include "units/unit/unit_hit_hooks.h"

AutoOrderHooks Auto_Order_Hooks;

K2Object* AI_FindHealTarget(Unit* unit, i32 range) {
    return Auto_Order_Hooks.findHealTarget ? Auto_Order_Hooks.findHealTarget(unit, range) : nullptr;
}

i32 CanTeamMake(i32 team, i32 id) {
    return Unit_Hit_Hooks.canTeamMake ? Unit_Hit_Hooks.canTeamMake(team, id) : 1;
}
