/*
 * Compares the vertex transforms with an independent model of the same motion, then tries the ends
 * of their ranges. The fixture's Shatter and Fling run the code under test and collect its points
 * through a callback; Expect_Shatter and Expect_Fling work out the same points with the reference
 * functions and compare them one by one. The effect's kind, time, angle and ground height are
 * globals that the transforms read, so a test sets them before each call. SetUp puts them back to
 * zero before every test.
 */
#include "render3d/math/vertex_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "state_reset.h"

namespace {

// A plain double-precision model of the transforms: points are moved in
// model space first (turn, spread, flight), then sent through the frame's
// matrix and projected, so nothing of the code under test is reused.
struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(double s, V3 a) {
    return {s * a.x, s * a.y, s * a.z};
}

// A 3x3 part as the images of the three axes, and a translation.
struct Affine {
    V3 ax, ay, az, t;
    // Each coordinate scales the image of its axis, so no row or column order has to be
    // remembered.
    V3 Linear(V3 p) const { return p.x * ax + p.y * ay + p.z * az; }
    V3 Apply(V3 p) const { return Linear(p) + t; }
};

// The twelve floats are three for the image of each axis, then three for the translation; m[10] is
// therefore the height the effects read as t.y.
Affine From(const Matrix34& m) {
    const float* f = m.m;
    return {{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}, {f[9], f[10], f[11]}};
}
// A positive angle turns y towards z. Turn_Y turns z towards x, and Turn_Z turns x towards y.
Affine Turn_X(double a) {
    return {{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}, {}};
}
Affine Turn_Y(double a) {
    return {{std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)}, {}};
}
Affine Turn_Z(double a) {
    return {{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}, {}};
}

struct Expected {
    double x, y, depth, alpha;
};

// Project uses x and y only. The depth is not added to a point there, which is why the offset test
// adds its 300 by hand.
struct Centre {
    double x, depth, y;
};

// View-space point to screen: x to the right of the centre, y upwards.
Expected Project(V3 view, Centre c, double alpha) {
    return {c.x + view.x, c.y - view.y, view.z, alpha};
}

double Remainder(long long a, long long b) {
    return static_cast<double>(a % b);
}

// The shatter of one vertex of face i (corners a, b, c) of part k.
Expected Shatter_Reference(const Affine& m, Centre centre, int kind, int time, int i, int k, V3 a,
                           V3 b, V3 c, V3 v) {
    // Effect time counts 30 ticks to a second.
    const double t = time / 30.0;
    // Spreads the spin by face: face 0 gets -19.5, face 1 gets -12.5, and face 6 gets 42 mod 40 -
    // 19.5 = -17.5. Kind 1 has no spin.
    double spin = kind == 0 ? Remainder(7 * i, 40) - 19.5 : 0.0;
    double drop = 0, alpha = 255;
    if (kind == 3) {
        spin = 0;
        double speed = 0;
        // Faces leave one after another, between tick 0 and tick 40. Until its start a face keeps
        // a speed and spin of 0.
        const int start = 2 * (i % 5 + 4 * (k % 5));
        if (time >= start) {
            const int h = time - start;
            const double factor[8] = {1, 1, 0.8, 0.9, 1.4, 1.2, 1.1, 1};
            speed = h / 70.0 * factor[(k + i) % 8];
            // Every third face starts to turn ten ticks after it leaves, at one to four times the
            // base rate.
            if (h > 10 && i % 3 == 0) spin = ((3 * k + 4 * i) % 4 + 1) * (h - 10) * 0.052333336;
        }
        // The second value limits how far the face can go. With the centre at 240 and a frame
        // height of -25 it is -235; with a height of -400 it is +140, so the drop becomes
        // positive.
        drop = std::max(-160 * speed, -centre.y - m.t.y - 20);
        // The test uses a steeper slope than the value, so alpha jumps to 0 at a drop of -85,
        // where 255 - 2.8 x 85 would still leave 17. The upper limit matters for a positive drop.
        alpha = 255 + 3 * drop > 0 ? std::min(255.0, 255 + 2.8 * drop) : 0.0;
    } else if (t > 0.5) {
        // Opaque up to tick 15, then an even fade that starts from 510 x 0.5 = 255 and reaches 0
        // at tick 30.
        alpha = std::max(0.0, 510 * (1 - t));
    }
    const V3 mid = (1.0 / 3.0) * (a + b + c);
    // Turns the corner about the middle of its own face, so the face keeps its shape.
    V3 p = mid + Turn_Y(spin * t).Linear(v - mid);
    // Pushes the face away from the model's origin along its middle: at t = 0.25 it adds 2 x 0.5 =
    // 1 times the middle, doubling the distance.
    if (kind != 3) p = p + 2 * std::sqrt(t) * mid;
    Expected e = Project(m.Apply(p), centre, alpha);
    // Added after projection, in screen units. Screen y grows downwards, so a negative drop moves
    // the face up.
    e.y += drop;
    return e;
}

