// The team scan: a global task that every 150 ticks sends the neutral
// team's wild creatures somewhere else on the map (job 9018).
#pragma once

#include "platform/types.h"

constexpr i32 JOB_TEAM_SCAN = 9018;
constexpr u32 TEAM_SCAN_PERIOD = 150;

// Gives each wandering neutral unit a move order to a random point; a broken
// unit list is fatal. 1.
i32 WanderNeutralCreatures();
// Loading: the task comes back with the saved game, so nothing starts.
// Otherwise the task is scheduled TEAM_SCAN_PERIOD ticks on; a second start
// is fatal. 1.
i32 StartTeamScanTask(i32 loading);
// Removes the task; fatal when it does not run. 1.
i32 StopTeamScanTask();
// Puts the job under its id, the task into its saved global slot and the
// two calls into the battle's start and stop.
void Install_Team_Scan();
