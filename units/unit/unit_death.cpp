// A unit's death and its removal from the map.
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"

UnitDeathHooks Unit_Death_Hooks;

i32 Unit::Destroy() {
    SetLifeState(1);
    return K2ObjChild::Destroy();
}

i32 Unit::RemoveIfInserted() {
    return K2ObjChild::RemoveIfInserted();
}
