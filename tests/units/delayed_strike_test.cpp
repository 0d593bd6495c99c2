// The delayed strike: a hit of bullet 3222 or 3242 marks a unit, and 92
// ticks later the spell's damage falls (at most the unit's HP), crediting a
// live striker with a kill; every end gives back the lock and the two
// references, and a strike ends early without damage when its bit is gone
// or its unit has died.
#include <cstdint>

#include "core/sched/job_registry.h"
#include "tests/units/hit_fixture.h"
#include "units/status/strike.h"

namespace {

using namespace hit_test;

class DelayedStrike : public HitEnv {
  protected:
    void SetUp() override {
        HitEnv::SetUp();
        ASSERT_EQ(Register_Delayed_Strike_Job(), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);  // every ring starts with it
    }
    static void Run_Ticks(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            ++GameTick;
            ProcessAllTasks();
        }
    }
    static Task* Strike_Task(K2Object* unit) {
        Task* t = MajorScheduler->head;
        for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next)
            if (t->job == Unit::DelayedStrikeJob && t->firstArg == unit) return t;
        return nullptr;
    }
    static bool Marked(Unit* u) { return u->TestEffect(0, STRIKE_BIT) != 0; }
    static bool Locked(Unit* u) { return u->TestEffectLock(0, STRIKE_BIT) != 0; }
};

