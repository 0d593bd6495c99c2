// The flying controller: its plan, arcs before sharp turns, the spinning
// style, landing and take-off, moving aside from a hovering unit, its saved
// block and the loads it refuses; and the Bezier curve it flies.
#include <utility>
#include <vector>

#include "tests/units/flight_fixture.h"
#include "units/move/bezier_curve.h"
#include "units/unit/unit_next_cut.h"

using namespace flight_test;

namespace {

TEST(BezierCurveSteps, ACurveOfFourStepsEndsOnItsLastPointAndStaysThere) {
    BezierCurve c;
    c.Setup(4, {0, 0, 0}, {30, 0, 0}, {60, 90, 0}, {90, 90, 12});
    const float ts[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (float t : ts) {
        float x = -1, y = -1, z = -1;
        ASSERT_EQ(c.Step(&x, &y, &z), 1);
        const float u = 1.0f - t;
        // The Bernstein form of the same curve.
        EXPECT_NEAR(x, 3 * u * u * t * 30 + 3 * u * t * t * 60 + t * t * t * 90, 1e-3f) << t;
        EXPECT_NEAR(y, 3 * u * t * t * 90 + t * t * t * 90, 1e-3f) << t;
        EXPECT_NEAR(z, t * t * t * 12, 1e-3f) << t;
    }
    for (int i = 0; i < 3; ++i) {
        float x = 0, y = 0, z = 0;
        EXPECT_EQ(c.Step(&x, &y, &z), 0);
        EXPECT_EQ(x, 90.0f);
        EXPECT_EQ(y, 90.0f);
        EXPECT_EQ(z, 12.0f);
    }
    BezierCurve still;
    still.Setup(3, {5, 6, 7}, {5, 6, 7}, {5, 6, 7}, {5, 6, 7});
    float x, y, z;
    while (still.Step(&x, &y, &z)) EXPECT_TRUE(x == 5 && y == 6 && z == 7);
    BezierCurve none;
    none.Setup(0, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 5, 6});
    EXPECT_EQ(none.Step(&x, &y, &z), 0);
    EXPECT_TRUE(x == 4 && y == 5 && z == 6);
}

class MoveBirdTest : public FlightEnv {
  protected:
    // Ticks until the journey ends: the ticks taken, or -1.
    static i32 Fly(Flyer* f, i32 limit) { return Run_Until_Idle(f, limit); }
};

TEST_F(MoveBirdTest, PlansPassAPointOnTheWayToFarGoals) {
    Define_Flyer(FLYER_KIND, 60, 5, 20, 80, 30, 10);
    Flyer* f = New_Flyer(100, 400);
    ASSERT_EQ(Move(f, 100, 400), 1);  // sets the handling for BuildFlightPlan
    OpenBird* b = Bird(f);
    const i16 from[3] = {100, 400, 0};
    const struct {
        i16 to[3];
        i32 kind;
        std::vector<FlightPlanEntry> plan;
    } cases[] = {
        {{500, 400, 0}, 1, {{500, 400, 0}}},
        {{900, 400, 0}, 1, {{400, 400, 0}, {900, 400, 0}}},
        {{100, 1000, 0}, 1, {{100, 700, 0}, {100, 1000, 0}}},
        {{400, 400, 0}, 2, {{400, 400, 0}, {-999, 4, 0}, {-777, 1, 200}, {100, 400, 0}}},
        {{100, 500, 0}, 3, {{-999, 5, 157}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(b->BuildFlightPlan(from, c.to, c.kind), 1);
        ASSERT_EQ(b->GetPlanCount(), static_cast<i32>(c.plan.size())) << c.to[0] << "," << c.to[1];
        for (std::size_t i = 0; i < c.plan.size(); ++i) {
            const FlightPlanEntry& e = b->GetPlanEntry(static_cast<i32>(i));
            EXPECT_EQ(e.x, c.plan[i].x) << i;
            EXPECT_EQ(e.y, c.plan[i].y) << i;
            EXPECT_EQ(e.parameter, c.plan[i].parameter) << i;
        }
    }
    EXPECT_EQ(b->BuildFlightPlan(nullptr, from, 1), 0);
}

TEST_F(MoveBirdTest, AFlyerReachesAFarGoalThroughThePointAlongTheWay) {
    Define_Flyer(FLYER_KIND, 60, 5, 20, 80, 30, 10);
    Flyer* f = New_Flyer(100, 400);
    ASSERT_EQ(Move(f, 900, 400), 1);
    bool passed = false;
    for (i32 t = 0; t < 3000 && f->Mover()->GetTask(); ++t) {
        Tick();
        passed = passed || (f->X() == 400 && f->Y() == 400);
    }
    EXPECT_EQ(f->Mover()->GetTask(), nullptr);
    EXPECT_TRUE(passed);
    EXPECT_EQ(f->X(), 900);
    EXPECT_EQ(f->Y(), 400);
    EXPECT_EQ(f->Z(), 120);  // flyers keep 120 above the ground
    EXPECT_EQ(f->holdCount, 0);
    EXPECT_EQ(Bird(f)->GetPlanned(), 1);
}

// A turn of 100 degrees first flies an arc of 5 x round(radius x 1.3 / step
// length) steps, at least 100, banked to the turning side; the point
// follows in a leg of its own.
TEST_F(MoveBirdTest, ASharpTurnStartsWithAnArcOfTheTurnRadius) {
    const struct {
        i32 radius;
        i32 steps;
    } cases[] = {{80, 200}, {120, 300}, {40, 100}, {10, 100}};
    for (const auto& c : cases) {
        // Speed 60: a step length of 2.6; a throttle of 1 and no
        // acceleration, one curve step a tick.
        Define_Flyer(FLYER_KIND, 60, 0, 20, c.radius, 30, 10);
        Flyer* f = New_Flyer(400, 400);
        const float turn = 100.0f * FLIGHT_PI / 180.0f;
        ASSERT_EQ(
            Move(f, 400 + Round_I32(300 * std::cos(turn)), 400 + Round_I32(300 * std::sin(turn))),
            1);
        Tick();
        Tick();  // the journey's first step comes 2 ticks after the order
        OpenBird* b = Bird(f);
        ASSERT_EQ(b->GetSegmentKind(), FLIGHT_SEGMENT_ARC) << c.radius;
        EXPECT_EQ(b->GetSegmentLength(), c.steps) << c.radius;
        EXPECT_EQ(b->GetPlanIndex(), 0);
        i32 arcTicks = 1;
        while (b->GetSegmentKind() == FLIGHT_SEGMENT_ARC && arcTicks < 1000) {
            EXPECT_GT(f->GetRoll(), 0.0f);  // banked toward the turn
            Tick();
            ++arcTicks;
        }
        EXPECT_EQ(arcTicks, c.steps + 1) << c.radius;
        EXPECT_EQ(b->GetSegmentKind(), FLIGHT_SEGMENT_LEG);
        EXPECT_EQ(b->GetPlanIndex(), 1);
        f->Mover()->Stop();
        delete f;
    }
}

TEST_F(MoveBirdTest, TheSpinningStyleTurnsOnceEveryHundredTicksAndFliesLevel) {
    Define_Flyer(FLYER_KIND, 60, 5, 20, 80, 30, 0);
    Flyer* f = New_Flyer(100, 400);
    f->SetRoll(0.3f);
    ASSERT_EQ(Move(f, 900, 700), 1);
    Tick();
    Tick();
    const float start = f->GetHeading();
    float previous = start;
    for (i32 t = 1; t <= 100; ++t) {
        Tick();
        EXPECT_NEAR(Wrap_Signed(f->GetHeading() - previous), FLIGHT_TWO_PI / 100.0f, 1e-4f) << t;
        previous = f->GetHeading();
    }
    EXPECT_NEAR(Wrap_Signed(f->GetHeading() - start), 0.0f, 1e-3f);
    EXPECT_LT(f->GetRoll(), 0.01f);                            // levelled out
    EXPECT_EQ(Bird(f)->GetSegmentKind(), FLIGHT_SEGMENT_LEG);  // never an arc
    f->Mover()->Stop();
}

TEST_F(MoveBirdTest, AFlyerThatLandsSinksAtTheEndAndRisesWithTheNextPlan) {
    Define_Flyer(FLYER_KIND, 60, 0, 20, 80, 30, 110);
    Flyer* f = New_Flyer(100, 400);
    ASSERT_EQ(Move(f, 200, 400), 1);
    OpenBird* b = Bird(f);
    while (b->GetSegmentKind() != FLIGHT_SEGMENT_LANDING && f->Mover()->GetTask()) Tick();
    ASSERT_EQ(b->GetSegmentKind(), FLIGHT_SEGMENT_LANDING);
    EXPECT_EQ(b->GetSegmentLength(), 50);
    const i16 x = f->X();
    const i16 y = f->Y();
    std::vector<i32> heights;
    i32 ticks = 1;
    heights.push_back(f->Z());
    while (f->Mover()->GetTask()) {
        Tick();
        ++ticks;
        heights.push_back(f->Z());
    }
    // 50 steps down, then the step that ends the journey.
    EXPECT_EQ(ticks, 51);
    EXPECT_EQ(heights.front(), 120);
    for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_LE(heights[i], heights[i - 1]);
    EXPECT_EQ(heights.back(), 90);
    EXPECT_EQ(f->X(), x);
    EXPECT_EQ(f->Y(), y + 30);  // drawn lower on the screen as it sinks

    ASSERT_EQ(Move(f, 300, 430), 1);
    Tick();
    Tick();
    EXPECT_EQ(b->GetSegmentKind(), FLIGHT_SEGMENT_TAKE_OFF);
    for (i32 t = 1; t < 50; ++t) Tick();
    EXPECT_EQ(f->Z(), 120);
    EXPECT_EQ(f->Y(), y);
    Tick();
    EXPECT_EQ(b->GetSegmentKind(), FLIGHT_SEGMENT_LEG);
    f->Mover()->Stop();
}

TEST_F(MoveBirdTest, AFlyerEndingOverAHoveringUnitMovesThirtyPixelsAside) {
    Define_Flyer(FLYER_KIND, 60, 5, 20, 80, 30, 10);
    auto* hovering = new Flyer(FLYER_KIND, 300, 400);
    CurrentMap->InsertObject(300 / OBJECT_CELL_SIZE, 400 / OBJECT_CELL_SIZE, hovering, 0);
    Flyer* f = New_Flyer(100, 400);
    ASSERT_EQ(Move(f, 300, 400), 1);
    OpenBird* b = Bird(f);
    while (!b->GetSideStepping() && f->Mover()->GetTask()) Tick();
    ASSERT_EQ(b->GetSideStepping(), 1);
    EXPECT_LT(f->Distance_To(300, 400), 30.0f);
    EXPECT_NEAR(std::hypot(b->goalX - f->X(), b->goalY - f->Y()), 30.0f, 1.5f);
    const i16 gx = b->goalX;
    const i16 gy = b->goalY;
    EXPECT_NE(Fly(f, 3000), -1);
    EXPECT_EQ(f->X(), gx);
    EXPECT_EQ(f->Y(), gy);
    EXPECT_GE(f->Distance_To(300, 400), 30.0f);
    EXPECT_EQ(b->GetSideStepping(), 0);
    CurrentMap->RemoveObject(300 / OBJECT_CELL_SIZE, 400 / OBJECT_CELL_SIZE, hovering);
}

TEST_F(MoveBirdTest, AFlyerThatCannotMoveRefusesTheJourney) {
    Define_Flyer(FLYER_KIND, 0, 5, 20, 80, 30, 10);
    Flyer* f = New_Flyer(100, 400);
    EXPECT_EQ(Move(f, 300, 400), 0);
    EXPECT_EQ(f->Mover()->GetTask(), nullptr);
    EXPECT_EQ(f->holdCount, 0);
}

class MoveBirdSave : public FlightEnv {};

// Offsets in the saved block: the base fields (48 bytes, no target), then
// the curve (step, count, ...), the plan count, 600 bytes of plan and the
// plan index.
constexpr std::size_t OWN = 48;
constexpr std::size_t CURVE_STEP = OWN;
constexpr std::size_t CURVE_COUNT = OWN + 4;
constexpr std::size_t PLAN_COUNT = OWN + 68;
constexpr std::size_t PLAN_INDEX = OWN + 68 + 4 + 600;

TEST_F(MoveBirdSave, MidFlightTheBlockSavesLoadsAndSavesTheSame) {
    Define_Flyer(FLYER_KIND, 60, 0, 20, 80, 30, 121);
    Flyer* f = New_Flyer(100, 400);
    const float turn = 2.0f;
    ASSERT_EQ(Move(f, 100 + Round_I32(700 * std::cos(turn)), 400 + Round_I32(700 * std::sin(turn))),
              1);
    for (i32 t = 0; t < 40; ++t) Tick();
    ASSERT_EQ(Bird(f)->GetSegmentKind(), FLIGHT_SEGMENT_ARC);
    const std::string saved = Save(f->Mover());
    ASSERT_EQ(saved.size(), OWN + MOVEBIRD_SAVED_SIZE);

    auto* copy = new OpenBird;
    copy->SetOwner(f);
    ASSERT_EQ(Load(copy, saved), 1);
    EXPECT_EQ(Without_Task(Save(copy)), Without_Task(saved));
    EXPECT_EQ(copy->GetPlanCount(), 2);
    EXPECT_EQ(copy->GetCurve().GetStep(), Bird(f)->GetCurve().GetStep());
    delete copy;
    f->Mover()->Stop();
}

TEST_F(MoveBirdSave, ALoadOfADamagedPlanOrCurveFailsWithoutAFatalReport) {
    Define_Flyer(FLYER_KIND, 60, 5, 20, 80, 30, 10);
    Flyer* f = New_Flyer(100, 400);
    ASSERT_EQ(Move(f, 900, 400), 1);
    for (i32 t = 0; t < 20; ++t) Tick();
    const std::string saved = Save(f->Mover());
    i32 count = 0;
    std::memcpy(&count, &saved[CURVE_COUNT], 4);
    const struct {
        std::size_t offset;
        i32 value;
        i32 result;
    } cases[] = {
        {PLAN_COUNT, 100, 1},   {PLAN_COUNT, 101, 0},       {PLAN_COUNT, -1, 0},
        {PLAN_INDEX, 100, 1},   {PLAN_INDEX, 101, 0},       {PLAN_INDEX, -1, 0},
        {CURVE_STEP, count, 1}, {CURVE_STEP, count + 1, 0}, {CURVE_STEP, -1, 0},
        {CURVE_COUNT, -1, 0},
    };
    for (const auto& c : cases) {
        auto* m = new OpenBird;
        m->SetOwner(f);
        EXPECT_EQ(Load(m, With_I32(saved, c.offset, c.value)), c.result)
            << c.offset << " " << c.value;
        delete m;
    }
    auto* cut = new OpenBird;
    cut->SetOwner(f);
    EXPECT_EQ(Load(cut, saved.substr(0, saved.size() - 1)), 0);
    delete cut;
    f->Mover()->Stop();
}

}  // namespace

namespace {

// A resting mothership held by its flying controller skips the idle motion
// of the animation pass (which, with no idle object, is a fatal report).
TEST_F(MoveBirdTest, AHeldMothershipRestsThroughTheAnimationPass) {
    constexpr i32 MOTHERSHIP = 1104;
    Define_Flyer(MOTHERSHIP, 60, 5, 20, 80, 30, 10);
    auto* ship = new Flyer(MOTHERSHIP, 300, 300);
    ship->Use_Mover(Create_Movement(3));
    ship->Mover()->SetHoldAtEnd();
    EXPECT_EQ(world_test::Fatal_Of([&] { Unit_Set_Next_Cut(ship); }).code, 0);
    ship->Mover()->ClearHoldAtEnd();
    EXPECT_EQ(world_test::Fatal_Of([&] { Unit_Set_Next_Cut(ship); }).code, 81293133);
}

}  // namespace

namespace {

// A range of -1 only turns the flyer to face the point: 40 steps for each
// whole radian of the turn, none under one radian, 0.025 radians a step.
TEST_F(MoveBirdTest, ATurnInPlaceTakesFortyStepsAWholeRadian) {
    Define_Flyer(FLYER_KIND, 60, 0, 20, 80, 30, 10);
    const struct {
        float angle;
        i32 steps;
    } cases[] = {{0.5f, 0}, {-0.9f, 0}, {1.5f, 40}, {-2.5f, 80}, {3.0f, 120}};
    for (const auto& c : cases) {
        Flyer* f = New_Flyer(400, 400);
        ASSERT_EQ(Move(f, 400 + Round_I32(200 * std::cos(c.angle)),
                       400 + Round_I32(200 * std::sin(c.angle)), -1),
                  1);
        Tick();
        Tick();
        OpenBird* b = Bird(f);
        EXPECT_EQ(b->GetSegmentKind(), FLIGHT_SEGMENT_MANOEUVRE) << c.angle;
        EXPECT_EQ(b->GetSegmentLength(), c.steps) << c.angle;
        EXPECT_NE(Fly(f, 400), -1);
        const float turned = Wrap_Signed(f->GetHeading() - EAST);
        EXPECT_NEAR(turned, c.angle > 0 ? c.steps * 0.025f : -c.steps * 0.025f, 1e-3f) << c.angle;
        if (c.steps) EXPECT_EQ(f->Z(), 120);  // flown at flight height
        delete f;
    }
}

}  // namespace

namespace {

// The escort's return flight: to the point, a vertical loop (firing along
// the heading only while the loop is below 0.3 pi), 200 pixels ahead, and
// back. The loop ends where it began.
TEST_F(MoveBirdTest, AnEscortReturnFlightLoopsAndComesBack) {
    constexpr i32 ESCORT = 1105;
    Define_Flyer(ESCORT, 60, 5, 20, 80, 30, 10);
    auto* f = new Flyer(ESCORT, 300, 400);
    f->Use_Mover(new OpenBird);
    ASSERT_EQ(Move(f, 450, 400), 1);
    OpenBird* b = Bird(f);
    b->SetEscortMode(1);
    Tick();
    Tick();
    ASSERT_EQ(b->GetPlanCount(), 4);
    EXPECT_EQ(b->GetOneWayFlag(), 0);
    i16 before[2] = {f->X(), f->Y()};
    while (b->GetPattern() != 4 && f->Mover()->GetTask()) {
        before[0] = f->X();
        before[1] = f->Y();
        Tick();
    }
    ASSERT_EQ(b->GetPattern(), 4);
    EXPECT_EQ(b->GetSegmentLength(), 600);
    EXPECT_EQ(b->GetOneWayFlag(), 1);
    EXPECT_EQ(b->GetInManoeuvre(), 1);
    bool cleared = false;
    while (f->Mover()->GetStepsLeft() > 0) {
        Tick();
        cleared = cleared || b->GetOneWayFlag() == 0;
    }
    EXPECT_TRUE(cleared);
    EXPECT_EQ(f->X(), before[0]);
    EXPECT_EQ(f->Y(), before[1]);
    EXPECT_EQ(f->Z(), 120);
    EXPECT_NE(Fly(f, 5000), -1);
    EXPECT_LT(f->Distance_To(300, 400), 2.0f);
}

}  // namespace
