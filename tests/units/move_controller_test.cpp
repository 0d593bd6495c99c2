// The movement controller: the straight-line journey and its task, the
// ways a journey ends (arrival, a stop request, a new order, the owner's
// death, Stop), what each gives back, the approach wait, the controller
// of each movement kind and the rounding of exact positions.
#include <cmath>
#include <limits>

#include "tests/units/move_fixture.h"

using namespace move_test;

namespace {

// Every test here starts on the same 32 by 32 open field. The tests drive time by hand through
// Tick and read the walker's counters (holds, references, placements, handler ticks) to see what a
// journey took and gave back.
class MoveController : public MoveEnv {
  protected:
    // The base set-up has to run as well, since this override replaces it; the field is drawn on
    // top of it.
    void SetUp() override {
        MoveEnv::SetUp();
        Draw(Open_Field(32, 32));
    }
};

// A journey of no length still has one step to run, so it ends through the same path as a longer
// one: one placement, then the end and the order handler.
TEST_F(MoveController, AMoveOntoTheOwnPositionStillTakesOneStep) {
    auto* w = new Walker(STRAIGHT_KIND, 100, 100);
    ASSERT_EQ(Move(w, 100, 100), 1);
    EXPECT_EQ(w->Mover()->GetStepsLeft(), 1);
    // Starting takes one hold and one reference to the walker on top of the one it is created
    // with; both must be back at 0 and 1 once the journey is over.
    EXPECT_EQ(w->holdCount, 1);
    EXPECT_EQ(w->GetRefCount(), 2);
    Tick();
    EXPECT_EQ(w->placements, 1);
    // The last step does not end the journey. The state stays moving until the next run finds no
    // step left, which is why the handler runs in tick 2 and not in tick 1.
    EXPECT_EQ(w->Mover()->GetState(), MOVE_STATE_MOVING);
    Tick();
    EXPECT_EQ(w->Mover()->GetState(), MOVE_STATE_IDLE);
    EXPECT_EQ(w->Mover()->GetTask(), nullptr);
    EXPECT_EQ(w->processTicks, std::vector<u32>{2});
    EXPECT_EQ(w->holdCount, 0);
    EXPECT_EQ(w->GetRefCount(), 1);
}

TEST_F(MoveController, AStraightMoveWalksEvenStepsToTheGoal) {
    auto* w = new Walker(STRAIGHT_KIND, 100, 100);
    // The offsets 30 and 40 give a distance of 50, so 50 / 2 = 25 steps.
    ASSERT_EQ(Move(w, 130, 140), 1);  // 50 pixels at 2 a step
    EXPECT_EQ(w->Mover()->GetStepsLeft(), 25);
    EXPECT_EQ(w->actions, std::vector<i32>{2});
    for (i32 i = 0; i < 25; ++i) Tick();
    EXPECT_EQ(w->X(), 130);
    EXPECT_EQ(w->Y(), 140);
    // After 25 ticks the walker stands on the goal, but the handler has not run yet; tick 26 ends
    // the journey and calls it.
    EXPECT_TRUE(w->processTicks.empty());
    Tick();
    EXPECT_EQ(w->processTicks, std::vector<u32>{26});
}

// A stop request and a new order end the journey at the next task run,
// and the order handler runs in that same tick.
TEST_F(MoveController, AStopRequestOrANewOrderEndsAtTheNextRun) {
    for (const bool request : {true, false}) {
        auto* w = new Walker(STRAIGHT_KIND, 100, 100);
        ASSERT_EQ(Move(w, 300, 100), 1);
        Tick();
        if (request) {
            w->Mover()->SetState(MOVE_STATE_STOP);
        } else {
            w->newOrder = 1;
        }
        // Neither the stop state nor the new order removes the task by itself; that happens when
        // the task next runs.
        EXPECT_NE(w->Mover()->GetTask(), nullptr);
        const u32 end = GameTick + 1;
        Tick();
        EXPECT_EQ(w->Mover()->GetState(), MOVE_STATE_IDLE) << request;
        EXPECT_EQ(w->Mover()->GetTask(), nullptr) << request;
        EXPECT_EQ(w->processTicks, std::vector<u32>{end}) << request;
        EXPECT_EQ(w->holdCount, 0) << request;
        EXPECT_EQ(w->GetRefCount(), 1) << request;
        delete w;
    }
}

// Every id not in the list is aimed at 30 pixels above its position.
TEST_F(MoveController, AStraightMoveTowardAnObjectAimsAboveUnlistedKinds) {
    // Both outcomes are covered with the target at y 200: the listed ids 1101 and 1135 are aimed
    // at directly, the others at 200 - 30 = 170.
    const struct {
        i32 kind;
        i32 aimY;
    } cases[] = {{1101, 200}, {1135, 200}, {1107, 170}, {1001, 170}};
    for (const auto& c : cases) {
        Define_Walker(c.kind, 255, 0, 0);
        auto* target = new Walker(static_cast<u16>(c.kind), 300, 200);
        auto* w = new Walker(STRAIGHT_KIND, 100, 200);
        ASSERT_EQ(w->Mover()->MoveToObject(target, 0, 0), 1);
        // The journey holds a reference to its target for as long as it runs, so the count goes
        // from 1 to 2 and must drop back at arrival.
        EXPECT_EQ(target->GetRefCount(), 2);
        while (w->Mover()->GetTask()) Tick();
        EXPECT_EQ(w->X(), 300) << c.kind;
        EXPECT_EQ(w->Y(), c.aimY) << c.kind;
        EXPECT_EQ(target->GetRefCount(), 1) << c.kind;
        EXPECT_EQ(w->Mover()->GetTargetObject(), nullptr);
        delete w;
        delete target;
    }
}

TEST_F(MoveController, StopGivesBackEverythingAndIsHarmlessWithoutAJourney) {
    auto* target = new Walker(STRAIGHT_KIND, 300, 200);
    auto* w = new Walker(STRAIGHT_KIND, 100, 200);
    // With no journey started there is nothing to give back, so the hold count must stay at 0 and
    // not go negative.
    w->Mover()->Stop();
    EXPECT_EQ(w->holdCount, 0);
    ASSERT_EQ(w->Mover()->MoveToObject(target, 0, 0), 1);
    Tick();
    // Counted while the journey's task is in the ring, so Stop has to lower it by exactly one, at
    // once and without waiting for a tick.
    const i32 tasks = MajorScheduler->taskCount;
    w->Mover()->Stop();
    EXPECT_EQ(MajorScheduler->taskCount, tasks - 1);
    EXPECT_EQ(w->Mover()->GetState(), MOVE_STATE_IDLE);
    EXPECT_EQ(w->Mover()->GetTargetObject(), nullptr);
    EXPECT_EQ(target->GetRefCount(), 1);
    EXPECT_EQ(w->GetRefCount(), 1);
    EXPECT_EQ(w->holdCount, 0);
    // Unlike an arrival or a stop request, a direct Stop does not call the order handler.
    EXPECT_TRUE(w->processTicks.empty());
}

TEST_F(MoveController, AnOwnerDyingEndsTheJourneyWithoutItsHandler) {
    auto* target = new Walker(STRAIGHT_KIND, 300, 200);
    auto* w = new Walker(STRAIGHT_KIND, 100, 200);
    ASSERT_EQ(w->Mover()->MoveToObject(target, 0, 0), 1);
    Tick();
    // The change of life state is noticed by the task at its next run, which releases the owner
    // and the target but leaves the handler uncalled.
    w->SetLifeState(1);
    Tick();
    EXPECT_EQ(w->Mover()->GetTask(), nullptr);
    EXPECT_EQ(target->GetRefCount(), 1);
    EXPECT_EQ(w->GetRefCount(), 1);
    EXPECT_TRUE(w->processTicks.empty());
}

// A journey started while one runs keeps the one task, hold and references,
// so its end gives back exactly what was taken.
TEST_F(MoveController, AReplacedJourneyHoldsOnlyOnce) {
    auto* a = new Walker(STRAIGHT_KIND, 300, 200);
    auto* b = new Walker(STRAIGHT_KIND, 300, 260);
    auto* w = new Walker(STRAIGHT_KIND, 100, 200);
    const i32 tasks = MajorScheduler->taskCount;
    ASSERT_EQ(w->Mover()->MoveToObject(a, 0, 0), 1);
    ASSERT_EQ(w->Mover()->MoveToObject(b, 0, 0), 1);
    // The last order goes to a plain point 20 pixels away, so the journey that finally runs out
    // has no target, and neither a nor b may keep a reference.
    ASSERT_EQ(Move(w, 120, 200), 1);
    EXPECT_EQ(MajorScheduler->taskCount, tasks + 1);
    EXPECT_EQ(w->holdCount, 1);
    EXPECT_EQ(w->GetRefCount(), 2);
    EXPECT_EQ(a->GetRefCount(), 1);
    while (w->Mover()->GetTask()) Tick();
    EXPECT_EQ(w->holdCount, 0);
    EXPECT_EQ(w->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 1);
}

TEST_F(MoveController, AnOwnerThatCannotMoveRefusesTheJourney) {
    for (i32 kind : {STRAIGHT_KIND, SLOW_KIND}) {
        // The walker is of SLOW_KIND in both passes; the loop value only selects 1 or 2 as the
        // second argument of its definition.
        Define_Walker(SLOW_KIND, kind == STRAIGHT_KIND ? 1 : 2, 0, 0);
        auto* w = new Walker(SLOW_KIND, 100, 100);
        const i32 tasks = MajorScheduler->taskCount;
        EXPECT_EQ(Move(w, 200, 100), 0) << kind;
        // A refused order must leave no trace: no task added, no hold taken and the state still
        // idle.
        EXPECT_EQ(MajorScheduler->taskCount, tasks);
        EXPECT_EQ(w->Mover()->GetState(), MOVE_STATE_IDLE);
        EXPECT_EQ(w->holdCount, 0);
        EXPECT_EQ(w->IsMoving(), 0);
        delete w;
    }
}

TEST_F(MoveController, AnApproachWaitsUntilTheCarrierBringsTheOwnerInRange) {
    auto* carrier = new Walker(STRAIGHT_KIND, 100, 100);
    auto* w = new Walker(STRAIGHT_KIND, 100, 100);
    w->SetCarrierIndex(carrier->InstanceIndex());
    w->SetRiding(1);
    const i16 point[3] = {200, 100, 0};
    ASSERT_EQ(w->Mover()->Approach(point, 20), 1);
    EXPECT_EQ(w->holdCount, 1);
    ASSERT_EQ(Move(carrier, 200, 100), 1);
    Tick();
    EXPECT_NE(w->Mover()->GetTask(), nullptr);
    // Zero doubles as "not ended yet", which works because at least one tick has passed before the
    // loop.
    u32 ended = 0;
    for (i32 i = 0; i < 100 && !ended; ++i) {
        Tick();
        if (!w->Mover()->GetTask()) ended = GameTick;
    }
    // The carrier walks 2 pixels a tick from 100; within 20 of 200 at 180.
    EXPECT_EQ(ended, 40u);
    EXPECT_EQ(w->processTicks, std::vector<u32>{40});
    EXPECT_EQ(w->holdCount, 0);
    // The approach only waits: the owner is never placed by a step of its own.
    EXPECT_EQ(w->placements, 0);
}

TEST_F(MoveController, EachMovementKindGetsItsController) {
    const struct {
        i32 kind;
        bool exists;
        bool ground;
    } cases[] = {{0, true, false}, {1, true, false}, {2, true, true},    {3, true, false},
                 {4, true, false}, {8, true, false}, {255, false, false}};
    for (const auto& c : cases) {
        Movement* m = Create_Movement(c.kind);
        EXPECT_EQ(m != nullptr, c.exists) << c.kind;
        if (!m) continue;
        // The setting is written to each controller and read back; of the kinds listed, only 2
        // keeps it.
        m->SetTargetNoBlock(1);
        EXPECT_EQ(m->GetTargetNoBlock() == 1, c.ground) << c.kind;
        EXPECT_EQ(m->GetPeriod(), 1);
        EXPECT_EQ(m->GetState(), MOVE_STATE_IDLE);
        delete m;
    }
    // An unknown kind such as 9 is a fatal report, while 255 quietly yields no controller.
    const world_test::Fatal f = world_test::Fatal_Of([] { Create_Movement(9); });
    EXPECT_EQ(f.code, 15151515);
    EXPECT_EQ(f.text, "Unknown movement : 9\n");
}

TEST_F(MoveController, ExactPositionsAndStepCountsRoundAndSaturate) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Halves round away from zero, values beyond the 16-bit range stop at its limits, and NaN
    // becomes 0.
    const struct {
        float v;
        i16 rounded;
    } positions[] = {{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {1e9f, 32767}, {-1e9f, -32768}, {nan, 0}};
    for (const auto& c : positions) EXPECT_EQ(Round_Position(c.v), c.rounded) << c.v;
    // Part steps round up: 10 / 4 = 2.5 gives 3, and 1 / 2 gives 1. A step length that is zero,
    // negative or infinite gives 0, as does a NaN distance, and 1e9 / 1e-3 stops at 32767.
    const struct {
        float distance;
        float perStep;
        i16 steps;
    } counts[] = {{10.0f, 4.0f, 3}, {0.0f, 2.0f, 0}, {10.0f, 0.0f, 0},  {1e9f, 1e-3f, 32767},
                  {10.0f, inf, 0},  {nan, 2.0f, 0},  {10.0f, -2.0f, 0}, {1.0f, 2.0f, 1}};
    for (const auto& c : counts)
        EXPECT_EQ(Step_Count(c.distance, c.perStep), c.steps) << c.distance << " " << c.perStep;
}

}  // namespace
