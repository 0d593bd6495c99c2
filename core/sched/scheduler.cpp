/*
 * Keeps timed jobs in a circular, doubly linked ring and walks it once per ProcessAll. During a
 * pass head is the task being visited; Step advances it, and a running job may itself call AddTask
 * and RemoveTask. passStamp, uniq and taskCountToRun together keep the expected number of visits
 * right through such changes. Scheduler_Init has to come first, as it creates the node pool and
 * MajorScheduler, to which the free functions pass their calls.
 */
#include "core/sched/scheduler.h"

#include <cstdio>
#include <new>

#include "core/sched/job_registry.h"
#include "core/sched/task_numbering.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "engine/memory/node_pool.h"

Scheduler* MajorScheduler = nullptr;
Task** Global_Task_Refs[GLOBAL_TASK_COUNT] = {};
JobFn Global_Task_Jobs[GLOBAL_TASK_COUNT] = {};

// Stores the address of the owner's variable, not the task in it, so that variable must outlive
// the registration.
void Register_Global_Task(GlobalTaskSlot slot, Task** ref, JobFn job) {
    Global_Task_Refs[slot] = ref;
    Global_Task_Jobs[slot] = job;
}

namespace {
// The run-count report goes out at most this often in a program run.
constexpr int MAX_RUN_COUNT_REPORTS = 10;
constexpr i32 RUN_COUNT_REPORT_CODE = 3765614;
int g_runCountReports = 0;

void Report_Run_Count(const Scheduler& s, i32 count) {
    if (g_runCountReports >= MAX_RUN_COUNT_REPORTS) return;
    ++g_runCountReports;
    char text[128];
    std::snprintf(text, sizeof text, "taskCountToRun(%d), i(%d), taskCount(%d), uniq(%u)\n",
                  s.taskCountToRun, count, s.taskCount, s.uniq);
    if (Fatal_Report_Hooks.sendErrorReport)
        Fatal_Report_Hooks.sendErrorReport(RUN_COUNT_REPORT_CODE, text);
}
}  // namespace

Task* Scheduler::AddTask(JobFn job, void* firstArg, void* secondArg, u32 delay) {
    if (static_cast<u32>(taskCount) >= nodeCount)
        Report_System_Error(1823712, "Run Start_Node64_Heap first\n");
    auto* t = static_cast<Task*>(Dbg_New_Node64());
    if (!job) Report_System_Error(1823713, "Scheduler::AddTask Init ERROR\n");
    t->job = job;
    t->firstArg = firstArg;
    t->secondArg = secondArg;
    t->word0 = 0;
    t->word1 = 0;
    t->due = GameTick + delay;
    t->passStamp = uniq;
    t->local = static_cast<u8>(Job_Is_Local(job));
    // A machine's own interface task goes to the ring's end, after every
    // shared task: the shared tasks keep the positions and the order they
    // have on a machine without it.
    if (head && t->local) {
        Link_After((passStart ? passStart : head)->prev, t);
    } else if (head && !passStart && head->local) {
        // A ring of interface tasks alone: the shared task leads it.
        Link_After(head->prev, t);
        head = t;
    } else {
        // head is the running task during a pass, so the new task is visited next and, with delay
        // 0, runs in the same pass. Outside a pass, adding A then B behind start task S gives S,
        // B, A.
        Link_After(head, t);
    }
    ++taskCount;
    ++taskCountToRun;
    return t;
}

i32 Scheduler::ProcessAll() {
    if (SchedulerFreeze) return 1;
    taskCountToRun = taskCount;
    JobFn startJob = LookupByID(JOB_START_TASK);
    if (!head || head->job != startJob) {
        Report_System_Error(90173777, "Scheduler::ProcessAll, start = %d\n",
                            head ? Job_Id_Of(head->job) : -1);
    }
    Task* start = head;
    passStart = start;
    Step();
    i32 count = 1;
    // The bound ends a walk that does not get back to start. With 5 tasks, a job that adds one
    // makes both count and taskCountToRun end at 6, and one that removes a task still to be
    // visited makes both end at 4.
    while (count < 2 * taskCountToRun && head != start) {
        Step();
        ++count;
    }
    if (count != taskCountToRun) Report_Run_Count(*this, count);
    if (count >= 2 * taskCountToRun) {
        Report_System_Error(3765615, "taskRunCount(%d) != taskCountToRun(%d)\n", count,
                            taskCountToRun);
    }
    passStart = nullptr;
    // Stamps of uniq + 1 set in this pass now equal uniq, so their tasks count as unvisited again.
    ++uniq;
    return 1;
}

void Scheduler::Step() {
    if (!head) return;
    Task* t = head;
    t->passStamp = uniq + 1;
    deferredRemoval = 0;
    // A task due at 120 is passed over at tick 119 and runs at 120. Step leaves due alone, so a
    // job that stays runs again in the next pass unless it moves due itself.
    if (t->due > GameTick) {
        head = t->next;
        return;
    }
    if (t->job(t) && !deferredRemoval) {
        head = t->next;
        return;
    }
    // Read after the job, which may have changed the neighbours, and before the node is freed.
    head = t->next;
    Unlink_And_Free(t);
}

