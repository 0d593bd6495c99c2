// Destination spreading: units sent to one point get places of their own
// around it that keep the shape of the group. It runs on every machine on
// the same tick with the same commands, so it reads only game state.
#pragma once

#include "platform/types.h"

struct Cmd;

constexpr i32 MAX_SPREAD_UNITS = 127;

// Rewrites x, y, z of n commands of one code, each naming its unit (actor)
// and all carrying the common destination. The units end where they were,
// on or off the map as before.
void FilterDestination(Cmd* cmds, i32 n);
// Clears the scratch of saved positions (a new battle).
void Reset_Spread_Scratch();
