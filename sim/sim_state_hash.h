// The digest of the battle's state that the runner prints each tick: the
// tick, the random generator, the instance table with every object's
// state, the path occupancy grid, the task ring and the teams' resources.
#pragma once

#include "core/save/state_hash.h"
#include "platform/types.h"

u64 Hash_Game_State();