struct FlingInput {
    int kind, time, key, variant, ground;
    double heading;
};

Expected Fling_Reference(const Affine& m, Centre centre, const FlingInput& in, V3 v) {
    const bool grounded = in.variant == 1 && in.kind == 3;
    const double q = in.key % 8;
    const double peak = grounded ? 0 : 12 * q + 5;
    const double span = in.ground + m.t.y + peak;  // from the landing up to the peak
    // The time in ticks to the peak, chosen so that the lift is 0 at time 0. With a peak of 5 and
    // a span of 40 it is the root of 12.5, about 3.5. A span of zero or less gives 0 instead of a
    // division by zero or the root of a negative number.
    const double up = span > 0 ? std::sqrt(100 * peak / span) : 0;
    // Phase limits use whole ticks, while the curves below keep the exact value of up.
    const int top = static_cast<int>(up);
    const int rise = top + 10, fall = top + 30;
    double flying = in.time / 30.0;
    // Sideways flight and turning stop here: a grounded model at the end of its rise, others at
    // the end of their bounce.
    if (grounded && in.time > rise)
        flying = (up + 10) / 30.0;
    else if (in.time > fall)
        flying = (up + 30) / 30.0;
    // The higher the peak, the shorter the reach: a peak of 5 gives (16 - 0.625) x 7 + 2 =
    // 109.625.
    const double reach = (16 - peak / 8) * 7 + 2;
    // The product is taken before the remainder, so key 5 adds 20 mod 15 = 5 steps to the heading
    // and key 0 adds none.
    const double heading = in.heading + (4 * in.key % 15) * 0.3926875;
    const double dx = std::cos(heading) * std::sqrt(flying) * reach;
    const double dy = std::sin(heading) * std::sqrt(flying) * reach;
    V3 p;
    if (in.variant == 0) {
        // The roll takes the opposite sign to dx, so it follows the side the model flies to.
        const double roll = (dx > 0 ? -reach : reach) / 20;
        p = Turn_X(roll * flying).Linear(Turn_Y(peak * flying / 16).Linear(v));
    } else {
        const double roll = q * 1.44 + 5.14;
        p = Turn_Z((dx > 0 ? -roll : roll) * flying).Linear(v);
    }
    double lift, alpha;
    // Runs from 0 at the end of the rise to 1 at the end of the bounce, 20 ticks later.
    const double since = (in.time - rise) / 20.0;
    if (in.time <= rise) {
        // A parabola through 0 at the start and the peak at up. Ten ticks after the peak it has
        // fallen by the whole span, which is the landing height.
        lift = peak - (in.time - up) * (in.time - up) * span / 100;
        alpha = 255;
    } else if (in.time <= fall && !grounded) {
        // One bounce: the bracket is 1 at both ends, on the ground, and 0.5 in the middle, halfway
        // back up to the peak.
        lift = peak - span * (2 * (since - 0.5) * (since - 0.5) + 0.5);
        alpha = 255 - 200 * since;
    } else {
        lift = -(in.ground + m.t.y);
        // The fade runs on from the bounce, where 55 is left at its end, and falls below zero soon
        // after; the limit at the return holds it at 0. A grounded model is clear after 20 ticks.
        alpha = grounded ? 255 - 255 * since : 255 - 200 * since;
    }
    // The same dy moves the model in depth and, by half, in height.
    const V3 view = m.Apply(p) + V3{dx, dy * 0.5 + lift, dy};
    return Project(view, centre, std::max(alpha, 0.0));
}

void Expect_Point(const ScreenPoint& got, const Expected& want, const char* what) {
    // The tolerance grows with the screen position, since the code under test works in floats:
    // near (320, 240) it is about 1.1. Alpha has a fixed one.
    const double tol = 2e-3 * (1 + std::fabs(want.x) + std::fabs(want.y));
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.depth, want.depth, tol) << what;
    EXPECT_NEAR(got.alpha, want.alpha, 0.05) << what;
}

