// How many tasks of one job the main scheduler holds now.
#pragma once

#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"

inline i32 Tasks_Of(i32 jobId) {
    const JobFn job = LookupByID(jobId);
    Task* t = MajorScheduler->head;
    i32 n = 0;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next) n += t->job == job;
    return n;
}
