// What the placement of structures asks of the teams above it: the neutral
// sites and villages near a point, a team's nearest built build centre and
// the tribe of a team. Empty: nothing is near, the team has no centre and
// its tribe is 0.
#pragma once

#include "platform/types.h"

class K2Object;

struct PlaceHooks {
    K2Object* (*findKiSiteNear)(const i16* position) = nullptr;
    K2Object* (*findOreSiteNear)(const i16* position) = nullptr;
    K2Object* (*findVillageNear)(const i16* position) = nullptr;
    // The team's built centre nearest to the ground point (x, y, z).
    K2Object* (*findNearestBuildCenter)(i32 team, u32 xy, i32 z) = nullptr;
    i32 (*teamTribe)(i32 team) = nullptr;
};
extern PlaceHooks Place_Hooks;
