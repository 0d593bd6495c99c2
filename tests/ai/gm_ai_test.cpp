// Game-event hooks: which hooks an event reaches and in what order, the
// comparison of a condition with its value and the fire counts, periodic
// hooks on the tick job's events, the local team's last event, and the
// callback tables by id.
#include <gtest/gtest.h>

#include <string>

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/ai_tables.h"
#include "ai/gmai/gm_ai_tick.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_hooks.h"
#include "tests/ai/gm_ai_fixture.h"

using namespace gm_ai_test;
using namespace team_test;

namespace {

using GmAIHooks = GmAIEnv;

TEST_F(GmAIHooks, TestAndRunComparesTheConditionAndCountsFires) {
    // Against the value 5, for conditions of 4, 5, 6 and 0: which run.
    const char* byComparison[8] = {"1111", "1001", "1101", "0100", "0110", "0010", "1110", "1111"};
    const i32 results[4] = {4, 5, 6, 0};
    const i16 fires[4] = {-1, 0, 1, -2};
    GmAIManager manager;
    for (i32 comparison = 0; comparison < 8; ++comparison) {
        for (i32 r = 0; r < 4; ++r) {
            for (i16 f : fires) {
                SCOPED_TRACE(testing::Message() << "comparison " << comparison << " result "
                                                << results[r] << " fires " << f);
                GmAI h = Hook(1u << 1, 0, f, static_cast<u8>(comparison), 5);
                Condition_Result = results[r];
                Condition_Calls = 0;
                Runs.clear();
                const GmEvent e = Event(2);
                const bool armed = f == -1 || f > 0;
                const bool holds = byComparison[comparison][r] == '1';
                EXPECT_EQ(manager.TestAndRun(&e, &h), armed && holds ? 1 : 0);
                EXPECT_EQ(Condition_Calls, armed ? 1 : 0);
                EXPECT_EQ(Runs.size(), armed && holds ? 1u : 0u);
                EXPECT_EQ(h.firesLeft, f == 1 && holds ? 0 : f);
            }
        }
    }
}

TEST_F(GmAIHooks, AFireOnceHookWaitsForItsConditionThenNeverRunsAgain) {
    Teams({Slot(0, 0, 0, 1)});
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const GmAI h = Hook(1u << 1, 7, 1);
    ASSERT_EQ(RegisterGmAI(&h), 1);
    const GmEvent e = Event(2);
    Condition_Result = 0;
    AI_PostGmEvent(&e);
    EXPECT_TRUE(Runs.empty());
    Condition_Result = 1;
    AI_PostGmEvent(&e);
    AI_PostGmEvent(&e);
    EXPECT_EQ(Runs.size(), 1u);
    EXPECT_EQ(RegisterGmAI(nullptr), 0);
}

// Hooks are offered an event in registration order, only by the list of
// its kind, only while enabled and only for kinds their mask names.
TEST_F(GmAIHooks, AnEventReachesTheEnabledHooksOfItsKindInOrder) {
    Teams({Slot(0, 0, 0, 1), Slot(1)});
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const GmAI hooks[] = {Hook((1u << 1) | (1u << 2), 1), Hook(1u << 2, 2), Hook(1u << 1, 3),
                          Hook(1u << 22, 4), Hook(1u << 1, 5)};
    for (const GmAI& h : hooks) RegisterGmAI(&h);
    // The record given is a template: changing it later changes nothing.
    GmAI later = Hook(1u << 1, 6);
    RegisterGmAI(&later);
    later.enabled = 0;
    GmAI_Manager->lists[2]->next->next->hook->enabled = 0;  // hook 5
    // A copy whose mask lost the kind, as a damaged save may hold it.
    GmAI stray = Hook(1u << 2, 8);
    GmAI_Manager->AddHook(&stray);
    GmAI_Manager->lists[3]->next->next->hook->kindMask = 1u << 3;

    const GmEvent two = Event(2, 1);
    AI_PostGmEvent(&two);
    const GmEvent three = Event(3, 1);
    AI_PostGmEvent(&three);
    std::string order;
    for (const Seen& s : Runs) order += std::to_string(s.kind) + ":" + std::to_string(s.tag) + " ";
    EXPECT_EQ(order, "2:1 2:3 2:6 3:1 3:2 ");
    // An event naming no team of the battle goes nowhere.
    Runs.clear();
    const GmEvent lost = Event(2, 8);
    AI_PostGmEvent(&lost);
    EXPECT_TRUE(Runs.empty());
}

TEST_F(GmAIHooks, TheTeamTakesAnEventBeforeTheHooks) {
    Teams({Slot(0, 0, 0, 1)});
    ASSERT_EQ(GmAIManager_Init(0), 1);
    static std::string order;
    order.clear();
    Team_Hooks.processGmEvent = [](TeamRecord*, const GmEvent*) { order += "team "; };
    const GmAI h(
        1u << 5, GM_AI_PRIORITY, AlwaysTrue, [](const GmEvent*, GmAI*) { order += "hook "; }, 0,
        GM_AI_NONZERO, 0, -1, 1, 0, 0);
    RegisterGmAI(&h);
    const GmEvent e = Event(6);
    AI_PostGmEvent(&e);
    EXPECT_EQ(order, "team hook ");
}

// A callback that registers a hook of the kind it runs for: the walk goes
// on into the new hook with the same event.
TEST_F(GmAIHooks, AHookAddedByACallbackSeesTheSameEvent) {
    Teams({Slot(0, 0, 0, 1)});
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const GmAI adder(
        1u << 3, GM_AI_PRIORITY, AlwaysTrue,
        [](const GmEvent* e, GmAI* self) {
            Record_Run(e, self);
            const GmAI added = Hook(1u << 3, 2);
            RegisterGmAI(&added);
        },
        0, GM_AI_NONZERO, 0, 1, 1, 1, 0);
    RegisterGmAI(&adder);
    const GmEvent e = Event(4);
    AI_PostGmEvent(&e);
    ASSERT_EQ(Runs.size(), 2u);
    EXPECT_EQ(Runs[0].tag, 1);
    EXPECT_EQ(Runs[1].tag, 2);
}

// The tick job posts its event from tick 15 every 60 ticks. A hook of period
// 5 registered at tick 100 is due at 250, runs at the event of 255 and is
// then due at 400: it runs next at 435.
TEST_F(GmAIHooks, APeriodicHookRunsAtTheFirstTickEventOnceDue) {
    ASSERT_EQ(GmAIManager_Init(0), 1);
    ASSERT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(MajorScheduler->head->job, GmAI_TickJob);
    EXPECT_EQ(LookupByID(JOB_START_TASK), GmAI_TickJob);
    EXPECT_EQ(MajorScheduler->head->due, 15u);
    GmAI* periodic = nullptr;
    std::vector<u32> events;
    for (GameTick = 0; GameTick <= 500; ++GameTick) {
        if (GameTick == 100) {
            const GmAI h = Hook(1u << 0, 9, -1, GM_AI_NONZERO, 0, 5);
            RegisterGmAI(&h);
            periodic = GmAI_Manager->lists[1]->next->hook;  // after listener A
            EXPECT_EQ(periodic->nextDue, 250u);
        }
        ProcessAllTasks();
        if (MajorScheduler->head->due == GameTick + GM_AI_TICK_INTERVAL) events.push_back(GameTick);
        if (GameTick == 255) {
            EXPECT_EQ(periodic->nextDue, 400u);
        }
    }
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[0], 15u);
    EXPECT_EQ(events[4], 255u);
    ASSERT_EQ(Runs.size(), 2u);
    EXPECT_EQ(Runs[0].tick, 255u);
    EXPECT_EQ(Runs[1].tick, 435u);
    EXPECT_EQ(periodic->nextDue, 550u);
}

