// The player's side of torv-sim --view: the user commands the mouse and keys
// pushed into the ring are run by the battle executor once a tick, before
// the tick's scheduler pass, and can be kept in an input record; a replay
// runs a record's commands on the same ticks, with the clock, the pointer
// and the view each tick as the player's machine had them.
#pragma once

#include "tools/formats/input_record.h"

// The view's part of the executor: the view's top-left map pixel, edge
// scrolling and the keyboard scroll request.
void Install_Sim_Input_Hooks();
// The game mouse's task and the battle executor (at the battle's start).
void Sim_Input_Start();
// Drains the ring through the battle executor; what ran, with the clock,
// the pointer and the view it ran under, goes to *keep when given.
void Sim_Input_Live(InputTick* keep);
// Restores the clock, the pointer and the view of a recorded tick, drops
// what the game queued itself (the record holds what was run of it) and
// runs the recorded commands.
void Sim_Input_Replay(const InputTick& tick);
