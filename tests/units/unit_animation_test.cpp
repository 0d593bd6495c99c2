// A unit's animation: the hold that stands it still, the frame step through
// a shape, the walk over the minors of the playing action forwards and
// backwards with the motion queue popped at the wrap, and the ticks left to
// the action's end and to the next key frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/units/place_fixture.h"

using namespace place_test;

namespace {

// Shapes of three frames, asked for the next key frame after a frame: those
// of action 3 have theirs at 1 and 2, those of action 4 none at all, those
// of action 2 (broken) answer the frame asked about, the rest -1.
class FramedShape final : public Shape {
  public:
    explicit FramedShape(std::string n) : name(std::move(n)) { frameCount = 3; }
    i32 NextNodeFrame(i32 f) override {
        if (name[1] == '4') return -2;
        if (name[1] == '2') return f;
        if (name[1] != '3') return -1;
        return f < 1 ? 1 : f < 2 ? 2 : -1;
    }
    std::string name;
};

Shape* Load_Framed(const char* name, i32) {
    return new FramedShape(name);
}

const std::string& Name(Unit* u) {
    return static_cast<FramedShape*>(u->GetShape())->name;
}

class UnitAnimation : public PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        LoadShape_Hook = Load_Framed;
    }
    // Steps n times and lists the shape and frame after each with the result.
    static std::string Steps(PlaceUnit* u, i32 n) {
        std::string s;
        for (i32 i = 0; i < n; ++i) {
            s += Name(u) + ":" + std::to_string(u->GetFrame()) + "=";
            s += std::to_string(u->StepAnimation()) + " ";
        }
        return s + Name(u) + ":" + std::to_string(u->GetFrame());
    }
};

TEST_F(UnitAnimation, ForwardsWalksTheMinorsThenPopsTheQueueAtTheWrap) {
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->SetMotionCut(5, 1), 1);
    ASSERT_EQ(u->PushMotion(7, 2, 1), 1);
    EXPECT_EQ(Steps(u, 7), "a5m1:0=1 a5m1:1=1 a5m1:2=1 a5m2:0=1 a5m2:1=1 a5m2:2=0 a7m1:0=1 a7m1:1");
    EXPECT_EQ(u->GetSubKind(), 7);
    EXPECT_EQ(u->motionState.queueCount, 1);
    EXPECT_EQ(u->motionState.currentMinor, 1);
    // A lone motion loops: its wrap still reports the action's end.
    EXPECT_EQ(Steps(u, 5), "a7m1:1=1 a7m1:2=1 a7m2:0=1 a7m2:1=1 a7m2:2=0 a7m1:0");
    Discard(u);
}

TEST_F(UnitAnimation, BackwardsStartsEachMinorFromItsEnd) {
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->SetMotionEx(6, 2, -1, 0), 1);
    EXPECT_EQ(Steps(u, 7), "a6m2:3=1 a6m2:2=1 a6m2:1=1 a6m2:0=1 a6m1:3=1 a6m1:2=1 a6m1:1=1 a6m1:0");
    // Before minor 1 comes the last minor, and the action has played.
    EXPECT_EQ(Steps(u, 2), "a6m1:0=0 a6m2:3=1 a6m2:2");
    EXPECT_EQ(u->motionState.currentMinor, 2);
    // The playing entry names the cut shown, as a load reads it.
    EXPECT_EQ(u->motionState.queue[0].minor, 2);
    Discard(u);
}

