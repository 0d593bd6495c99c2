/*
 * Tells interface jobs from shared ones: by registry id while no digest is open, and from function
 * pointers cached by the first Begin_Task_Digest while one is, which spares an index search per
 * task.
 */
#include "core/sched/local_jobs.h"

#include "core/sched/job_registry.h"

i32 Task_Digest_Streams = 0;

namespace {
constexpr i32 LOCAL_JOB_IDS[] = {3000, 9000, 9005, 9006, 9007, 9008};
constexpr i32 LOCAL_JOB_COUNT = sizeof LOCAL_JOB_IDS / sizeof LOCAL_JOB_IDS[0];
// The jobs under those ids when the digest began; null for an id without one.
JobFn Local_Jobs[LOCAL_JOB_COUNT] = {};
}  // namespace

void Begin_Task_Digest() {
    // Nested streams share the first one's cache; a job registered meanwhile is not seen until a
    // new first stream begins.
    if (Task_Digest_Streams++ != 0) return;
    for (i32 k = 0; k < LOCAL_JOB_COUNT; ++k) {
        const JobEntry* e = Find_Job_Entry(LOCAL_JOB_IDS[k]);
        Local_Jobs[k] = e ? e->job : nullptr;
    }
}

void End_Task_Digest() {
    if (Task_Digest_Streams > 0) --Task_Digest_Streams;
}

bool Is_Machine_Local_Job(JobFn job) {
    if (Task_Digest_Streams == 0) {
        const i32 id = Job_Id_Of(job);
        for (i32 local : LOCAL_JOB_IDS)
            if (id == local) return true;
        return false;
    }
    for (JobFn f : Local_Jobs)
        if (f && f == job) return true;
    return false;
}