// A turned, moved frame matrix and a small model: four vertices, two faces.
Matrix34 Frame_Matrix(float lift) {
    Matrix34 turn, tilt, m;
    Matrix_From_Rotate_Y(&turn, 0.7f);
    Matrix_From_Rotate_X(&tilt, -0.4f);
    Matrix34_Multiply(&m, &turn, &tilt);
    // The translation is written after the product, which fills the whole matrix.
    m.m[9] = 12.0f;
    m.m[10] = lift;
    m.m[11] = 300.0f;
    return m;
}

MeshVertex Vertex(float x, float y, float z) {
    MeshVertex v{};
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

const MeshVertex kModel[4] = {Vertex(10, 0, 5), Vertex(-8, 20, 3), Vertex(4, -6, -12),
                              Vertex(30, 14, 9)};
// The faces share vertices 0 and 1, yet each must place its own copy once they fly apart.
const MeshFace kFaces[2] = {{0, 1, 2, 0, {}, {}, {}, {}, {}, {}},
                            {3, 1, 0, 0, {}, {}, {}, {}, {}, {}}};

V3 Pos(const MeshVertex& v) {
    return {v.x, v.y, v.z};
}

class VertexTransform : public ::testing::Test {
  protected:
    void SetUp() override {
        Restore_3D_Start_State();
        SetScreenCentre(320, 240, 300.0f);
        // Restore_3D_Start_State does not touch these four, so they are reset here.
        ModelEffectKind = 0;
        ModelEffectTime = 0;
        ModelEffectAngle = 0.0f;
        ModelGroundHeight = 0;
    }
    Centre Screen() const { return {ScreenCentre.x, ScreenCentre.depth, ScreenCentre.y}; }

    std::vector<ScreenPoint> Shatter(const Matrix34& m, int seed) {
        // Three corners for each of the two faces, in face order. Using at makes an index out of
        // range throw instead of writing past the end.
        std::vector<ScreenPoint> out(6);
        Transform_Shatter(m, kModel, kFaces, 2, seed,
                          [&](i32 i, const ScreenPoint& p) { out.at(i) = p; });
        return out;
    }
    std::vector<ScreenPoint> Fling(FlingState* s, const Matrix34& m, int key, int variant) {
        std::vector<ScreenPoint> out(4);
        Transform_Fling(s, m, kModel, 4, key, variant,
                        [&](i32 i, const ScreenPoint& p) { out.at(i) = p; });
        return out;
    }
    void Expect_Shatter(const Matrix34& m, int seed, const char* what) {
        std::vector<ScreenPoint> got = Shatter(m, seed);
        for (int i = 0; i < 2; ++i) {
            const MeshFace& f = kFaces[i];
            const int corner[3] = {f.a, f.b, f.c};
            for (int j = 0; j < 3; ++j)
                Expect_Point(got[3 * i + j],
                             Shatter_Reference(From(m), Screen(), ModelEffectKind, ModelEffectTime,
                                               i, seed, Pos(kModel[f.a]), Pos(kModel[f.b]),
                                               Pos(kModel[f.c]), Pos(kModel[corner[j]])),
                             what);
        }
    }
    void Expect_Fling(const Matrix34& m, int key, int variant, const char* what) {
        // A fresh state, so no flight is carried over from an earlier call.
        FlingState state;
        std::vector<ScreenPoint> got = Fling(&state, m, key, variant);
        const FlingInput in{ModelEffectKind, ModelEffectTime,   key,
                            variant,         ModelGroundHeight, ModelEffectAngle};
        for (int i = 0; i < 4; ++i)
            Expect_Point(got[i], Fling_Reference(From(m), Screen(), in, Pos(kModel[i])), what);
    }
};

TEST_F(VertexTransform, PlainAndOffsetProjectAroundTheScreenCentre) {
    const Matrix34 m = Frame_Matrix(-25.0f);
    for (const MeshVertex& v : kModel) {
        Expect_Point(Transform_Plain_Point(m, v), Project(From(m).Apply(Pos(v)), Screen(), 255),
                     "plain");
        // Offset points skip the frame matrix: the model position is projected as it is, and the
        // depth of the screen centre is added.
        Expected offset = Project(Pos(v), Screen(), 255);
        offset.depth += 300.0;
        Expect_Point(Transform_Offset_Point(v), offset, "offset");
    }
}

TEST_F(VertexTransform, ShatterMatchesTheReferenceForEveryKindAndTime) {
    const Matrix34 m = Frame_Matrix(-25.0f);
    for (int kind : {0, 1, 3}) {
        // The times fall on both sides of the changes: 15 is the last fully opaque tick for kinds
        // 0 and 1, and at 30 they are clear.
        for (int time : {0, 1, 7, 15, 22, 30, 44, 90}) {
            for (int seed : {0, 2, 3, 7}) {
                ModelEffectKind = kind;
                ModelEffectTime = time;
                SCOPED_TRACE(testing::Message()
                             << "kind " << kind << " time " << time << " seed " << seed);
                Expect_Shatter(m, seed, "shatter");
            }
        }
    }
}

TEST_F(VertexTransform, ShatterEdgeCases) {
    const Matrix34 m = Frame_Matrix(-25.0f);
    std::vector<ScreenPoint> whole(4);
    Transform_Plain(m, kModel, 4, [&](i32 i, const ScreenPoint& p) { whole[i] = p; });

    // Kind 0 at time 0: every face in place and opaque; at 30 ticks clear.
    std::vector<ScreenPoint> got = Shatter(m, 1);
    for (int i = 0; i < 2; ++i) {
        const int corner[3] = {kFaces[i].a, kFaces[i].b, kFaces[i].c};
        for (int j = 0; j < 3; ++j) {
            const ScreenPoint& p = got[3 * i + j];
            const ScreenPoint& w = whole[corner[j]];
            EXPECT_NEAR(p.x, w.x, 1e-3);
            EXPECT_NEAR(p.y, w.y, 1e-3);
            EXPECT_NEAR(p.depth, w.depth, 1e-3);
            EXPECT_EQ(p.alpha, 255.0f);
        }
    }
    ModelEffectTime = 30;
    for (const ScreenPoint& p : Shatter(m, 1)) EXPECT_EQ(p.alpha, 0.0f);

    // Kind 3 before a face's start (2 x (i mod 5 + 4 x (k mod 5)) = 26 for
    // face 1 of part 3): the face stays whole and opaque.
    ModelEffectKind = 3;
    // One tick before that start. Entry 3 is the first corner of face 1, which happens to be model
    // vertex 3, so both sides use the same index.
    ModelEffectTime = 25;
    got = Shatter(m, 3);
    EXPECT_NEAR(got[3].x, whole[3].x, 1e-3);
    EXPECT_NEAR(got[3].y, whole[3].y, 1e-3);
    EXPECT_EQ(got[3].alpha, 255.0f);

    // A frame high above the screen top drops by a positive amount: the
    // alpha stays at 255 instead of passing it.
    const Matrix34 high = Frame_Matrix(-400.0f);
    // At tick 0 no face has any speed yet, so the drop is the limit itself: -240 + 400 - 20 = 140.
    ModelEffectTime = 0;
    got = Shatter(high, 0);
    EXPECT_GT(got[0].y - whole[0].y, 0.0f);
    for (const ScreenPoint& p : got) EXPECT_EQ(p.alpha, 255.0f);
    Expect_Shatter(high, 0, "positive drop");
}

TEST_F(VertexTransform, FlingMatchesTheReference) {
    const Matrix34 m = Frame_Matrix(-25.0f);
    ModelGroundHeight = 60;
    ModelEffectAngle = 0.9f;
    for (int kind : {0, 3}) {
        for (int variant : {0, 1}) {
            // For key 0 the rise ends at tick 13 and the bounce at tick 33, so these times reach
            // every phase.
            for (int time : {0, 4, 12, 19, 25, 40, 70}) {
                for (int key : {0, 3, 13}) {
                    ModelEffectKind = kind;
                    ModelEffectTime = time;
                    SCOPED_TRACE(testing::Message() << "kind " << kind << " variant " << variant
                                                    << " time " << time << " key " << key);
                    Expect_Fling(m, key, variant, "fling");
                }
            }
        }
    }
}

TEST_F(VertexTransform, GroundedFlingRisesToTheGroundThenFades) {
    // Kind 3, variant 1: no peak, the model only lifts to the ground.
    const Matrix34 m = Frame_Matrix(-25.0f);
    ModelEffectKind = 3;
    // With no peak, up is 0 and the rise ends at tick 10. At tick 5 the lift is -25 x 40 / 100 =
    // -10, and at tick 20 half of the 20-tick fade leaves 127.5.
    ModelGroundHeight = 65;  // H + m10 = 40
    const MeshVertex origin = Vertex(0, 0, 0);
    struct Case {
        int time;
        float lift, alpha;
    } cases[] = {{0, 0, 255},       {5, -10, 255}, {10, -40, 255},
                 {20, -40, 127.5f}, {30, -40, 0},  {50, -40, 0}};
    for (const Case& c : cases) {
        ModelEffectTime = c.time;
        FlingState s;
        Matrix34 g = Fling_Update(&s, m, 4, 1);
        EXPECT_NEAR(s.lift, c.lift, 1e-3) << "time " << c.time;
        EXPECT_NEAR(s.alpha, c.alpha, 1e-3) << "time " << c.time;
        ScreenPoint p = Fling_Point(s, g, origin);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.depth));
    }
}

