// The table behind TaskNumbering (core/sched/scheduler.h).
#pragma once

#include "platform/types.h"

class Scheduler;
struct Task;

// The task's number from the living table, or -1 when there is none, the
// ring has changed since it was made, or the task is not in it.
i32 Numbered_Task_Index(const Scheduler& s, const Task* task);
