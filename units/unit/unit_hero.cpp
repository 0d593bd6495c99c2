// The hero test, the level and the sight radius of a unit.
#include "core/defs/object_def.h"
#include "core/shell/fatal_error.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

i32 Unit::IsHero() {
    return IsHeroKind(ID());
}

i32 Unit::SetLevel(i32 v) {
    level = static_cast<u8>(v);
    return 1;
}

// Fog radius index: the definition's sight plus 2, plus 2 for the scouting
// kinds once their team has either sight technology, at most 11.
i32 Unit::GetSightRadiusIndex() {
    if (!definition) return 9;
    i32 r = definition->GetSightValue() + 2;
    const i32 kind = ID();
    if ((kind == 1023 || kind == 1108) && Unit_Hooks.checkTech &&
        (Unit_Hooks.checkTech(this, 20002) || Unit_Hooks.checkTech(this, 20035))) {
        r += 2;
    }
    if (r < 0) System_Error(2053593);
    return r > 11 ? 11 : r;
}

void Unit::SetLoaded(i32 v) {
    loaded = static_cast<u8>(v);
    UpdatePathBlock();
}
