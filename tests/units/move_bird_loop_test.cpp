// The flyers' aerobatics: the two loops that styles 3 and 4 may fly
// instead of a wide turn, and the barrel roll of the ones digit 3, each
// started by the game's random generator under a chosen seed.
#include <functional>
#include <map>

#include "core/shell/game_random.h"
#include "tests/units/flight_fixture.h"

using namespace flight_test;

namespace {

// The first seed whose next draws pass the test.
u32 Seed_Where(const std::function<bool()>& draws) {
    for (u32 s = 1;; ++s) {
        Game_Srand(s);
        if (draws()) return s;
    }
}

struct LoopSample {
    float pitch, roll, direction, scale, throttle;
    i16 x, y, z;
};

class BirdLoopTest : public FlightEnv {
  protected:
    // A flyer of the style digit at (x, y), its flight direction d, with a
    // plan to the point; the seed is set for the first draw of the leg.
    Flyer* Start(i32 styleDigit, i32 px, i32 py, float d, i16 gx, i16 gy, u32 seed) {
        Define_Flyer(FLYER_KIND, 60, 5, 20, 80, 30, styleDigit * 10);
        Flyer* f = New_Flyer(px, py);
        f->SetHeading(d - FLIGHT_PI / 2.0f);
        EXPECT_EQ(Move(f, gx, gy), 1);
        Bird(f)->Plan_Point(gx, gy);
        Game_Srand(seed);
        Tick();
        Tick();
        return f;
    }
    // Each tick of the manoeuvre under way, by its progress.
    static std::map<i32, LoopSample> Fly_Manoeuvre(Flyer* f) {
        std::map<i32, LoopSample> samples;
        OpenBird* b = Bird(f);
        while (b->GetInManoeuvre() && f->Mover()->GetStepsLeft() > 0) {
            Tick();
            const i32 n = b->GetSegmentLength() - f->Mover()->GetStepsLeft();
            samples[n] = {f->GetPitch(),
                          f->GetRoll(),
                          f->GetHeading() + FLIGHT_PI / 2.0f,
                          f->GetScaleX(),
                          b->GetThrottle(),
                          f->X(),
                          f->Y(),
                          f->Z()};
        }
        return samples;
    }
};

constexpr float LOOP_ANGLE = FLIGHT_PI / 4.0f;  // flying south-east
// The loop's entry direction, kept in hundredths of a radian.
constexpr float LOOP_ENTRY = 0.78f;
// The loops speed up by 0.2 while below 7.
constexpr float FASTEST_LOOP_THROTTLE = 7.2f + 1e-3f;
constexpr i32 LOOP_X = 800;
constexpr i32 LOOP_Y = 800;

bool Same_Angle(float a, float b) {
    return std::fabs(Wrap_Signed(a - b)) < 2e-3f;
}

// The perspective of every loop: the flyer's own scale times 350 / (350
// + the loop's height).
void Expect_Perspective(const LoopSample& s, float own, i32 n) {
    const float up = static_cast<float>(s.z - 120);
    EXPECT_NEAR(s.scale, own * 350.0f / (350.0f - up), 1e-3f) << n;
}

// Away from the point a long way behind, style 3 loops over the top (one
// time in five): up to the vertical, rolled over, down on its back, and out
// flying the other way, back where it began.
TEST_F(BirdLoopTest, StyleThreeLoopsOverTheTopAndComesOutTheOtherWay) {
    const u32 seed = Seed_Where([] { return GameRandom() % 5 == 0; });
    Flyer* f = Start(3, LOOP_X, LOOP_Y, LOOP_ANGLE, 0, 0, seed);
    OpenBird* b = Bird(f);
    ASSERT_EQ(b->GetPattern(), 8);
    EXPECT_EQ(b->GetSegmentKind(), FLIGHT_SEGMENT_MANOEUVRE);
    EXPECT_EQ(b->GetSegmentLength(), 1000);
    const float own = f->GetScaleX();
    const std::map<i32, LoopSample> samples = Fly_Manoeuvre(f);
    ASSERT_EQ(samples.rbegin()->first, 1000);
    bool climbed = false, inverted = false, out = false;
    for (const auto& [n, s] : samples) {
        Expect_Perspective(s, own, n);
        EXPECT_LE(s.throttle, FASTEST_LOOP_THROTTLE) << n;
        if (n < 400) {
            const float g = n * 0.0025f;
            EXPECT_NEAR(s.pitch, g * FLIGHT_PI / 2.0f, 1e-3f) << n;
            if (g > 0.7f) EXPECT_NEAR(s.roll, 1.5f * FLIGHT_PI, 1e-3f) << n;
            EXPECT_TRUE(Same_Angle(s.direction, LOOP_ANGLE)) << n;
            climbed = true;
        } else if (n < 600) {
            const float g = (n - 400) * 0.005f;
            EXPECT_NEAR(s.pitch, FLIGHT_PI / 2.0f - g * FLIGHT_PI, 1e-3f) << n;
            EXPECT_NEAR(s.roll, 3.0f * FLIGHT_PI, 1e-3f) << n;
            EXPECT_GE(s.z, 120 + 150) << n;
            EXPECT_LE(s.z, 120 + 210) << n;
            inverted = true;
        } else {
            const float g = (n - 600) * 0.0025f;
            EXPECT_NEAR(s.pitch, -(1.0f - g) * FLIGHT_PI / 2.0f, 1e-3f) << n;
            EXPECT_NEAR(s.roll, 0.0f, 1e-3f) << n;
            EXPECT_TRUE(Same_Angle(s.direction, LOOP_ENTRY - FLIGHT_PI)) << n;
            out = true;
        }
    }
    EXPECT_TRUE(climbed && inverted && out);
    const LoopSample& end = samples.rbegin()->second;
    EXPECT_EQ(end.x, LOOP_X);
    EXPECT_EQ(end.y, LOOP_Y);
    EXPECT_EQ(end.z, 120);
    EXPECT_NEAR(end.scale, own, 1e-3f);
    // Facing the point now, it flies there on a plain leg.
    Tick();
    EXPECT_EQ(b->GetSegmentKind(), FLIGHT_SEGMENT_LEG);
    EXPECT_EQ(b->GetPlanIndex(), 1);
    f->Mover()->Stop();
}

// Style 4 climbs, rolls onto its side and turns a quarter, then comes out
// flying the other way, back where it began.
TEST_F(BirdLoopTest, StyleFourClimbsRollsOnItsSideAndComesOutTheOtherWay) {
    const u32 seed = Seed_Where([] { return GameRandom() % 5 == 0; });
    Flyer* f = Start(4, LOOP_X, LOOP_Y, LOOP_ANGLE, 0, 0, seed);
    OpenBird* b = Bird(f);
    ASSERT_EQ(b->GetPattern(), 9);
    EXPECT_EQ(b->GetSegmentLength(), 1000);
    const float own = f->GetScaleX();
    const std::map<i32, LoopSample> samples = Fly_Manoeuvre(f);
    ASSERT_EQ(samples.rbegin()->first, 1000);
    bool climbed = false, sideways = false, out = false;
    for (const auto& [n, s] : samples) {
        Expect_Perspective(s, own, n);
        EXPECT_LE(s.throttle, FASTEST_LOOP_THROTTLE) << n;
        if (n <= 499) {
            EXPECT_NEAR(s.pitch, n * 0.002f * FLIGHT_PI / 2.0f, 1e-3f) << n;
            EXPECT_TRUE(Same_Angle(s.direction, LOOP_ANGLE)) << n;
            climbed = true;
        } else if (n < 650) {
            const float k = (n - 500) / 150.0f;
            EXPECT_NEAR(s.pitch, k * FLIGHT_PI + FLIGHT_PI / 2.0f, 1e-3f) << n;
            EXPECT_NEAR(s.roll, -FLIGHT_PI / 2.0f, 1e-3f) << n;
            EXPECT_TRUE(Same_Angle(s.direction, LOOP_ENTRY - FLIGHT_PI / 2.0f)) << n;
            sideways = true;
        } else {
            const float k = (n - 650) / 350.0f;
            EXPECT_NEAR(s.pitch, -(1.0f - k) * FLIGHT_PI / 2.0f, 1e-3f) << n;
            EXPECT_NEAR(s.roll, 0.0f, 1e-3f) << n;
            EXPECT_TRUE(Same_Angle(s.direction, LOOP_ENTRY - FLIGHT_PI)) << n;
            out = true;
        }
    }
    EXPECT_TRUE(climbed && sideways && out);
    const LoopSample& end = samples.rbegin()->second;
    EXPECT_EQ(end.x, LOOP_X);
    EXPECT_EQ(end.y, LOOP_Y);
    EXPECT_EQ(end.z, 120);
    f->Mover()->Stop();
}

// Four times in five, and for the other styles always, the wide turn is an
// arc; a near point or a small turn never loops.
TEST_F(BirdLoopTest, OtherwiseAWideTurnIsAnArc) {
    const u32 noLoop = Seed_Where([] { return GameRandom() % 5 != 0; });
    const u32 loop = Seed_Where([] { return GameRandom() % 5 == 0; });
    struct ArcCase {
        i32 style;
        u32 seed;
        i16 gx, gy;
        i32 kind;
    };
    const ArcCase cases[] = {
        {3, noLoop, 0, 0, FLIGHT_SEGMENT_ARC},     {4, noLoop, 0, 0, FLIGHT_SEGMENT_ARC},
        {2, loop, 0, 0, FLIGHT_SEGMENT_ARC},       {1, loop, 0, 0, FLIGHT_SEGMENT_ARC},
        {3, loop, 400, 400, FLIGHT_SEGMENT_ARC},    // within 1000
        {3, loop, 1000, 1000, FLIGHT_SEGMENT_LEG},  // ahead
    };
    for (const ArcCase& c : cases) {
        Flyer* f = Start(c.style, LOOP_X, LOOP_Y, LOOP_ANGLE, c.gx, c.gy, c.seed);
        EXPECT_EQ(Bird(f)->GetSegmentKind(), c.kind) << c.style << " " << c.gx;
        EXPECT_NE(Bird(f)->GetPattern(), 8);
        EXPECT_NE(Bird(f)->GetPattern(), 9);
        f->Mover()->Stop();
        delete f;
    }
}

struct RollCase {
    bool rolls;
    bool even;
    float sign;
};

// A flyer of the ones digit 3 may roll at step 400 of a long leg: its bank
// jumps a full turn away (one way or the other by the second draw) and the
// smoothing turns it back through the roll to level flight.
TEST_F(BirdLoopTest, AStraightLegOfDigitThreeMayBarrelRoll) {
    const RollCase cases[] = {{true, true, -1.0f}, {true, false, 1.0f}, {false, true, 0.0f}};
    for (const RollCase& c : cases) {
        const u32 seed = Seed_Where([&] {
            const bool roll = GameRandom() % 9 == 0;
            const bool even = GameRandom() % 2 == 0;
            return roll == c.rolls && even == c.even;
        });
        // No acceleration: one curve step a tick, so step 400 is flown.
        Define_Flyer(FLYER_KIND, 60, 0, 20, 80, 30, 13);
        Flyer* f = New_Flyer(100, 500);
        ASSERT_EQ(Move(f, 500, 500), 1);
        OpenBird* b = Bird(f);
        Tick();
        Tick();
        ASSERT_EQ(b->GetPattern(), 7);
        ASSERT_GT(b->GetSegmentLength(), 600);
        while (b->GetSegmentLength() - f->Mover()->GetStepsLeft() < 399) Tick();
        EXPECT_NEAR(f->GetRoll(), 0.0f, 1e-3f);
        Game_Srand(seed);
        Tick();
        ASSERT_EQ(b->GetSegmentLength() - f->Mover()->GetStepsLeft(), 400);
        EXPECT_NEAR(f->GetRoll(), c.sign * FLIGHT_TWO_PI * 0.95f, 1e-3f);
        float previous = f->GetRoll();
        for (i32 t = 0; t < 150; ++t) {
            Tick();
            EXPECT_LE(std::fabs(f->GetRoll()), std::fabs(previous) + 1e-6f) << t;
            previous = f->GetRoll();
        }
        EXPECT_NEAR(f->GetRoll(), 0.0f, 0.01f);
        EXPECT_NE(Run_Until_Idle(f, 2000), -1);
        EXPECT_LT(f->Distance_To(500, 500), 2.0f);
        delete f;
    }
}

}  // namespace