TEST_F(DelayedStrike, TheDamageFallsOnTheFourthRunAtMostTheUnitsHP) {
    struct Case {
        const char* what;
        i32 hp, amount;
        i32 healTo;  // HP set between start and strike; -1 none
        bool striker, strikerDead;
        i32 hpAfter, kills;
    };
    const Case cases[] = {
        {"500 on 120 HP", 120, 500, -1, true, false, 0, 1},
        {"a strike that leaves the unit alive", 120, 30, -1, true, false, 90, 0},
        {"healed meanwhile: still at most the amount", 50, 80, 100, true, false, 20, 0},
        {"a dead striker gets nothing", 40, 500, -1, true, true, 0, 0},
        {"without a striker", 40, 500, -1, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        GameTick = 1000;
        HitUnit* u = Make(FOOT, 0, c.hp);
        HitUnit* by = Make(HEAVY, 1);
        u->AddRef(0, 0);
        by->AddRef(0, 0);
        const i32 unitRefs = u->GetRefCount();
        const i32 strikerRefs = by->GetRefCount();
        ASSERT_EQ(u->StartDelayedStrike(c.striker ? by : nullptr, c.amount), 1) << c.what;
        EXPECT_TRUE(Marked(u) && Locked(u)) << c.what;
        EXPECT_EQ(u->GetRefCount(), unitRefs + 1) << c.what;
        EXPECT_EQ(by->GetRefCount(), strikerRefs + (c.striker ? 1 : 0)) << c.what;
        if (c.healTo >= 0) u->hp = static_cast<i16>(c.healTo);
        if (c.strikerDead) by->lifeState = 1;

        Run_Ticks(91);
        EXPECT_EQ(u->hp, c.healTo >= 0 ? c.healTo : c.hp) << c.what << ": not yet";
        EXPECT_NE(Strike_Task(u), nullptr) << c.what;
        Run_Ticks(1);
        EXPECT_EQ(GameTick, 1092u);
        EXPECT_EQ(u->hp, c.hpAfter) << c.what;
        EXPECT_EQ(by->GetKills(), c.kills) << c.what;
        EXPECT_FALSE(Marked(u) || Locked(u)) << c.what;
        EXPECT_EQ(Strike_Task(u), nullptr) << c.what;
        EXPECT_EQ(u->GetRefCount(), unitRefs) << c.what;
        EXPECT_EQ(by->GetRefCount(), strikerRefs) << c.what;
    }
}

TEST_F(DelayedStrike, StructuresAndMarkedOrLockedUnitsAreRefused) {
    HitUnit* tower = Make(TOWER, 0, 200);
    EXPECT_EQ(tower->StartDelayedStrike(nullptr, 50), 0);
    EXPECT_FALSE(Marked(tower));

    HitUnit* u = Make(FOOT, 0, 80);
    u->AddRef(0, 0);
    ASSERT_EQ(u->StartDelayedStrike(nullptr, 50), 1);
    const i32 tasks = MajorScheduler->taskCount;
    const i32 refs = u->GetRefCount();
    EXPECT_EQ(u->StartDelayedStrike(nullptr, 70), 0) << "marked";
    // The bit gone but the task not yet ended: the lock still refuses, so
    // the running task never meets a second striker.
    u->ClearEffect(0, STRIKE_BIT);
    EXPECT_EQ(u->StartDelayedStrike(nullptr, 70), 0) << "locked";
    EXPECT_EQ(MajorScheduler->taskCount, tasks);
    EXPECT_EQ(u->GetRefCount(), refs);
}

TEST_F(DelayedStrike, AStrikeWhoseBitIsGoneOrWhoseUnitDiedEndsWithoutDamage) {
    for (const bool dies : {false, true}) {
        HitUnit* u = Make(FOOT, 0, 80);
        HitUnit* by = Make(HEAVY, 1);
        u->AddRef(0, 0);
        by->AddRef(0, 0);
        const i32 strikerRefs = by->GetRefCount();
        ASSERT_EQ(u->StartDelayedStrike(by, 500), 1);
        Run_Ticks(10);
        if (dies)
            u->lifeState = 1;
        else
            u->ClearEffect(0, STRIKE_BIT);
        Run_Ticks(30);  // the next run
        EXPECT_EQ(Strike_Task(u), nullptr) << dies;
        EXPECT_FALSE(Locked(u)) << dies;
        EXPECT_EQ(u->hp, 80) << dies;
        EXPECT_EQ(by->GetRefCount(), strikerRefs) << dies;
        EXPECT_EQ(by->GetKills(), 0) << dies;
    }
}

// What a damaged save may bring: a task without its unit, or naming an
// object that is no unit, ends without touching anything; a count at the
// bottom of the range wraps instead of overflowing.
TEST_F(DelayedStrike, ALoadedTaskOfAnotherShapeEndsOrRunsSafely) {
    const JobFn job = LookupByID(JOB_DELAYED_STRIKE);
    auto* thing = new unit_test::Thing(2001);
    thing->AddRef(0, 0);
    const i32 thingRefs = thing->GetRefCount();
    for (void* arg : {static_cast<void*>(nullptr), static_cast<void*>(thing)}) {
        ASSERT_NE(AddTask(job, arg, nullptr, 2), nullptr);
        const i32 tasks = MajorScheduler->taskCount;
        Run_Ticks(2);
        EXPECT_EQ(MajorScheduler->taskCount, tasks - 1) << (arg ? "no unit" : "no argument");
    }
    EXPECT_EQ(thing->GetRefCount(), thingRefs);

    HitUnit* u = Make(FOOT, 0, 80);
    u->AddRef(0, 0);
    ASSERT_EQ(u->StartDelayedStrike(nullptr, 50), 1);
    Task* t = Strike_Task(u);
    ASSERT_NE(t, nullptr);
    t->word0 = INT32_MIN;
    Run_Ticks(2);
    EXPECT_EQ(t->word0, INT32_MAX);
    EXPECT_EQ(Strike_Task(u), t);
    EXPECT_EQ(u->hp, 80);
}

TEST_F(DelayedStrike, AHitStartsItWithTheHitsDamageAndShowsItsEffect) {
    HitUnit* u = Make(FOOT, 0, 80);
    HitUnit* by = Make(HEAVY, 1);
    Hit(u, Bullet(3222, by));
    ASSERT_TRUE(Marked(u));
    EXPECT_TRUE(Called("sfx 1005 code 28"));
    Task* t = Strike_Task(u);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->word0, STRIKE_PERIODS);
    EXPECT_EQ(t->word1, 10) << "the arrow's damage";
    EXPECT_EQ(u->hp, 80) << "nothing falls at once";

    // A second hit while marked is refused and shows nothing more; 3242 on
    // the caster itself does nothing.
    Calls.clear();
    Hit(u, Bullet(3242, by));
    EXPECT_FALSE(Called("sfx 1005 code 28"));
    HitUnit* self = Make(FOOT, 1, 80);
    Hit(self, Bullet(3242, self));
    EXPECT_FALSE(Marked(self));
    EXPECT_EQ(Job_Id_Of(Unit::DelayedStrikeJob), JOB_DELAYED_STRIKE);
}

}  // namespace
