// The digest of the battle's state that the runner prints each tick: the
// tick, the random generator, the instance table with every object's
// state, the path occupancy grid, the task ring, the teams with their unit
// containers, and the game-event hooks.
#pragma once

#include "core/save/state_hash.h"
#include "platform/types.h"

u64 Hash_Game_State();
