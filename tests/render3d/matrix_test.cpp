/*
 * Checks the matrix and vector routines against values worked out by hand, using two constant
 * matrices in several of the tests. A Matrix34 is twelve floats: three rows of the linear part,
 * then the translation in m[9] to m[11], all applied to row vectors. Some routines write through
 * an output pointer, others leave their answer in the globals MatrixResult, DotResult and
 * FaceNormal. Such a global has to be read before the next call that writes it.
 */
#include "render3d/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render3d/math/vector_ops.h"

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// A: scale x by 2, swap y and z, translate (1, 2, 3).
constexpr Matrix34 kA = {{2, 0, 0, 0, 0, 1, 0, 1, 0, 1, 2, 3}};
// B: a general linear part and a translation.
constexpr Matrix34 kB = {{1, 2, 3, 4, 5, 6, 7, 8, 10, -1, 0.5f, 4}};

// A tolerance of 0 demands equality, which works where every product and sum is exact in float.
// The index in the message tells which of the twelve elements differs.
void Expect_Matrix_Near(const Matrix34& got, const Matrix34& want, float tolerance = 1e-6f) {
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(got.m[i], want.m[i], tolerance) << "m" << i;
}

void Expect_Vec_Near(const Vec3& got, const Vec3& want, float tolerance = 1e-6f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace

TEST(Matrix34, IdentityClearsEverythingElse) {
    Matrix34 m;
    // Fills every element with junk, so one that Matrix34_Identity left unwritten would show up as
    // 7.
    for (float& f : m.m) f = 7.0f;
    Matrix34_Identity(&m);
    Expect_Matrix_Near(m, Matrix34{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}, 0.0f);
}

TEST(Matrix34, TransformUsesRowVectors) {
    Vec3 out;
    const Vec3 p{1, 2, 3};
    Vec3_Transform(&out, &p, &kB);
    // x' = 1*1 + 2*4 + 3*7 - 1, y' = 1*2 + 2*5 + 3*8 + 0.5, z' = 1*3 + 2*6 + 3*10 + 4
    Expect_Vec_Near(out, Vec3{29, 36.5f, 49});
    // Source and destination are one vector, so no component may be overwritten while it is still
    // needed. From (29, 36.5, 49): x = 29*2 + 1, y = 49 + 2, z = 36.5 + 3.
    Vec3_Transform(&out, &out, &kA);  // in place
    Expect_Vec_Near(out, Vec3{59, 51, 39.5f});
}

TEST(Matrix34, MultiplyMatchesTheHandComputedProduct) {
    Matrix34 out;
    Matrix34_Multiply(&out, &kA, &kB);
    // Rows of A times B's 3x3 part; A's translation times B's 3x3 part plus
    // B's translation.
    const Matrix34 want = {{2, 4, 6,             //
                            7, 8, 10,            //
                            4, 5, 6,             //
                            1 + 8 + 21 - 1,      //
                            2 + 10 + 24 + 0.5f,  //
                            3 + 12 + 30 + 4}};
    Expect_Matrix_Near(out, want, 0.0f);
}

TEST(Matrix34, MultiplyAppliesTheFirstMatrixFirst) {
    Matrix34 ab;
    Matrix34 ba;
    Matrix34_Multiply(&ab, &kA, &kB);
    Matrix34_Multiply(&ba, &kB, &kA);
    const Vec3 p{0.5f, -2, 3};
    Vec3 viaA;
    Vec3 viaAB;
    Vec3 direct;
    Vec3_Transform(&viaA, &p, &kA);
    Vec3_Transform(&viaAB, &viaA, &kB);
    Vec3_Transform(&direct, &p, &ab);
    Expect_Vec_Near(direct, viaAB, 1e-4f);
    Vec3 reversed;
    Vec3_Transform(&reversed, &p, &ba);
    // Through B first, p becomes (12.5, 15.5, 23.5) and then, through A, (26, 25.5, 18.5). The
    // direct result is (28, 37.5, 50), so the sum is 2 + 12 = 14, far beyond rounding.
    EXPECT_GT(std::abs(reversed.x - direct.x) + std::abs(reversed.y - direct.y), 1.0f);
}

TEST(Matrix34, MultiplyIntoOneOfItsInputs) {
    Matrix34 want;
    Matrix34_Multiply(&want, &kA, &kB);
    Matrix34 a = kA;
    // The output overlaps the left operand here and the right one below; both must match the
    // product built in separate storage.
    Matrix34_Multiply(&a, &a, &kB);
    Expect_Matrix_Near(a, want, 0.0f);
    Matrix34 b = kB;
    Matrix34_Multiply(&b, &kA, &b);
    Expect_Matrix_Near(b, want, 0.0f);
}

TEST(Matrix34, MultiplyToResultRegister) {
    Matrix34 want;
    Matrix34_Multiply(&want, &kB, &kA);
    Matrix34_Multiply_To_Result(&kB, &kA);
    Expect_Matrix_Near(MatrixResult, want, 0.0f);
}

TEST(Matrix34, FourByFourDropsTheFourthColumn) {
    float rows[16];
    for (int i = 0; i < 16; ++i) rows[i] = static_cast<float>(i);
    Matrix34 m;
    // Elements 3, 7, 11 and 15 end the four rows and are the ones left out.
    Matrix44_To_Matrix34(rows, &m);
    Expect_Matrix_Near(m, Matrix34{{0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}}, 0.0f);
}

TEST(Matrix34, RotationsTurnTheAxesTheDirect3DWay) {
    struct Case {
        void (*build)(Matrix34*, float);
        Vec3 from;
        Vec3 to;
    };
    // A quarter turn about each axis, seen on row vectors.
    const Case cases[] = {
        {Matrix_From_Rotate_X, {0, 1, 0}, {0, 0, 1}},
        {Matrix_From_Rotate_X, {0, 0, 1}, {0, -1, 0}},
        {Matrix_From_Rotate_Y, {1, 0, 0}, {0, 0, -1}},
        {Matrix_From_Rotate_Y, {0, 0, 1}, {1, 0, 0}},
        {Matrix_From_Rotate_Z, {1, 0, 0}, {0, 1, 0}},
        {Matrix_From_Rotate_Z, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Matrix34 m;
        for (float& f : m.m) f = 9.0f;
        c.build(&m, kHalfPi);
        // The translation must be overwritten with exact zeros, while the turned vector gets a
        // tolerance because the float cosine of a quarter turn is not quite 0.
        EXPECT_EQ(m.m[9], 0.0f);
        EXPECT_EQ(m.m[10], 0.0f);
        EXPECT_EQ(m.m[11], 0.0f);
        Vec3 out;
        Vec3_Transform(&out, &c.from, &m);
        Expect_Vec_Near(out, c.to);
    }
}

TEST(Vec3Ops, CrossTakesTheSecondArgumentFirst) {
    const Vec3 x{1, 0, 0};
    const Vec3 y{0, 1, 0};
    // Gives y cross x, hence -z; the usual order would give +z.
    Vec3_Cross(&x, &y);
    Expect_Vec_Near(FaceNormal, Vec3{0, 0, -1}, 0.0f);
    const Vec3 a{1, 2, 3};
    const Vec3 b{-4, 5, 0.5f};
    Vec3_Cross(&a, &b);  // b x a
    Expect_Vec_Near(FaceNormal, Vec3{5 * 3 - 0.5f * 2, 0.5f * 1 - (-4) * 3, -4 * 2 - 5 * 1}, 0.0f);
}

TEST(Vec3Ops, DotAndTransformLeaveTheirResultsInTheRegisters) {
    Vec3_Dot(1, 2, 3, -4, 5, 0.5f);
    EXPECT_EQ(DotResult, -4 + 10 + 1.5f);
    const Vec3 p{1, 2, 3};
    Vec3_Transform_To_Result(&p, &kB);
    Expect_Vec_Near(FaceNormal, Vec3{29, 36.5f, 49});
}
