/*
 * Answers whether a unit has a tech: first by the switch, then the team's count, last the unit's
 * items.
 */
#include "control/tech/mfg_tech.h"

#include "core/object/k2object.h"
#include "units/build/build_hooks.h"

i32 MFG_AllowAll = 0;

i32 MFG_CheckTech(K2Object* unit, i32 tech) {
    if (MFG_AllowAll) return 1;
    if (Build_Hooks.techCount && Build_Hooks.techCount(unit->GetTeam(), tech) != 0) return 1;
    return unit->GetItemCount(tech) != 0 ? 1 : 0;
}

void MFG_ResetAllowAll() {
    MFG_AllowAll = 0;
}
