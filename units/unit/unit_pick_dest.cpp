#include "units/unit/unit_pick_dest.h"

#include "core/object/k2object.h"
#include "units/unit/unit_target.h"
#include "world/path/pick_dest.h"

// Only units have target holders; other objects answer null.
static i16* Target_Position(K2Object* unit) {
    auto* holder = static_cast<UnitTarget*>(unit->GetTarget1());
    return holder ? holder->GetPosition() : nullptr;
}

void Install_Unit_PickDest_Hooks() {
    PickDest_Hooks.TargetPosition = Target_Position;
}
