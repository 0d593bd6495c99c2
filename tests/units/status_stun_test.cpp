// The effects with more to them than a change of one field: the stun that
// takes the unit out of its player's hands and lets held work go on, giant
// and shrink that scale the unit and its shadow, and the jobs that only a
// saved game brings.
#include <gtest/gtest.h>

#include "tests/units/status_fixture.h"
#include "units/orders/order_codes.h"

namespace {

using namespace status_test;
using hit_test::HitUnit;

constexpr u32 STUN_START = 100;

class StatusStun : public StatusEnv {
  protected:
    // The handlers must be set after the base SetUp, which clears them. The counter is static and
    // keeps its value between tests, so it is zeroed here.
    void SetUp() override {
        StatusEnv::SetUp();
        Run_To(STUN_START);
        Processed = 0;
        // The build and change handlers stay in their running phase.
        for (i32 code : {ORDER_BUILD, ORDER_CHANGE})
            Set_Order_Handler(code, [](Unit*) { return ++Processed, 1; });
    }
    // Static because the handler lambda captures nothing and still has to reach it.
    static inline i32 Processed = 0;
};

TEST_F(StatusStun, AStunnedUnitTakesNoCommandsUntilTheStunEnds) {
    for (bool dispelled : {false, true}) {
        Run_To(STUN_START);
        StatusUnit* u = Unit_Of(FOOT);
        ASSERT_EQ(u->StartStun(20), 1);
        EXPECT_EQ(u->IsSelected(), 0);
        EXPECT_EQ(u->newOrder, 1);
        Run_Ticks(100);
        EXPECT_EQ(u->IsSelected(), 0);
        if (dispelled) u->Dispel();
        // Steps come at +2 and then 30 ticks apart. A stun of 20 ends at 2 + 19 * 30 = 572;
        // dispelled at +100, it ends at the next step, +122.
        const u32 end = dispelled ? STUN_START + 122 : STUN_START + 572;
        Run_To(end - 1);
        EXPECT_EQ(u->IsSelected(), 0) << dispelled;
        Run_Ticks(1);
        EXPECT_EQ(u->IsSelected(), 1) << dispelled;
        EXPECT_EQ(u->effects1 & 0x20, 0u);
        EXPECT_EQ(Processed, 0) << "no held work";
        GameTick = STUN_START;
    }
}

TEST_F(StatusStun, HeldBuildOrChangeOfKindRunsOnceWhenTheStunEnds) {
    struct Case {
        const char* what;
        u32 work;
        i32 code, phase;
        bool dispelled;
        i32 runs;
    };
    // Held work runs only when three things agree: the work bit, the order code that belongs to
    // it, and phase 2. 0x20000 goes with ORDER_BUILD and 0x800 with ORDER_CHANGE; the last four
    // rows break one of these conditions each.
    const Case cases[] = {
        {"a running build", 0x20000, ORDER_BUILD, 2, false, 1},
        {"a running change of kind", 0x800, ORDER_CHANGE, 2, false, 1},
        {"a build whose stun was dispelled", 0x20000, ORDER_BUILD, 2, true, 1},
        {"a build not yet running", 0x20000, ORDER_BUILD, 0, false, 0},
        {"building under another order", 0x20000, ORDER_CHANGE, 2, false, 0},
        {"changing kind under a build order", 0x800, ORDER_BUILD, 2, false, 0},
        {"a build order without building", 0, ORDER_BUILD, 2, false, 0},
    };
    for (const Case& c : cases) {
        Run_To(STUN_START);
        Processed = 0;
        StatusUnit* u = Unit_Of(FOOT);
        // Has to be set before the stun starts, because the start looks at the work bits to decide
        // whether to raise newOrder. Dispel does not clear 0x20000, so the build bit outlives a
        // dispelled stun.
        u->effects1 = c.work;
        u->currentOrder.code = c.code;
        u->orderPhase = c.phase;
        ASSERT_EQ(u->StartStun(3), 1) << c.what;
        // The bit alone decides this: even work that does not match its order keeps newOrder at 0.
        EXPECT_EQ(u->newOrder, c.work ? 0 : 1) << c.what << ": work keeps its order";
        if (c.dispelled) u->Dispel();
        // A stun of 3 ends at 2 + 2 * 30 = 62. When dispelled at once it ends on the first step,
        // at +2, so both branches stop one tick before the end.
        Run_To(c.dispelled ? STUN_START + 1 : STUN_START + 61);
        EXPECT_EQ(Processed, 0) << c.what;
        Run_Ticks(1);
        EXPECT_EQ(Processed, c.runs) << c.what;
        // The held work keeps the unit out of its player's hands.
        EXPECT_EQ(u->IsSelected(), c.runs ? 0 : 1) << c.what;
        // Long enough for several more steps, had the task gone on and run the handler again.
        Run_Ticks(200);
        EXPECT_EQ(Processed, c.runs) << c.what << ": once only";
        GameTick = STUN_START;
    }
}

TEST_F(StatusStun, GiantAndShrinkScaleTheUnitAndItsShadow) {
    struct Case {
        const char* what;
        u16 kind;
        i32 (Unit::*start)();
        float factor;
        u32 endsAfter;
        bool shadow;
    };
    const Case cases[] = {
        {"giant", FOOT, &Unit::StartGiant, 1.5f, 872, true},
        {"giant of flags 32", TALL, &Unit::StartGiant, 2.0f, 872, true},
        {"shrink", FOOT, &Unit::StartShrink, 0.7f, 1172, true},
        {"giant without a shadow", FOOT, &Unit::StartGiant, 1.5f, 872, false},
    };
    for (const Case& c : cases) {
        Run_To(STUN_START);
        StatusUnit* u = Unit_Of(c.kind);
        u->Set_Position(300, 200, 8);
        auto* shade = c.shadow ? new ShadowStandIn : nullptr;
        u->shadow = shade;
        // The unit's own scale is the baseline, as the effect multiplies it and does not set a
        // fixed size.
        const float sx = u->scaleX;
        const float sy = u->scaleY;
        ASSERT_EQ((u->*c.start)(), 1) << c.what;
        EXPECT_FLOAT_EQ(u->scaleX, sx * c.factor) << c.what;
        EXPECT_FLOAT_EQ(u->scaleY, sy * c.factor) << c.what;
        if (shade) {
            EXPECT_FLOAT_EQ(shade->sx, c.factor) << c.what;
            // The shadow starts at 1 by 0.5 and must keep that proportion: giant makes it 1.5 by
            // 0.75.
            EXPECT_FLOAT_EQ(shade->sy, 0.5f * c.factor) << c.what;
            EXPECT_EQ(shade->at, "300,200,8") << c.what;
            // Moves the unit while it is scaled, so the check at the end can tell the new place
            // from the one recorded at the start.
            u->Set_Position(310, 220, 8);
        }
        Run_To(STUN_START + c.endsAfter);
        // Scaling by 0.7 and back in floats need not return the exact value, hence the tolerance.
        EXPECT_NEAR(u->scaleX, sx, 1e-5f) << c.what;
        EXPECT_NEAR(u->scaleY, sy, 1e-5f) << c.what;
        if (shade) {
            EXPECT_NEAR(shade->sx, 1.0f, 1e-5f) << c.what;
            EXPECT_NEAR(shade->sy, 0.5f, 1e-5f) << c.what;
            EXPECT_EQ(shade->at, "310,220,8") << c.what << ": moved with the unit";
        }
        GameTick = STUN_START;
    }
}

// The jobs no start schedules still run the tasks a saved game brings.
TEST_F(StatusStun, TasksOnlyASaveBringsRunOnTheirSteps) {
    struct Case {
        const char* what;
        i32 job;
        u32 m1, m2;
        i32 word;  // the count, or the expiry tick
        u32 endsAfter;
        const char* panel;
    };
    // A count of 3 ends on the third step, 2 + 2 * 30 = 62. An expiry tick takes effect at the
    // first step that reaches it: +100 falls between +92 and +122 and ends at 122, while +50 ends
    // at 62.
    const Case cases[] = {
        {"timed bit 4", JOB_TIMED_BIT_4, 0x4, 0, 3, 62, "panel 6"},
        {"damage heals", JOB_DAMAGE_HEALS, 0x4000000, 0, STUN_START + 100, 122, "panel 6"},
        {"stun, expiry form", JOB_STUN_EXPIRY, 0x20, 0, STUN_START + 50, 62, "panel 19"},
    };
    for (const Case& c : cases) {
        Run_To(STUN_START);
        StatusUnit* u = Unit_Of(FOOT);
        const i32 refs = u->refCount;
        // Stands for the reference the task holds; the last step must release it, which the count
        // at the end shows.
        u->AddRef(0, 0);
        // Unit_Of returns a selected unit, so without this nothing would show that the expiry stun
        // selects it again and the other two jobs do not.
        u->Deselect();
        u->SetEffect(static_cast<i32>(c.m1), static_cast<i32>(c.m2));
        u->SetEffectLock(c.m1, c.m2);
        Task* t = AddTask(LookupByID(c.job), static_cast<K2Object*>(u), nullptr, 2);
        t->word0 = c.word;
        Run_To(STUN_START + c.endsAfter - 1);
        EXPECT_TRUE(u->TestEffect(static_cast<i32>(c.m1), static_cast<i32>(c.m2))) << c.what;
        Calls.clear();
        Run_Ticks(1);
        EXPECT_FALSE(u->TestEffect(static_cast<i32>(c.m1), static_cast<i32>(c.m2))) << c.what;
        EXPECT_FALSE(u->TestEffectLock(c.m1, c.m2)) << c.what;
        EXPECT_TRUE(Called(c.panel)) << c.what;
        EXPECT_EQ(u->IsSelected(), c.job == JOB_STUN_EXPIRY ? 1 : 0) << c.what;
        EXPECT_EQ(u->refCount, refs) << c.what;
        GameTick = STUN_START;
    }

    // The possessing watch outlives its count while its bit stays.
    StatusUnit* u = Unit_Of(FOOT);
    u->AddRef(0, 0);
    u->Deselect();
    u->effects2 = 0x80;
    u->SetEffectLock(0, 0x80);
    Task* t = AddTask(LookupByID(JOB_POSSESSING_WATCH), static_cast<K2Object*>(u), nullptr, 2);
    t->word0 = 2;
    // With a count of 2 a plain timed effect would end at +32; ten times the step interval shows
    // that the bit decides here.
    Run_Ticks(300);
    EXPECT_EQ(Task_Of(u, JOB_POSSESSING_WATCH), t);
    EXPECT_EQ(u->IsSelected(), 0);
    u->effects2 = 0;
    // Steps are 30 ticks apart, so this span is sure to contain one that sees the cleared bit.
    Run_Ticks(30);
    EXPECT_EQ(Task_Of(u, JOB_POSSESSING_WATCH), nullptr);
    EXPECT_EQ(u->IsSelected(), 1);
    EXPECT_EQ(u->effectTasks2, 0u);

    // A task whose argument is no unit ends untouched.
    auto* thing = new unit_test::Thing(2001);
    Task* odd = AddTask(LookupByID(JOB_WEAKNESS), static_cast<K2Object*>(thing), nullptr, 2);
    ASSERT_NE(odd, nullptr);
    // Counted after the task was added, so a drop of one means that this task ended on its first
    // step.
    const i32 tasks = MajorScheduler->taskCount;
    Run_Ticks(2);
    EXPECT_EQ(MajorScheduler->taskCount, tasks - 1);
}

// The fixture's Task_Of finds tasks through Job_Id_Of, so the way from id to job and back has to
// agree.
TEST_F(StatusStun, EveryEffectJobIsKnownByItsId) {
    for (i32 job : {1702, 1706, 1708, 1709, 1710, 1713, 1714, 1716, 1717, 1719, 1721, 1722, 1723,
                    1727, 1728, 1729, 1731, 9017, 9023}) {
        ASSERT_NE(Find_Job_Entry(job), nullptr) << job;
        EXPECT_EQ(Job_Id_Of(LookupByID(job)), job);
    }
}

}  // namespace
