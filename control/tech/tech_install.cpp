/*
 * Makes the requirement table answer the units' production question.
 */
#include "control/tech/tech_tree.h"
#include "units/unit/unit_hit_hooks.h"

void Install_Tech_Tree() {
    Unit_Hit_Hooks.canTeamMake = MFG_CanTeamMake;
}