void Scheduler::Link_After(Task* after, Task* t) {
    ++ringChanges;
    if (!head) {
        t->next = t->prev = t;
        head = t;
        return;
    }
    t->prev = after;
    t->next = after->next;
    after->next->prev = t;
    after->next = t;
}

// The caller must already have moved head off the task, unless it is the last one; then head
// becomes null here.
void Scheduler::Unlink_And_Free(Task* t) {
    ++ringChanges;
    --taskCount;
    if (taskCount == 0) {
        head = nullptr;
    } else {
        t->prev->next = t->next;
        t->next->prev = t->prev;
    }
    Dbg_Delete_Node64(t);
}

// Compares addresses without reading through task, so a pointer that is not in the ring is not
// followed.
bool Scheduler::Is_In_Ring(Task* task) {
    Task* t = head;
    for (i32 i = 0; i < taskCount; ++i, t = t->next)
        if (t == task) return true;
    return false;
}

void Scheduler::RemoveTask(Task* task) {
    if (taskCount == 0) Report_System_Error(1000, "task Count = 0 in Scheduler::RemoveTask()\n");
    if (!Is_In_Ring(task))
        Report_System_Error(1002, "Not Matched TASK in Scheduler::RemoveTask()\n");
    if (task == head) {
        // The running task: its step removes it once its job returns.
        deferredRemoval = 1;
        return;
    }
    // Tasks already visited in this pass carry uniq + 1 and stay counted; one still ahead lowers
    // the expected visits.
    if (task->passStamp <= uniq) --taskCountToRun;
    Unlink_And_Free(task);
}

void Scheduler::Reset() {
    passStart = nullptr;
    taskCount = 0;
    taskCountToRun = 0;
    head = nullptr;
    deferredRemoval = 0;
    ++ringChanges;
    Dbg_Reset_Node64_Heap();
}

i32 Scheduler::Shared_Count() const {
    i32 n = 0;
    Task* t = head;
    for (i32 i = 0; i < taskCount; ++i, t = t->next) n += t->local ? 0 : 1;
    return n;
}

// The shared tasks are numbered first, in ring order, then this machine's
// own: a shared task's number is the same on every machine.
Task* Scheduler::Index2Task(i32 index) {
    if (index == -1) return nullptr;
    const i32 shared = Shared_Count();
    const bool local = index >= shared;
    // With 10 shared tasks, index 11 becomes local number 1, the second local task in ring order.
    i32 n = local ? index - shared : index;
    Task* t = head;
    for (i32 i = 0; i < taskCount; ++i, t = t->next)
        if ((t->local != 0) == local && n-- == 0) return t;
    Report_System_Error(78621831, "Scheduler::Index2Task ERROR[%d][%d]", index, taskCount);
}

i32 Scheduler::Task2Index(Task* task) {
    if (!task) return -1;
    if (const i32 known = Numbered_Task_Index(*this, task); known >= 0) return known;
    i32 shared = 0;
    i32 local = 0;
    i32 position = -1;
    Task* t = head;
    for (i32 i = 0; i < taskCount; ++i, t = t->next) {
        if (t == task) {
            // A shared task's number needs only the shared ones before it.
            if (!t->local) return shared;
            // A local task's number also needs the full shared count, so the walk goes on to the
            // end.
            position = local;
        }
        ++(t->local ? local : shared);
    }
    if (position < 0) Report_System_Error(78621831, "Scheduler::Task2Index ERROR");
    return shared + position;
}

i32 Scheduler_Init(u32 nodeCount) {
    if (!Dbg_Init_Node64_Heap(nodeCount)) return 0;
    void* block = New_Mem_Heap(sizeof(Scheduler));
    if (!block) {
        Dbg_End_Node64_Heap();
        return 0;
    }
    // Built in place in memory from New_Mem_Heap, so Scheduler_Shutdown calls the destructor
    // itself before Free_Mem.
    MajorScheduler = new (block) Scheduler();
    MajorScheduler->nodeCount = nodeCount;
    Build_Job_Index();
    return 1;
}

void Scheduler_Shutdown() {
    if (!MajorScheduler) return;
    MajorScheduler->~Scheduler();
    Free_Mem(MajorScheduler);
    MajorScheduler = nullptr;
    Dbg_End_Node64_Heap();
}

Task* AddTask(JobFn job, void* firstArg, void* secondArg, u32 delay) {
    return MajorScheduler ? MajorScheduler->AddTask(job, firstArg, secondArg, delay) : nullptr;
}

i32 ProcessAllTasks() {
    return MajorScheduler ? MajorScheduler->ProcessAll() : 0;
}

void RemoveTask(Task* task) {
    if (MajorScheduler) MajorScheduler->RemoveTask(task);
}

void ResetMajorScheduler() {
    // Unlike the other wrappers, this one reports an error when there is no scheduler.
    if (!MajorScheduler) Report_System_Error(612823, "ResetMajorScheduler ERROR0");
    MajorScheduler->Reset();
}

Task* Index2Task(i32 index) {
    return MajorScheduler ? MajorScheduler->Index2Task(index) : nullptr;
}

i32 Task2Index(Task* task) {
    return MajorScheduler ? MajorScheduler->Task2Index(task) : -1;
}
