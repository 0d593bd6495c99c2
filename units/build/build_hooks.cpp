/*
 * Defines the shared build hooks; the local team falls back to 0.
 */
#include "units/build/build_hooks.h"

#include "world/world_hooks.h"

BuildHooks Build_Hooks;

i32 Build_Local_Team() {
    return World_Hooks.LocalTeam ? World_Hooks.LocalTeam() : 0;
}
