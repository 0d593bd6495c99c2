// The digest of the battle's state that the runner prints each tick: the
// tick, the random generator, the instance table with its whole free-index
// stack and every object as its save writes it (less what only drawing or
// the local player's interface reads), the path occupancy grid, the map's
// object grid and event table, the registries, the task ring, the teams
// with their unit containers, the game-event hooks, the hero duels and the
// effect tables.
// The machines' queues stay out: in a network game each machine's is its
// own.
#pragma once

#include "core/save/state_hash.h"
#include "platform/types.h"

u64 Hash_Game_State();
// Feeds h every byte the digest covers, in its order.
void Feed_Game_State(StateHash& h);
