// What the unit operations call of the code above the units: the computer
// players' site searches and the message texts. Empty, no site is found
// and no text is shown.
#pragma once

#include "platform/types.h"

class K2Object;

struct UnitOpsHooks {
    // The expansion search of the team around a packed position: 1 and the
    // search rectangle's corners (packed x|y) when it found one.
    i32 (*findExpansionSiteOnMap)(i32 team, u32* corner1, u32* corner2, u32 xy) = nullptr;
    // A building site for the structure inside the rectangle, reachable in
    // the connectivity region: 1 and the site (x, y, z) when found.
    i32 (*placeBuilding)(i32 team, i32 mode, u32 corner1, u32 corner2, i16* site, i32 structureId,
                         K2Object* unit, i32 region) = nullptr;

    // Texts by number; null when there is none. A special weapon's name and
    // the message lines have their seams already (Hero_Item_Hooks,
    // Map_Message_Hooks).
    const char* (*getErrorMsg)(i32 id) = nullptr;
};
extern UnitOpsHooks Unit_Ops_Hooks;
