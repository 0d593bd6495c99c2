// The search angles' sine and cosine against the C library's: every angle
// the circle search takes (offset + k x 0.005 radians) within 1e-12, and
// the whole pixels of the circles' radii the same on all but a handful.
#include "ai/site/ai_trig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AiTrig, MatchesTheCLibraryOverTheSearchAngles) {
    double worst = 0;
    long pixelsDiffer = 0;
    long points = 0;
    for (int offset = 0; offset < 628; ++offset)
        for (int k = 0; k * 0.005 < 6.283185307; ++k) {
            const double a = offset * 0.01 + k * 0.005;
            double s = 0;
            double c = 0;
            AI_SinCos(a, &s, &c);
            worst = std::max({worst, std::fabs(s - std::sin(a)), std::fabs(c - std::cos(a))});
            for (int r = 16; r < 1400; r += 128) {
                ++points;
                if (static_cast<int>(c * r) != static_cast<int>(std::cos(a) * r) ||
                    static_cast<int>(s * r) != static_cast<int>(std::sin(a) * r))
                    ++pixelsDiffer;
            }
        }
    EXPECT_LT(worst, 1e-12);
    EXPECT_LE(pixelsDiffer, points / 100000) << points;
}

// The quadrants and the signs around them, and angles below zero.
TEST(AiTrig, QuadrantsAndNegativeAngles) {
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
        AI_SinCos(a, &s, &c);
        EXPECT_NEAR(s, std::sin(a), 1e-14) << a;
        EXPECT_NEAR(c, std::cos(a), 1e-14) << a;
    }
}

}  // namespace
