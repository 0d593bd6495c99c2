// One scheduler pass over a full ring of 9,192 tasks, a tenth of them due,
// against a plain loop over a vector of the same callbacks; and RemoveTask on
// a full ring, whose membership walk is the cost, against a search of a vector.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/ratio.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "engine/memory/heap.h"

namespace {
constexpr u32 kNodes = 9192;
constexpr u32 kNow = 1000;
constexpr u32 kLater = 1u << 30;

u32 g_work = 0;
i32 Count_Job(Task* t) {
    g_work += static_cast<u32>(t->word0);
    return 1;
}

// The ring full: the start task and 9,191 counting tasks, every tenth due.
void Fill_Ring() {
    static bool started = false;
    if (!started) {
        Init_Mem(32 << 20, 64 << 20, 20000);
        Scheduler_Init(kNodes);
        started = true;
    }
    ResetMajorScheduler();
    GameTick = 0;
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);
    GameTick = kNow;
    for (u32 i = 1; i < kNodes; ++i) {
        Task* t = AddTask(Count_Job, nullptr, nullptr, i % 10 == 0 ? 0 : kLater);
        t->word0 = static_cast<i32>(i);
    }
}

struct PlainTask {
    JobFn job;
    u32 due;
    Task task;
};

void BM_SchedulerPass(benchmark::State& state) {
    Fill_Ring();
    std::vector<PlainTask> plain;
    for (u32 i = 1; i < kNodes; ++i) {
        PlainTask p{Count_Job, i % 10 == 0 ? kNow : kNow + kLater, Task{}};
        p.task.word0 = static_cast<i32>(i);
        plain.push_back(p);
    }
    Run_With_Ratio(
        state, [] { ProcessAllTasks(); },
        // the plain reference: one loop over a vector, calling the due ones
        [&] {
            for (PlainTask& p : plain)
                if (p.due <= GameTick) p.job(&p.task);
        });
    benchmark::DoNotOptimize(g_work);
}
BENCHMARK(BM_SchedulerPass);

// Takes out the task furthest round the ring and puts a new one in, so the
// ring stays full and every removal walks it whole.
void BM_RemoveTaskFullRing(benchmark::State& state) {
    Fill_Ring();
    std::vector<Task*> plain(kNodes);
    for (u32 i = 0; i < kNodes; ++i) plain[i] = reinterpret_cast<Task*>(std::uintptr_t{i + 1});
    Run_With_Ratio(
        state,
        [] {
            RemoveTask(MajorScheduler->head->prev);
            AddTask(Count_Job, nullptr, nullptr, kLater);
        },
        // the plain reference: find the last pointer of a vector, erase it, put one in front
        [&] {
            Task* last = plain.back();
            plain.erase(std::find(plain.begin(), plain.end(), last));
            plain.insert(plain.begin() + 1, last);
        });
}
BENCHMARK(BM_RemoveTaskFullRing);

}  // namespace
