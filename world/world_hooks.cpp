/*
 * Holds the single hook table and wraps two hooks so that an unset one yields 0.
 */
#include "world/world_hooks.h"

WorldHooks World_Hooks;

i32 Team_IsAllied(i32 team, i32 other) {
    if (other < 0 || other > 8 || team < 0 || team > 8) return 0;
    return World_Hooks.AllianceFlag && World_Hooks.AllianceFlag(team, other) ? 1 : 0;
}

i32 Local_Team() {
    return World_Hooks.LocalTeam ? World_Hooks.LocalTeam() : 0;
}