TEST_F(VertexTransform, FlingOfKeyZeroReachesFromTheHeadingAlone) {
    const Matrix34 m = Frame_Matrix(-25.0f);
    // Ground height 0 leaves no room above the landing, so the flight ends at tick 30 and is not
    // yet cut short here. The root of one second is 1, which leaves the full reach of 109.625.
    ModelEffectTime = 30;  // one second
    for (float heading : {0.0f, 1.0f, 2.5f}) {
        ModelEffectAngle = heading;
        FlingState s;
        Fling_Update(&s, m, 0, 0);
        EXPECT_NEAR(s.dx, std::cos(heading) * 109.625f, 1e-3);
        EXPECT_NEAR(s.dy, std::sin(heading) * 109.625f, 1e-3);
    }
}

TEST_F(VertexTransform, FlingWithNoRoomBelowItsPeakStaysFinite) {
    // H + m10 + P <= 0: the fling neither rises nor takes a root of a
    // negative number or divides by zero.
    for (int ground : {20, -30, -100}) {  // P = 5 for key 0; m10 = -25
        // The sums are 20 - 25 + 5 = 0, then -50 and -120: the zero case and two negative ones.
        ModelGroundHeight = ground;
        for (int time : {0, 5, 20, 45}) {
            ModelEffectTime = time;
            FlingState s;
            std::vector<ScreenPoint> got = Fling(&s, Frame_Matrix(-25.0f), 0, 0);
            for (const ScreenPoint& p : got) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.depth))
                    << ground << " " << time;
                EXPECT_GE(p.alpha, 0.0f);
                EXPECT_LE(p.alpha, 255.0f);
            }
            Expect_Fling(Frame_Matrix(-25.0f), 0, 0, "no room");
        }
    }
}