TEST_F(UnitAnimation, AHoldStandsTheAnimationStillForHalfItsCount) {
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->SetMotionCut(5, 1), 1);
    u->SetAnimationHold(10);
    EXPECT_EQ(Steps(u, 6), "a5m1:0=1 a5m1:0=1 a5m1:0=1 a5m1:0=1 a5m1:0=1 a5m1:0=1 a5m1:1");
    u->SetAnimationHold(3);
    EXPECT_EQ(Steps(u, 3), "a5m1:1=1 a5m1:1=1 a5m1:1=1 a5m1:2");
    u->SetAnimationHold(-7);  // a negative hold is cleared by one still step
    EXPECT_EQ(Steps(u, 2), "a5m1:2=1 a5m1:2=1 a5m2:0");
    // Without a motion table nothing plays.
    u->SetMotion(static_cast<Motion*>(nullptr));
    EXPECT_EQ(u->StepAnimation(), 0);
    EXPECT_EQ(u->CanStepAnimation(), 0);
    EXPECT_EQ(u->GetAnimationTicksLeft(), 0);
    Discard(u);
}

TEST_F(UnitAnimation, TicksLeftAndWhetherTheActionGoesOn) {
    PlaceUnit* u = Make(1001);
    struct Case {
        i32 action, minor, step, frame;
        i32 canStep, ticksLeft;
    };
    const Case cases[] = {
        {5, 1, 1, 0, 1, 2},   // inside the shape
        {5, 1, 1, 2, 1, 0},   // at its end, minor 2 follows
        {5, 2, 1, 2, 0, 0},   // the last minor's end
        {5, 2, -1, 1, 1, 1},  // backwards, frame 1
        {5, 2, -1, 0, 1, 0},  // minor 1 follows
        {5, 1, -1, 0, 0, 0},  // the first minor's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + "/" + std::to_string(c.minor) + "/" +
                     std::to_string(c.step) + "/" + std::to_string(c.frame));
        ASSERT_EQ(u->SetMotionEx(c.action, c.minor, c.step, 0), 1);
        ASSERT_EQ(u->SetFrame(c.frame), 1);
        EXPECT_EQ(u->CanStepAnimation(), c.canStep);
        EXPECT_EQ(u->GetAnimationTicksLeft(), c.ticksLeft);
    }
    // A frame past the end forwards, a negative one or a standing step
    // backwards are broken states.
    ASSERT_EQ(u->SetMotionEx(5, 1, 1, 0), 1);
    u->frame = 5;
    EXPECT_EQ(Fatal_Of([&] { u->GetAnimationTicksLeft(); }), 2053598);
    u->frameStep = -1;
    u->frame = -1;
    EXPECT_EQ(Fatal_Of([&] { u->GetAnimationTicksLeft(); }), 2053599);
    u->frameStep = 0;
    u->frame = 1;
    EXPECT_EQ(Fatal_Of([&] { u->GetAnimationTicksLeft(); }), 2053600);
    Discard(u);
}

TEST_F(UnitAnimation, TicksToTheNextKeyFrame) {
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->SetMotionCut(3, 1), 1);
    EXPECT_EQ(u->GetTicksToKeyFrame(), 1);
    u->StepAnimation();
    EXPECT_EQ(u->GetTicksToKeyFrame(), 1);  // on a key frame: the next one
    u->StepAnimation();
    EXPECT_EQ(u->GetTicksToKeyFrame(), 0);  // the last is passed
    // A key frame no tick away is a broken shape.
    ASSERT_EQ(u->SetMotionCut(2, 1), 1);
    EXPECT_EQ(Fatal_Of([&] { u->GetTicksToKeyFrame(); }), 2053603);
    ASSERT_EQ(u->SetMotionCut(4, 1), 1);
    EXPECT_EQ(u->GetTicksToKeyFrame(), -2);  // none will come
    ASSERT_EQ(u->SetMotionCut(5, 1), 1);
    EXPECT_EQ(u->GetTicksToKeyFrame(), 0);  // the shape has none
    ASSERT_EQ(u->SetMotionEx(3, 1, -1, 0), 1);
    EXPECT_EQ(Fatal_Of([&] { u->GetTicksToKeyFrame(); }), 2053602);
    u->SetMotion(static_cast<Motion*>(nullptr));
    EXPECT_EQ(Fatal_Of([&] { u->GetTicksToKeyFrame(); }), 2053601);
    Discard(u);
}

}  // namespace