// The tick job counts its runs towards the next poll of the command groups
// in its task, which is saved with the ring; a count that no run leaves
// there starts a new round.
TEST_F(GmAIHooks, TheTickJobCountsItsRunsInItsTask) {
    ASSERT_EQ(GmAIManager_Init(0), 1);
    Task* task = MajorScheduler->head;
    std::string counts;
    for (GameTick = 0; GameTick <= 15 + 6 * GM_AI_TICK_INTERVAL; ++GameTick) {
        const u32 due = task->due;
        ProcessAllTasks();
        if (task->due != due) counts += std::to_string(task->word0);
    }
    EXPECT_EQ(counts, "1234012");
    for (i32 damaged : {-7, 4, 1 << 30}) {
        task->word0 = damaged;
        EXPECT_EQ(GmAI_TickJob(task), 1);
        EXPECT_EQ(task->word0, 0) << damaged;
    }
}

// A hook whose due tick lies far behind runs at every tick event until it
// has caught up; a period of 0 runs at every one.
TEST_F(GmAIHooks, ALatePeriodicHookCatchesUpOnePeriodPerEvent) {
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const GmAI late = Hook(1u << 0, 1, -1, GM_AI_NONZERO, 0, 2);
    const GmAI every = Hook(1u << 0, 2);
    RegisterGmAI(&late);
    RegisterGmAI(&every);
    GmAI_Manager->lists[1]->next->hook->nextDue = 0;
    const GmEvent tick = Event(1);
    for (GameTick = 130; GameTick < 135; ++GameTick) AI_PostGmEvent(&tick);
    std::string tags;
    for (const Seen& s : Runs) tags += std::to_string(s.tag);
    EXPECT_EQ(tags, "12121222");
    EXPECT_EQ(GmAI_Manager->lists[1]->next->hook->nextDue, 180u);
}

