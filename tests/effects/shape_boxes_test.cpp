// The turned and the projected box of the textured sprite shapes.
#include "effects/shapes/shape_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "core/shape/shape.h"
#include "render3d/math/view.h"

namespace {

// The cast to i16 restores the sign of the packed half: 0xFFF6 reads as -10, where the masked
// value alone would be 65526.
i32 X_Of(u32 p) {
    return i16(p & 0xffff);
}
i32 Y_Of(u32 p) {
    // p is unsigned, so the shift brings down zeros and the i16 cast alone decides the sign of y.
    return i16(p >> 16);
}

// Edges are inclusive pixels, so -10 to 29 is a box 40 wide.
Shape Box_Shape(i16 l, i16 t, i16 r, i16 b) {
    Shape s;
    s.boxLeft = l;
    s.boxTop = t;
    s.boxRight = r;
    s.boxBottom = b;
    return s;
}

TEST(RotatedBoxTest, BoundsTheTurnedCornersForAnyHeading) {
    const Shape s = Box_Shape(-31, -70, 40, 9);
    // The fixed seed repeats the same 2000 cases on each run; headings reach about three full
    // turns either way, so the angle need not be reduced beforehand.
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> heading(-20.0f, 20.0f), scale(0.25f, 3.0f);
    for (int i = 0; i < 2000; ++i) {
        const float h = heading(rng), sx = scale(rng), sy = scale(rng);
        // The far edges are right + 1 and bottom + 1: -31 to 40 covers 72 pixels, and it is their
        // outer border that gets turned.
        const double x[2] = {s.boxLeft * sx, (s.boxRight + 1) * sx};
        const double y[2] = {s.boxTop * sy, (s.boxBottom + 1) * sy};
        double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
        for (double cx : x) {
            for (double cy : y) {
                const double tx = cx * std::cos(h) - cy * std::sin(h);
                const double ty = cx * std::sin(h) + cy * std::cos(h);
                l = std::min(l, tx);
                r = std::max(r, tx);
                t = std::min(t, ty);
                b = std::max(b, ty);
            }
        }
        u32 ul, lr;
        ASSERT_EQ(Rotated_Box(s, h, sx, sy, &ul, &lr), 1);
        // One pixel of slack absorbs rounding differences between the double sums here and the
        // function's own. The lower right takes off the 1 added above, which makes it inclusive
        // again.
        EXPECT_NEAR(X_Of(ul), std::round(l), 1) << h;
        EXPECT_NEAR(Y_Of(ul), std::round(t), 1) << h;
        EXPECT_NEAR(X_Of(lr), std::round(r) - 1, 1) << h;
        EXPECT_NEAR(Y_Of(lr), std::round(b) - 1, 1) << h;
    }
}

TEST(RotatedBoxTest, QuarterTurnsAreExact) {
    const Shape s = Box_Shape(-10, -20, 29, 9);  // 40 x 30
    const float pi = std::numbers::pi_v<float>;
    // For pi / 2, x spans -10 to 30 and y spans -20 to 10. The new x is -y, -10 to 20, and the new
    // y is the old x, so the inclusive box is -10, -10, 19, 29.
    struct Case {
        float heading;
        i32 l, t, r, b;
    };
    // A quarter turn takes (x, y) to (-y, x).
    for (const Case& c : {Case{0.0f, -10, -20, 29, 9}, Case{pi / 2, -10, -10, 19, 29},
                          Case{-pi / 2, -20, -30, 9, 9}, Case{pi, -30, -10, 9, 19}}) {
        u32 ul, lr;
        Rotated_Box(s, c.heading, 1.0f, 1.0f, &ul, &lr);
        EXPECT_EQ(X_Of(ul), c.l) << c.heading;
        EXPECT_EQ(Y_Of(ul), c.t) << c.heading;
        EXPECT_EQ(X_Of(lr), c.r) << c.heading;
        EXPECT_EQ(Y_Of(lr), c.b) << c.heading;
    }
}

TEST(ProjectedBoxTest, AnUnturnedUprightBoxProjectsToTheScaledBox) {
    const Shape s = Box_Shape(-10, -20, 29, 9);
    Matrix34 view;
    Matrix34_Identity(&view);
    SetViewMatrix(&view);
    SetScreenCentre(320, 240, 0.0f);
    u32 ul, lr;
    // Pitch -pi/2 cancels the quarter turn that stands the box up.
    ASSERT_EQ(Projected_Box(s, 0.0f, -1.5707964f, 0.0f, 2.0f, 1.0f, &ul, &lr), 1);
    // Scale 2 acts on x only: -10 becomes -20 and the outer edge 29 + 1 becomes 60. Unlike the
    // turned box, the lower right is expected without 1 taken off.
    EXPECT_EQ(X_Of(ul), 320 - 20);
    EXPECT_EQ(Y_Of(ul), 240 - 20);
    EXPECT_EQ(X_Of(lr), 320 + 60);
    EXPECT_EQ(Y_Of(lr), 240 + 10);
    Matrix34 world;
    GetWorldMatrix(&world);
    EXPECT_EQ(world.m[0], 1.0f);
    EXPECT_EQ(world.m[1], 0.0f) << "the world matrix is left as the identity";

    // A half-turn of the heading swaps the box left for right.
    Projected_Box(s, std::numbers::pi_v<float>, -1.5707964f, 0.0f, 1.0f, 1.0f, &ul, &lr);
    EXPECT_NEAR(X_Of(ul), 320 - 30, 1);
    EXPECT_NEAR(X_Of(lr), 320 + 10, 1);
    // The screen centre is global, so it is put back to zero for the tests that run after this
    // one.
    SetScreenCentre(0, 0, 0.0f);
}

}  // namespace
