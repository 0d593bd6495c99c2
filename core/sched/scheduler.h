// The scheduler: everything that happens over time in a battle is a task, a
// job with two arguments and a due tick, in one circular ring. Once per game
// tick a pass visits every task once and runs those that are due; a job that
// returns non-zero stays, one that returns 0 leaves the ring.
#pragma once

#include "platform/types.h"

class SaveLoadManager;
struct Task;

// A job gets its own task; non-zero keeps the task scheduled.
using JobFn = i32 (*)(Task* task);

// One node of the engine's guarded 64-byte node pool.
struct Task {
    JobFn job;
    void* firstArg;
    void* secondArg;
    i32 word0;  // free for the job's use; saved
    i32 word1;  // free for the job's use; saved
    u32 due;    // the tick at or after which the job runs
    Task* next;
    Task* prev;
    u32 passStamp;  // the pass it was created in, or the pass after the one it ran in
    // A job of this machine's interface: left out of a digest, and numbered
    // after the shared tasks so that theirs are alike on every machine.
    u8 local;

    i32 SL(SaveLoadManager* s);
};
static_assert(sizeof(Task) <= 64, "a task must fit one 64-byte node");

class Scheduler {
  public:
    i32 taskCount = 0;
    i32 taskCountToRun = 0;
    Task* head = nullptr;  // between passes the ring's start task
    u32 uniq = 0;          // the pass number; never reset

    Task* AddTask(JobFn job, void* firstArg, void* secondArg, u32 delay);
    i32 ProcessAll();
    void RemoveTask(Task* task);
    void Reset();
    Task* Index2Task(i32 index);
    i32 Task2Index(Task* task);
    i32 SL(SaveLoadManager* s);
    // The tasks that are not this machine's interface.
    i32 Shared_Count() const;

    u32 nodeCount = 0;  // the pool's size: every node in use is a task of the ring
    // Counts the ring's changes (a task linked or unlinked, a reset): a
    // table of the tasks' numbers is good while it stays the same.
    u32 ringChanges = 0;

  private:
    void Step();
    // Puts a task into the ring after another (an empty ring becomes the task).
    void Link_After(Task* after, Task* task);
    void Unlink_And_Free(Task* task);
    bool Is_In_Ring(Task* task);
    i32 deferredRemoval = 0;    // the running task removed itself
    Task* passStart = nullptr;  // the start task while a pass runs
};

extern Scheduler* MajorScheduler;

// A job's first argument as the object kind the job steps: null when the
// argument is absent or another kind (a damaged save's task), and the job
// then ends.
template <class T, class Base>
T* Task_Arg_As(const Task* task) {
    return task->firstArg ? dynamic_cast<T*>(static_cast<Base*>(task->firstArg)) : nullptr;
}

// Visits every task of the ring in its order.
template <class Visit>
void For_Each_Ring_Task(Visit visit) {
    if (!MajorScheduler) return;
    Task* t = MajorScheduler->head;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next) visit(t);
}

i32 Scheduler_Init(u32 nodeCount);
void Scheduler_Shutdown();
Task* AddTask(JobFn job, void* firstArg, void* secondArg, u32 delay);
i32 ProcessAllTasks();
void RemoveTask(Task* task);
void ResetMajorScheduler();
Task* Index2Task(i32 index);
i32 Task2Index(Task* task);
// While one lives, Task2Index answers from a table of the tasks' numbers made
// when it began instead of walking the ring for each task: for a walk over
// every object that numbers their tasks and changes none (the per-tick
// digest). A change of the ring sets the table aside.
class TaskNumbering {
  public:
    TaskNumbering();
    ~TaskNumbering();
    TaskNumbering(const TaskNumbering&) = delete;
    TaskNumbering& operator=(const TaskNumbering&) = delete;

  private:
    bool owner = false;  // false for one made while another lives
};
i32 SLTaskList(SaveLoadManager* s);

// Checks of a loaded ring against the objects it names, run before the
// objects' AfterLoad: a check that returns 0 refuses the load. The libraries
// that own the jobs add theirs at start-up; adding one twice keeps one.
using RingLoadCheck = i32 (*)();
void Add_Ring_Load_Check(RingLoadCheck check);
// The ring's tasks whose job is one of jobs, as their first arguments.
i32 Count_Tasks_Naming(const void* firstArg, const JobFn* jobs, i32 jobCount);
i32 SLGlobalTasks(SaveLoadManager* s);

// The six global task references saved with the game, in their saved order;
// each owner points its slot at its own task variable and names the job its
// task runs at start-up. An empty slot saves no task (-1), and a task read
// for it is checked and dropped. A loaded reference must name a task of the
// ring that runs the slot's job: any other would be left dangling when that
// task ends.
enum GlobalTaskSlot {
    GLOBAL_TASK_CURSOR = 0,
    GLOBAL_TASK_NEXT_CUT = 1,
    GLOBAL_TASK_BREATH = 2,
    GLOBAL_TASK_TEAM_SCAN = 3,
    GLOBAL_TASK_FOG = 4,
    GLOBAL_TASK_TILE_ANIM = 5,
    GLOBAL_TASK_COUNT = 6
};
extern Task** Global_Task_Refs[GLOBAL_TASK_COUNT];
extern JobFn Global_Task_Jobs[GLOBAL_TASK_COUNT];
void Register_Global_Task(GlobalTaskSlot slot, Task** ref, JobFn job);
