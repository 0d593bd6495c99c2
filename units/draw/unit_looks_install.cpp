/*
 * Fills the unit hooks with factories that make a new shadow and a new selector for the unit
 * given.
 */
#include "units/draw/unit_looks_install.h"

#include "units/marker/selector.h"
#include "units/shadow/unit_shadow.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

void Install_Unit_Looks() {
    Unit_Hooks.newShadow = [](Unit* unit) -> K2Object* { return new UnitShadow(unit); };
    Unit_Hooks.newSelector = [](Unit* unit, i32) -> K2Object* { return new Selector(unit); };
}