TEST_F(GmAIHooks, TheLastLocalEventKeepsOnlyTheLocalKinds) {
    Teams({Slot(0, 0, 0, 1), Slot(1)});
    ASSERT_EQ(GmAIManager_Init(0), 1);
    for (i32 kind = 1; kind <= 23; ++kind) {
        for (i32 team = 0; team < 2; ++team) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " team " << team);
            LastLocalEvent = {};
            const GmEvent e{kind, team, 11, 12, 300, 400, 5};
            AI_PostGmEvent(&e);
            const bool kept = team == 0 && (kind == 2 || kind == 3 || kind == 4 || kind == 6);
            EXPECT_EQ(LastLocalEvent.kind, kept ? kind : 0);
            EXPECT_EQ(LastLocalEvent.column, kept ? 300 : 0);
            EXPECT_EQ(LastLocalEvent.row, kept ? 400 : 0);
        }
    }
    // The next battle starts without one.
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const GmEvent e{3, 0, 1, 0, 10, 20, 0};
    AI_PostGmEvent(&e);
    GmAIManager_Free();
    ASSERT_EQ(GmAIManager_Init(1), 1);
    EXPECT_EQ(LastLocalEvent.kind, 0);
}

TEST_F(GmAIHooks, ANewBattleGetsTheTickJobAndTheListenersALoadedOneNeither) {
    ASSERT_EQ(GmAIManager_Init(1), 1);
    EXPECT_EQ(MajorScheduler->taskCount, 0);
    for (GmAINode* head : GmAI_Manager->lists) EXPECT_EQ(head, nullptr);
    GmAIManager_Free();

    GameTick = 40;
    ASSERT_EQ(GmAIManager_Init(0), 1);
    ASSERT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(MajorScheduler->head->due, 55u);
    struct Listener {
        i32 list;
        u32 mask;
        i32 condition, run;
    };
    const Listener listeners[] = {{1, 1, 1, 1}, {6, 32, 2, 2}, {7, 64, 3, 3}};
    i32 lists = 0;
    for (GmAINode* head : GmAI_Manager->lists) lists += head ? 1 : 0;
    EXPECT_EQ(lists, 3);
    for (const Listener& l : listeners) {
        SCOPED_TRACE(l.list);
        GmAINode* n = GmAI_Manager->lists[l.list];
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->next, nullptr);
        const GmAI& h = *n->hook;
        EXPECT_EQ(h.kindMask, l.mask);
        EXPECT_EQ(LookupAITrue(h.condition), l.condition);
        EXPECT_EQ(LookupAIRun(h.run), l.run);
        EXPECT_EQ(h.comparisonKind, GM_AI_NONZERO);
        EXPECT_EQ(h.comparisonValue, 1);
        EXPECT_EQ(h.firesLeft, -1);
        EXPECT_EQ(h.enabled, 1);
        EXPECT_EQ(h.priority, 255);
    }
    // A manager that is there already is kept as it is.
    ASSERT_EQ(GmAIManager_Init(0), 1);
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    // The scheduler's pass starts at the tick job and keeps it.
    GameTick = 55;
    ProcessAllTasks();
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(MajorScheduler->head->due, 115u);
}

