// Leaving a network battle: every live machine is told (type 17) until it
// answers (type 18) or 30 s have passed; then all remote machines are dropped
// and the battle ends after the frames already promised to the others.
#pragma once

#include "platform/types.h"

constexpr u32 NET_LEAVE_WAIT_LIMIT_MS = 30000;

// 1 when the final step was scheduled.
i32 Net_Leave_Game(i32 outerState, i32 reportFlag);
// A type 18 from machine s.
void Net_Leave_Answered(i32 s);
constexpr i32 JOB_NET_LEAVE = 9027;
// Registers the leave job.
void Register_Leave_Job();
