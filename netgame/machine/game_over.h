// The victory that follows a decided game after a delay: a task whose job
// switches the outer loop to state 6, saved with the game like any task.
#pragma once

#include "platform/types.h"

// The job's id in the job registry.
constexpr i32 JOB_GAME_OVER = 9028;

// Schedules the job to run after ticks ticks; 1 when scheduled.
i32 ScheduleGameOver(i32 ticks);
// Puts the job under its id, so that a game saved while it waits can be
// saved and loaded; 1.
i32 Register_Game_Over_Job();
