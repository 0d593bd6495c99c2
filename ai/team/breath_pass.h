// The breath pass: a global task that every 30 ticks of the battle lets
// every unit of every team regain MP and HP, and wears down ground units
// standing on raised tiles (job 9015).
#pragma once

#include "platform/types.h"

// At most this many units of one team lose HP in one pass.
constexpr i32 BREATH_HURT_MAX = 300;

// One pass over the teams' unit lists; a broken list or a unit of no team
// is fatal. 1.
i32 Breath_Process();
// Loading: the task comes back with the saved game, so nothing starts.
// Otherwise the task is scheduled 30 ticks on; a second start is fatal. 1.
i32 StartBreathProcess(i32 loading);
// Removes the task; fatal when it does not run. 1.
i32 StopBreathProcess();
// Puts the job under its id, the task into its saved global slot and the
// two calls into the battle's start and end.
void Install_Breath_Pass();
