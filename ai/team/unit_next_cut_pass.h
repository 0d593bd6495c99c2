// The animation pass: a global task that every tick of the battle steps the
// animation of every unit of every team (job 9014).
#pragma once

#include "platform/types.h"

// One pass over the teams' unit lists; a broken list is fatal. 1.
i32 AllUnitSetNextCut();
// Loading: the task comes back with the saved game, so nothing starts.
// Otherwise the task is scheduled for the next tick; a second start is
// fatal. 1.
i32 StartAllUnitSetNextCut(i32 loading);
// Removes the task; fatal when it does not run. 1.
i32 StopAllUnitSetNextCut();
// Puts the job under its id, the task into its saved global slot and the
// two calls into the battle's start and end.
void Install_Unit_Next_Cut();
