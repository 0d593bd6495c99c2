/*
 * Defines the placement hook table and plugs the motion update and the clearing of the
 * construction list into two others.
 */
#include "units/unit/unit_place_hooks.h"

#include "core/shell/shell_hooks.h"
#include "units/unit/construction_list.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

UnitPlaceHooks Unit_Place_Hooks;

void Install_Unit_Place_Hooks() {
    Unit_Hooks.updateMotionState = [](Unit* unit) { unit->UpdateMotionState(); };
    Shell_Hooks.ClearConstructionList = [](i32) { return ClearConstructionList(); };
}
