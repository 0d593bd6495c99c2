// The hook manager's tick job: the start of the scheduler's ring, posting
// the periodic tick event every 60 ticks.
#pragma once

#include "platform/types.h"

struct Task;

constexpr u32 GM_AI_TICK_INTERVAL = 60;
constexpr i32 GM_AI_POLL_EVERY = 5;  // tick events between two command-group polls

// Moves its task 60 ticks on, posts a kind-1 event and polls the command
// groups every fifth run, counting its runs in the task's first word (a new
// task starts at 0). Stays scheduled.
i32 GmAI_TickJob(Task* task);