TEST_F(VertexTransform, FlingValuesFollowTheKeyAndTheEffectValues) {
    const Matrix34 m = Frame_Matrix(-25.0f);
    ModelGroundHeight = 60;
    ModelEffectTime = 12;
    FlingState s;
    std::vector<ScreenPoint> first = Fling(&s, m, 5, 0);
    // Another frame of the same part, elsewhere: it shares the flight.
    const float lift = s.lift;
    // The state is reused as long as the key and the effect values stay the same. A new frame
    // height does not count as a change, although a fresh flight would depend on it.
    Fling(&s, Frame_Matrix(-90.0f), 5, 0);
    EXPECT_EQ(s.lift, lift);
    // The next draw, later in the effect, with the same key: the flight moves on.
    ModelEffectTime = 13;
    std::vector<ScreenPoint> later = Fling(&s, m, 5, 0);
    EXPECT_NE(later[0].x, first[0].x);
    // Expect_Fling starts from an empty state, so this shows that tick 13 gives the right points
    // when worked out anew.
    Expect_Fling(m, 5, 0, "later");
    // A new heading or height alone also moves it.
    ModelEffectAngle = 1.0f;
    std::vector<ScreenPoint> turned = Fling(&s, m, 5, 0);
    EXPECT_NE(turned[0].x, later[0].x);
}

TEST(FloatToInt, TruncatesAndLimits) {
    // Values outside the 32-bit range stop at its ends and NaN becomes 0; a plain cast would be
    // undefined for them.
    struct Case {
        float in;
        i32 out;
    } cases[] = {{2.9f, 2},          {-2.9f, -2}, {3e9f, 2147483647},
                 {-3e9f, INT32_MIN}, {NAN, 0},    {INFINITY, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(Float_To_Int(c.in), c.out) << c.in;
    EXPECT_EQ(Alpha_Bits(300.0f), 0xff000000u);
    EXPECT_EQ(Alpha_Bits(-4.0f), 0u);
    // The fraction is cut off, not rounded: 127.9 becomes 127, or 0x7f, in the top byte.
    EXPECT_EQ(Alpha_Bits(127.9f), 0x7f000000u);
}

}  // namespace
