// A fuller field for the test lobby's two ladders: players who are not in
// any channel and guilds with passwords and masters, ranked below the
// default world's own, so that pages run past ten ranks and end short.
#pragma once

#include "tools/lobby/lobby_world.h"

namespace testlobby {

// Adds 22 players and 13 guilds (27 and 15 with the default world's) and
// ranks every player and guild by its place on its ladder.
void Add_Ladder_Field(World& world);

}  // namespace testlobby
