// The scheduler's pass: what runs when, what leaves the ring, and the pass
// counts, as a table of cases and as a random trace checked against a plain
// list model after every pass.
#include "core/sched/scheduler.h"

#include <gtest/gtest.h>

#include <list>
#include <random>
#include <string>
#include <vector>

#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "tests/core/fatal_cases.h"
#include "tests/core/standin_world.h"
#include "tests/support/child_process.h"

namespace {

// What a scripted task does when it runs, chosen by its tag (word0).
struct Action {
    i32 tag = 0;
    i32 result = 1;
    i32 addTag = 0;     // add a task with this tag ...
    u32 addDelay = 0;   // ... due this many ticks from now
    i32 removeTag = 0;  // remove the task with this tag (may be itself)
};

std::vector<Action> g_actions;
std::vector<i32> g_ran;
int g_report_count = 0;

Task* Find_Tag(i32 tag) {
    Task* t = MajorScheduler->head;
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next)
        if (t->job != Start_Task_Job && t->word0 == tag) return t;
    return nullptr;
}

i32 Scripted(Task* t) {
    g_ran.push_back(t->word0);
    for (const Action& a : g_actions) {
        if (a.tag != t->word0) continue;
        if (a.addTag) AddTask(Scripted, nullptr, nullptr, a.addDelay)->word0 = a.addTag;
        if (Task* victim = a.removeTag ? Find_Tag(a.removeTag) : nullptr) RemoveTask(victim);
        return a.result;
    }
    return 1;
}

void Count_Report(i32, const char*) {
    ++g_report_count;
}

std::vector<i32> Ring_Tags() {
    std::vector<i32> tags;
    Task* t = MajorScheduler->head;
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next)
        tags.push_back(t->job == Start_Task_Job ? 0 : t->word0);
    return tags;
}

class SchedulerPass : public ::testing::Test {
  protected:
    void SetUp() override {
        standin::Reset();
        g_actions.clear();
        g_ran.clear();
        g_report_count = 0;
        SchedulerFreeze = 0;
        Fatal_Report_Hooks.sendErrorReport = Count_Report;
        standin::Add_Start_Task();
        GameTick = 100;
    }
    void TearDown() override {
        SchedulerFreeze = 0;
        Fatal_Report_Hooks.sendErrorReport = nullptr;
    }
    Task* Add(i32 tag, u32 delay = 0) {
        Task* t = AddTask(Scripted, nullptr, nullptr, delay);
        t->word0 = tag;
        return t;
    }
};

struct PassCase {
    const char* name;
    std::vector<i32> tasks;  // tags added in this order, due now
    std::vector<Action> actions;
    bool paused;
    std::vector<i32> firstPass;   // tags run in the first pass
    std::vector<i32> secondPass;  // tags run in the next tick's pass
    i32 countToRunAfterFirst;
    std::vector<i32> ringAfter;  // from the start task, after both passes
};

