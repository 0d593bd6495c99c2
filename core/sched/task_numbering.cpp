#include "core/sched/task_numbering.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/sched/scheduler.h"

namespace {

struct TaskNumbers {
    bool live = false;
    const Scheduler* scheduler = nullptr;
    const Task* head = nullptr;
    u32 ringChanges = 0;
    // Each task of the ring with its number, by address; kept between uses
    // so that the per-tick table allocates nothing.
    std::vector<std::pair<const Task*, i32>> byTask;
};

TaskNumbers g_taskNumbers;

// The numbers Task2Index gives: the shared tasks in ring order, then the
// machine's own.
void Number_Tasks(const Scheduler& s, TaskNumbers& n) {
    n.byTask.clear();
    i32 shared = 0;
    const Task* t = s.head;
    for (i32 i = 0; i < s.taskCount; ++i, t = t->next)
        if (!t->local) n.byTask.emplace_back(t, shared++);
    t = s.head;
    i32 local = shared;
    for (i32 i = 0; i < s.taskCount; ++i, t = t->next)
        if (t->local) n.byTask.emplace_back(t, local++);
    std::sort(n.byTask.begin(), n.byTask.end());
}

}  // namespace

TaskNumbering::TaskNumbering() {
    TaskNumbers& n = g_taskNumbers;
    if (n.live || !MajorScheduler) return;
    owner = true;
    n.live = true;
    n.scheduler = MajorScheduler;
    n.head = MajorScheduler->head;
    n.ringChanges = MajorScheduler->ringChanges;
    Number_Tasks(*MajorScheduler, n);
}

TaskNumbering::~TaskNumbering() {
    if (owner) g_taskNumbers.live = false;
}

i32 Numbered_Task_Index(const Scheduler& s, const Task* task) {
    const TaskNumbers& n = g_taskNumbers;
    if (!n.live || n.scheduler != &s || n.head != s.head || n.ringChanges != s.ringChanges)
        return -1;
    const auto it =
        std::lower_bound(n.byTask.begin(), n.byTask.end(), std::pair<const Task*, i32>(task, -1));
    return it != n.byTask.end() && it->first == task ? it->second : -1;
}
