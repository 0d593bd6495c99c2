// The game's own trigonometry against the C library's: every angle the
// computer players' circle search takes (offset + k x 0.005 radians) within
// 1e-12, the whole pixels of the circles' radii the same on all but a
// handful; the angle of every vector the map's positions make, and the
// signs and axes around it; float arguments giving a float.
#include "core/math/game_trig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// Covers 628 offsets with 1257 steps each, up to about 12.55 radians, at 11 radii: 8,683,356
// points. The results are gathered first and judged once, as an expectation per point would be far
// too slow.
TEST(GameTrig, MatchesTheCLibraryOverTheSearchAngles) {
    double worst = 0;
    long pixelsDiffer = 0;
    long points = 0;
    for (int offset = 0; offset < 628; ++offset)
        for (int k = 0; k * 0.005 < 6.283185307; ++k) {
            const double a = offset * 0.01 + k * 0.005;
            double s = 0;
            double c = 0;
            Game_SinCos(a, &s, &c);
            worst = std::max({worst, std::fabs(s - std::sin(a)), std::fabs(c - std::cos(a))});
            for (int r = 16; r < 1400; r += 128) {
                ++points;
                // The cast cuts toward zero, so a tiny error beside a whole number moves a pixel:
                // 15.9999999 gives 15 where 16.0 gives 16.
                if (static_cast<int>(c * r) != static_cast<int>(std::cos(a) * r) ||
                    static_cast<int>(s * r) != static_cast<int>(std::sin(a) * r))
                    ++pixelsDiffer;
            }
        }
    EXPECT_LT(worst, 1e-12);
    // Whole-number division allows 86 differing points in all.
    EXPECT_LE(pixelsDiffer, points / 100000) << points;
}

// The quadrants and the signs around them, and angles below zero.
TEST(GameTrig, QuadrantsAndNegativeAngles) {
    // Steps through the eighths and quarters of a turn, where sine or cosine changes sign or the
    // two are equal. 1000.25 lies more than 159 turns out and tests how well whole turns are taken
    // off.
    const double angles[] = {0.0,
                             0.7853981633974483,
                             1.5707963267948966,
                             2.356194490192345,
                             3.141592653589793,
                             4.71238898038469,
                             6.283185307179586,
                             -0.5,
                             -2.0,
                             -4.0,
                             12.5,
                             1000.25};
    for (double a : angles) {
        double s = 0;
        double c = 0;
        Game_SinCos(a, &s, &c);
        EXPECT_NEAR(s, std::sin(a), 1e-14) << a;
        EXPECT_NEAR(c, std::cos(a), 1e-14) << a;
    }
}

TEST(GameTrig, TheAngleOfAVectorMatchesTheCLibrary) {
    double worst = 0;
    // y passes through 0, but x steps from -1 to 2 and misses it, so the vertical axis is left to
    // the test of zeros and axes.
    for (int y = -700; y <= 700; y += 7)
        for (int x = -700; x <= 700; x += 3)
            worst = std::max(worst, std::fabs(Game_Atan2(y, x) - std::atan2(y, x)));
    // Extreme ratios in both argument orders push the result against an axis, where the quotient
    // may overflow or vanish.
    for (double big : {1e-300, 1e-20, 1e20, 1e300})
        for (double y : {-big, big})
            for (double x : {-1.0, 1.0}) {
                worst = std::max(worst, std::fabs(Game_Atan2(y, x) - std::atan2(y, x)));
                worst = std::max(worst, std::fabs(Game_Atan2(x, y) - std::atan2(x, y)));
            }
    EXPECT_LT(worst, 1e-15);
}

TEST(GameTrig, ZerosAxesAndSigns) {
    const double zeros[][2] = {{0.0, 0.0},  {-0.0, 0.0},  {0.0, -0.0}, {-0.0, -0.0},
                               {0.0, -3.0}, {-0.0, -3.0}, {0.0, 3.0},  {-0.0, 3.0},
                               {5.0, 0.0},  {-5.0, 0.0},  {5.0, -0.0}, {-5.0, -0.0}};
    for (const auto& z : zeros) {
        const double mine = Game_Atan2(z[0], z[1]);
        const double theirs = std::atan2(z[0], z[1]);
        EXPECT_EQ(mine, theirs) << z[0] << " " << z[1];
        // -0.0 equals 0.0 in a plain comparison, so the sign needs its own check. It matters on
        // the negative x axis, where a y of 0.0 gives pi and -0.0 gives minus pi.
        EXPECT_EQ(std::signbit(mine), std::signbit(theirs)) << z[0] << " " << z[1];
    }
}

TEST(GameTrig, FloatArgumentsGiveAFloatAndOthersADouble) {
    // Settled at compile time: a float result needs float arguments throughout, and one int among
    // them makes it a double.
    static_assert(std::is_same_v<decltype(Game_Sin(1.0f)), float>);
    static_assert(std::is_same_v<decltype(Game_Cos(1)), double>);
    static_assert(std::is_same_v<decltype(Game_Atan2(1.0f, 2.0f)), float>);
    static_assert(std::is_same_v<decltype(Game_Atan2(1.0f, 2)), double>);
    EXPECT_NEAR(Game_Sin(0.5f), std::sin(0.5f), 1e-7f);
    EXPECT_NEAR(Game_Cos(0.5f), std::cos(0.5f), 1e-7f);
    EXPECT_NEAR(Game_Tan(0.5), std::tan(0.5), 1e-15);
    // Floats near -2.678 lie about 2.4e-7 apart, so this tolerance accepts just the identical
    // float.
    EXPECT_NEAR(Game_Atan2(-1.0f, -2.0f), std::atan2(-1.0f, -2.0f), 1e-7f);
}

}  // namespace

// Infinity and NaN give NaN in the C library too, but 1e300 is finite and has a sine there. Here
// it counts as out of range and gives NaN, so callers must be ready for that.
TEST(GameTrig, ADamagedAngleHasNoSine) {
    for (double a : {HUGE_VAL, -HUGE_VAL, std::nan(""), 1e300}) {
        EXPECT_TRUE(std::isnan(Game_Sin(a))) << a;
        EXPECT_TRUE(std::isnan(Game_Cos(a))) << a;
    }
    EXPECT_TRUE(std::isnan(Game_Sin(static_cast<float>(HUGE_VAL))));
}