TEST_F(SchedulerPass, EdgeCases) {
    // Tasks go in right after the start task, so the last added runs first.
    const PassCase cases[] = {
        {"delay 0 from a running job runs in the same pass",
         {1},
         {{1, 1, 2, 0, 0}, {2, 0, 0, 0, 0}},
         false,
         {1, 2},
         {1, 2},
         3,
         {0, 1}},
        {"delay 1 runs in the next tick's pass",
         {1},
         {{1, 0, 2, 1, 0}, {2, 0, 0, 0, 0}},
         false,
         {1},
         {2},
         3,
         {0}},
        {"self-removal with a non-zero result still removes",
         {1},
         {{1, 1, 0, 0, 1}},
         false,
         {1},
         {},
         2,
         {0}},
        {"removing a task not yet run lowers the count to run",
         {2, 1},
         {{1, 1, 0, 0, 2}},
         false,
         {1},
         {1},
         2,
         {0, 1}},
        {"removing a task that already ran does not",
         {1, 2},
         {{1, 1, 0, 0, 2}},
         false,
         {2, 1},
         {1},
         3,
         {0, 1}},
        {"a paused pass runs nothing", {1, 2}, {}, true, {}, {}, 0, {0, 2, 1}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (i32 tag : c.tasks) Add(tag);
        g_actions = c.actions;
        SchedulerFreeze = c.paused ? 1 : 0;
        u32 uniq = MajorScheduler->uniq;
        ASSERT_EQ(ProcessAllTasks(), 1);
        EXPECT_EQ(g_ran, c.firstPass);
        EXPECT_EQ(MajorScheduler->uniq, c.paused ? uniq : uniq + 1);
        if (!c.paused) {
            EXPECT_EQ(MajorScheduler->taskCountToRun, c.countToRunAfterFirst);
        }
        g_ran.clear();
        ++GameTick;
        ProcessAllTasks();
        EXPECT_EQ(g_ran, c.secondPass);
        EXPECT_EQ(Ring_Tags(), c.ringAfter);
        EXPECT_EQ(g_report_count, 0);
    }
}

TEST_F(SchedulerPass, TaskDueLaterWaitsItsTicks) {
    Add(1, 500);
    for (int pass = 0; pass < 500; ++pass, ++GameTick) ProcessAllTasks();
    EXPECT_TRUE(g_ran.empty());
    ProcessAllTasks();
    EXPECT_EQ(g_ran, std::vector<i32>{1});
}

TEST_F(SchedulerPass, RingPositionsAndBack) {
    Task* a = Add(1);
    Task* b = Add(2);
    EXPECT_EQ(Task2Index(b), 1);
    EXPECT_EQ(Task2Index(a), 2);
    EXPECT_EQ(Index2Task(2), a);
    EXPECT_EQ(Index2Task(-1), nullptr);
    EXPECT_EQ(Task2Index(nullptr), -1);
}

// A job of this machine's interface, and a shared one, both saving nothing.
i32 Interface_Job(Task* t) {
    return Scripted(t);
}
i32 Shared_Job(Task* t) {
    return Scripted(t);
}

u64 Ring_Digest() {
    StateHash h;
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    EXPECT_EQ(MajorScheduler->SL(&digest), 1);
    return h.Value();
}

// Shared tasks are numbered first so that their numbers, which the units
// save, are the same on a machine whose interface runs tasks and on one
// whose interface does not; a digest passes the interface's tasks over.
TEST_F(SchedulerPass, InterfaceTasksAreNumberedAfterTheSharedAndLeftOutOfADigest) {
    ASSERT_EQ(Register_Job(9005, Interface_Job), 1);
    ASSERT_EQ(Register_Job(9009, Shared_Job), 1);
    Task* a = AddTask(Shared_Job, nullptr, nullptr, 0);
    const u64 before = Ring_Digest();
    Task* mine = AddTask(Interface_Job, nullptr, nullptr, 0);  // ahead of a in the ring
    Task* b = AddTask(Shared_Job, nullptr, nullptr, 0);
    EXPECT_EQ(Task2Index(b), 1);
    EXPECT_EQ(Task2Index(a), 2);
    EXPECT_EQ(Task2Index(mine), 3);
    for (Task* t : {a, mine, b}) EXPECT_EQ(Index2Task(Task2Index(t)), t);
    RemoveTask(b);
    EXPECT_EQ(Ring_Digest(), before);
    RemoveTask(mine);
    EXPECT_EQ(Ring_Digest(), before);
    a->word0 = 5;
    EXPECT_NE(Ring_Digest(), before);
}

// The table of numbers a digest walks with answers as the ring walk does,
// also once the ring has changed under it (a task added or removed): stale
// numbers would hash or save another task in the unit's place.
TEST_F(SchedulerPass, TaskNumberingAgreesWithTheRingWalkThroughChanges) {
    ASSERT_EQ(Register_Job(9005, Interface_Job), 1);
    ASSERT_EQ(Register_Job(9009, Shared_Job), 1);
    std::vector<Task*> tasks;
    for (int i = 0; i < 7; ++i)
        tasks.push_back(AddTask(i % 3 == 1 ? Interface_Job : Shared_Job, nullptr, nullptr, 0));
    const auto numbers = [&] {
        std::vector<i32> v;
        for (Task* t : tasks) v.push_back(Task2Index(t));
        return v;
    };
    std::vector<i32> walked = numbers();
    std::vector<i32> numbered;
    {
        const TaskNumbering numbering;
        EXPECT_EQ(numbers(), walked);
        {
            const TaskNumbering inner;
            EXPECT_EQ(numbers(), walked);
        }
        EXPECT_EQ(numbers(), walked) << "the outer table outlives an inner one";
        RemoveTask(tasks[0]);
        tasks.erase(tasks.begin());
        tasks.push_back(AddTask(Shared_Job, nullptr, nullptr, 0));
        tasks.push_back(AddTask(Interface_Job, nullptr, nullptr, 0));
        numbered = numbers();
    }
    EXPECT_EQ(numbered, numbers());
    for (Task* t : tasks) EXPECT_EQ(Index2Task(Task2Index(t)), t);
}

TEST(SchedulerFatal, Reports) {
    const FatalCase cases[] = {
        {"a head other than the start task",
         [] {
             AddTask(Scripted, nullptr, nullptr, 0)->word0 = 5;
             ProcessAllTasks();
         },
         "FATAL 90173777: Scheduler::ProcessAll, start = -1\n"},
        {"removing a task that is not in the ring",
         [] {
             standin::Add_Start_Task();
             Task outside{};
             RemoveTask(&outside);
         },
         "FATAL 1002: Not Matched TASK in Scheduler::RemoveTask()\n"},
        {"a position past the ring",
         [] {
             standin::Add_Start_Task();
             Index2Task(1);
         },
         "FATAL 78621831: Scheduler::Index2Task ERROR[1][1]"},
        {"a null job", [] { AddTask(nullptr, nullptr, nullptr, 0); },
         "FATAL 1823713: Scheduler::AddTask Init ERROR\n"},
    };
    Expect_Fatal_Cases(cases);
}

TEST(SchedulerFatal, FullPool) {
    ChildResult r = Run_In_Child([] {
        standin::Reset();
        System_Error_Msg_Hook = standin::Print_Fatal_And_Exit;
        for (u32 i = 0; i <= standin::POOL_NODES; ++i) AddTask(Scripted, nullptr, nullptr, 0);
    });
    EXPECT_EQ(r.out, "FATAL 1823712: Run Start_Node64_Heap first\n\n");
}

// The plain model: the ring as a list in ring order and the head as an
// iterator; every pass visits from the start task round to it again.
struct ModelTask {
    i32 tag;
    u32 due;
    u32 stamp;
};

struct Model {
    std::list<ModelTask> ring;
    std::list<ModelTask>::iterator head;
    u32 uniq = 0;
    i32 toRun = 0;
    bool removeHead = false;

    std::list<ModelTask>::iterator Next(std::list<ModelTask>::iterator it) {
        return ++it == ring.end() ? ring.begin() : it;
    }
};

// The random trace's decisions, the same for the scheduler and the model:
// each a pure function of the tag and the tick.
u32 Mix(u32 seed, u32 tag, u32 tick) {
    u32 h = seed * 2654435761u ^ tag * 40503u ^ tick * 97u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}
u32 g_seed = 0;
i32 g_nextTag = 0;

struct Decision {
    i32 result;
    bool add;
    u32 addDelay;
    i32 removeStep;  // remove the task this many places after the runner; 0 none
};
// The ring size keeps the trace between a handful and a few dozen tasks.
Decision Decide(i32 tag, u32 tick, size_t ringSize) {
    u32 h = Mix(g_seed, static_cast<u32>(tag), tick);
    return {(h & 7) != 0, (h >> 3) % 3 == 0 && ringSize < 40, (h >> 6) % 3,
            static_cast<i32>((h >> 9) % 7 == 0 ? 1 + (h >> 12) % 4 : 0)};
}

i32 Random_Job(Task* t) {
    g_ran.push_back(t->word0);
    Decision d = Decide(t->word0, GameTick, static_cast<size_t>(MajorScheduler->taskCount));
    if (d.add) AddTask(Random_Job, nullptr, nullptr, d.addDelay)->word0 = ++g_nextTag;
    if (d.removeStep) {
        Task* victim = t;
        for (i32 k = 0; k < d.removeStep; ++k) victim = victim->next;
        if (victim->job != Start_Task_Job) RemoveTask(victim);
    }
    return d.result;
}

std::vector<i32> Model_Pass(Model& m, i32& nextTag) {
    std::vector<i32> ran;
    m.toRun = static_cast<i32>(m.ring.size());
    auto start = m.head;
    int count = 0;
    do {
        auto t = m.head;
        t->stamp = m.uniq + 1;
        m.removeHead = false;
        ++count;
        if (t->due > GameTick) {
            m.head = m.Next(t);
            continue;
        }
        i32 result = 1;
        if (t->tag != 0) {
            ran.push_back(t->tag);
            Decision d = Decide(t->tag, GameTick, m.ring.size());
            if (d.add) {
                m.ring.insert(m.Next(t) == m.ring.begin() ? m.ring.end() : m.Next(t),
                              {++nextTag, GameTick + d.addDelay, m.uniq});
                ++m.toRun;
            }
            if (d.removeStep) {
                auto victim = t;
                for (i32 k = 0; k < d.removeStep; ++k) victim = m.Next(victim);
                if (victim->tag != 0) {
                    if (victim == t) {
                        m.removeHead = true;
                    } else {
                        if (victim->stamp <= m.uniq) --m.toRun;
                        m.ring.erase(victim);
                    }
                }
            }
            result = d.result;
        }
        m.head = m.Next(t);
        if (!result || m.removeHead) m.ring.erase(t);
    } while (count < 2 * m.toRun && m.head != start);
    ++m.uniq;
    return ran;
}

TEST_F(SchedulerPass, RandomTraceMatchesListModel) {
    for (u32 seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        SetUp();
        g_seed = seed;
        Model m;
        m.uniq = MajorScheduler->uniq;
        m.ring.push_back({0, GameTick + 15, m.uniq});
        for (i32 tag = 1; tag <= 12; ++tag) {
            AddTask(Random_Job, nullptr, nullptr, static_cast<u32>(tag % 3))->word0 = tag;
            m.ring.insert(std::next(m.ring.begin()), {tag, GameTick + tag % 3, m.uniq});
        }
        m.head = m.ring.begin();
        g_nextTag = 12;
        i32 modelTag = 12;
        std::mt19937 ticks(seed);
        size_t runs = 0;
        for (int pass = 0; pass < 150 && g_report_count == 0; ++pass) {
            g_ran.clear();
            ProcessAllTasks();
            std::vector<i32> expected = Model_Pass(m, modelTag);
            ASSERT_EQ(g_ran, expected) << "pass " << pass;
            runs += g_ran.size();
            std::vector<i32> modelRing;
            for (const ModelTask& t : m.ring) modelRing.push_back(t.tag);
            ASSERT_EQ(Ring_Tags(), modelRing) << "pass " << pass;
            ASSERT_EQ(MajorScheduler->taskCount, static_cast<i32>(m.ring.size()));
            ASSERT_EQ(MajorScheduler->uniq, m.uniq);
            GameTick += ticks() % 2;
        }
        EXPECT_EQ(g_report_count, 0);
        EXPECT_GT(runs, 300u);  // the trace ran, added and removed
    }
}

}  // namespace
