// The map's part of a new battle and of the game's reset and release.
#pragma once

#include "platform/types.h"

// Map_Create, the path occupancy grid with the tiles' blocks, the regions
// and the object grid hooks: 1, or 0 when the map cannot be built. A saved
// game's map (loading) is built only when Check_Map_File accepts it.
i32 Build_Map_World(const char* mapFile, i32 loading);

// Points the shell's map hooks (building the map world, its release) here.
void Install_Map_World_Hooks();