// A new battle posts one tick event as it starts, before its first tick.
TEST_F(GmAIHooks, ANewBattlesStartPostsOneTickEvent) {
    ASSERT_EQ(Shell_Hooks.GmAIManager_Init(0), 1);
    const GmAI h = Hook(1u << 0, 3);
    RegisterGmAI(&h);
    ASSERT_EQ(Shell_Hooks.AI_StartNewGame(0), 1);
    ASSERT_EQ(Runs.size(), 1u);
    EXPECT_EQ(Runs[0].kind, 1);
    EXPECT_EQ(Runs[0].tick, 0u);
    EXPECT_EQ(Shell_Hooks.GmAIManager_Free(0), 1);
    EXPECT_EQ(GmAI_Manager, nullptr);
}

TEST_F(GmAIHooks, ADefaultHookIsInertWithPeriodTwoAndComparisonSix) {
    const GmAI h;
    EXPECT_EQ(h.kindMask, 0u);
    EXPECT_EQ(h.priority, 255);
    EXPECT_EQ(h.period, 2);
    EXPECT_EQ(h.comparisonKind, GM_AI_NONZERO);
    EXPECT_EQ(h.enabled, 0);
    EXPECT_EQ(h.firesLeft, 0);
    EXPECT_EQ(h.condition, nullptr);
    EXPECT_EQ(h.run, nullptr);
    GameTick = 70;
    EXPECT_EQ(Hook(1u, 0, -1, GM_AI_NONZERO, 0, 3).nextDue, 160u);
    EXPECT_EQ(Hook(2u, 0, -1, GM_AI_NONZERO, 0, 3).nextDue, 0u);
}

// Every distinct callback saves as the first id of its entries, and every id
// maps back to its entry; an id outside a table names nothing.
TEST_F(GmAIHooks, CallbacksGoByTheirFirstIdAndIdsBackToTheirEntries) {
    const i32 trueFirst[] = {1, 2, 3, 4, 1, 6, 7, 1, 1, 1, 11};
    for (i32 id = 1; id <= AI_TRUE_IDS; ++id) {
        ASSERT_NE(AITrueById(id), nullptr) << id;
        EXPECT_EQ(LookupAITrue(AITrueById(id)), trueFirst[id - 1]) << id;
    }
    const i32 runFirst[] = {1, 2, 3, 1, 5, 6, 7, 8, 7, 8, 6, 12, 13, 1, 1, 16, 1, 1, 19, 20};
    for (i32 id = 1; id <= AI_RUN_IDS; ++id) {
        ASSERT_NE(AIRunById(id), nullptr) << id;
        EXPECT_EQ(LookupAIRun(AIRunById(id)), runFirst[id - 1]) << id;
    }
    for (i32 id : {0, -1, 12, 1 << 30}) EXPECT_EQ(AITrueById(id), nullptr) << id;
    for (i32 id : {0, -1, 21, 1 << 30}) EXPECT_EQ(AIRunById(id), nullptr) << id;
    const GmEvent e = Event(2);
    EXPECT_EQ(AITrueById(1)(&e, nullptr), 1);
    EXPECT_EQ(AITrueById(4)(&e, nullptr), 0);
    // A default hook names team 0, which this battle does not have.
    GmAI inert;
    for (i32 id : {2, 3, 6, 7, 11}) EXPECT_EQ(AITrueById(id)(&e, &inert), 0) << id;
}

TEST_F(GmAIHooks, ACallbackOutsideTheTablesIsFatal) {
    defs_test::Expect_Fatal([] { LookupAIRun(Record_Run); }, 4663625, "LookupAIRun ERROR");
    defs_test::Expect_Fatal([] { LookupAITrue(Counted_Condition); }, 4663621, "LookupAITrue ERROR");
}

}  // namespace
