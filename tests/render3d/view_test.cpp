/*
 * Checks how vertices travel from model space to the screen: a world matrix, or the top of a
 * matrix stack, is combined with the view, and ProjectVertices applies the result and adds the
 * screen centre. The matrices, the centre and the stack are globals, so the fixture restores them
 * around each test. Several tests set that state, project a vertex and compare its view and screen
 * fields. The order of calls matters, because setting the view angles clears a depth that
 * SetScreenCentre put into the view.
 */
#include "render3d/math/view.h"

#include <gtest/gtest.h>

#include <numbers>

#include "state_reset.h"

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
// Nine rotation values, then the translation in m[9] to m[11].
constexpr Matrix34 kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};

class View3D : public ::testing::Test {
  protected:
    void SetUp() override { Restore_3D_Start_State(); }
    void TearDown() override { Restore_3D_Start_State(); }
};

void Expect_Matrix_Near(const Matrix34& got, const Matrix34& want, float tolerance = 1e-6f) {
    // A tolerance of 0 demands equal values but still lets -0 match 0.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(got.m[i], want.m[i], tolerance) << "m" << i;
}

MeshVertex Vertex_At(float x, float y, float z) {
    MeshVertex v{};
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

Matrix34 Translation(float x, float y, float z) {
    Matrix34 m = kIdentity;
    m.m[9] = x;
    m.m[10] = y;
    m.m[11] = z;
    return m;
}

}  // namespace

TEST_F(View3D, StartsWithIdentityMatricesAndAZeroCentre) {
    Expect_Matrix_Near(WorldMatrix, kIdentity, 0.0f);
    Expect_Matrix_Near(ViewMatrix, kIdentity, 0.0f);
    Expect_Matrix_Near(CombinedMatrix, kIdentity, 0.0f);
    EXPECT_EQ(ScreenCentre.x, 0.0f);
    EXPECT_EQ(ScreenCentre.y, 0.0f);
    EXPECT_EQ(ScreenCentre.depth, 0.0f);
    EXPECT_EQ(MatrixStack.top, 0);
}

TEST_F(View3D, IdentityViewProjectsOntoTheCentreWithYDown) {
    ScreenCentre.x = 320;
    ScreenCentre.y = 240;
    MeshVertex v[2] = {Vertex_At(10, 20, 30), Vertex_At(-1.5f, -2.5f, 0)};
    v[0].u = 0.25f;
    v[0].nx = 1;
    EXPECT_EQ(ProjectVertices(2, v), 1);
    EXPECT_EQ(v[0].viewX, 10);
    EXPECT_EQ(v[0].viewY, 20);
    EXPECT_EQ(v[0].viewZ, 30);  // no perspective: the depth stays
    // Screen x is 320 + 10 = 330, but y is subtracted because rows grow downward: 240 - 20 = 220,
    // and for the second vertex 240 + 2.5 = 242.5.
    EXPECT_EQ(v[0].screenX, 330);
    EXPECT_EQ(v[0].screenY, 220);
    EXPECT_EQ(v[1].screenX, 318.5f);
    EXPECT_EQ(v[1].screenY, 242.5f);
    // Only the view and screen fields are written.
    EXPECT_EQ(v[0].x, 10);
    EXPECT_EQ(v[0].u, 0.25f);
    EXPECT_EQ(v[0].nx, 1);
}

TEST_F(View3D, ScreenCentreSetsTheDepthIntoTheView) {
    SetScreenCentre(100, 50, 7.5f);
    EXPECT_EQ(ScreenCentre.x, 100);
    EXPECT_EQ(ScreenCentre.y, 50);
    EXPECT_EQ(ScreenCentre.depth, 7.5f);
    EXPECT_EQ(ViewMatrix.m[11], 7.5f);
    MeshVertex v = Vertex_At(1, 2, 3);
    ProjectVertices(1, &v);
    // 3 + 7.5: the combined matrix already holds the new depth, without a SetViewMatrix call.
    EXPECT_EQ(v.viewZ, 10.5f);
    EXPECT_EQ(v.screenX, 101);
    EXPECT_EQ(v.screenY, 48);
}

TEST_F(View3D, CombinedIsWorldThenView) {
    Matrix34 world = Translation(5, 0, 0);
    Matrix34 view;
    Matrix_From_Rotate_Z(&view, kHalfPi);  // x axis -> y axis
    SetWorldMatrix(&world);
    SetViewMatrix(&view);
    MeshVertex v = Vertex_At(1, 0, 0);
    ProjectVertices(1, &v);
    // Translated to x = 6 first, then turned onto y.
    EXPECT_NEAR(v.viewX, 0, 1e-5f);
    // In the other order the turn would give (0, 1, 0) and the move then (5, 1, 0).
    EXPECT_NEAR(v.viewY, 6, 1e-5f);
    Matrix34 back;
    GetWorldMatrix(&back);
    Expect_Matrix_Near(back, world, 0.0f);
    GetViewMatrix(&back);
    Expect_Matrix_Near(back, view, 0.0f);
}

TEST_F(View3D, ViewAnglesTurnAboutZThenXThenY) {
    SetScreenCentre(0, 0, 9);
    SetViewAngles(0, kHalfPi, kHalfPi);
    EXPECT_EQ(ViewMatrix.m[11], 0.0f);  // the depth is cleared too
    MeshVertex v = Vertex_At(1, 0, 0);
    ProjectVertices(1, &v);
    // Roll -90 degrees about Z takes x to -y; pitch -90 about X takes -y to z.
    EXPECT_NEAR(v.viewX, 0, 1e-6f);
    EXPECT_NEAR(v.viewY, 0, 1e-6f);
    EXPECT_NEAR(v.viewZ, 1, 1e-6f);

    SetViewAngles(kHalfPi, 0, 0);
    v = Vertex_At(1, 0, 0);
    ProjectVertices(1, &v);
    EXPECT_NEAR(v.viewZ, 1, 1e-6f);  // yaw -90 about Y takes x to z
}

TEST_F(View3D, GameStartUpPitch) {
    // About 30 degrees: the negated pitch tips y towards -z, giving cos 30 = 0.866 and -sin 30 =
    // -0.5.
    SetViewAngles(0, 0.5235987f, 0);
    MeshVertex v = Vertex_At(0, 1, 0);
    ProjectVertices(1, &v);
    EXPECT_NEAR(v.viewY, 0.8660254f, 1e-6f);
    EXPECT_NEAR(v.viewZ, -0.5f, 1e-6f);
}

TEST_F(View3D, ZeroViewAnglesGiveTheIdentityAndClearTheDepth) {
    SetScreenCentre(10, 20, 3);
    SetViewAngles(0, 0, 0);
    Expect_Matrix_Near(ViewMatrix, kIdentity, 0.0f);
    Expect_Matrix_Near(CombinedMatrix, kIdentity, 0.0f);
}

TEST_F(View3D, StackMatrixReplacesTheWorldInTheCombined) {
    const Matrix34 world = Translation(100, 0, 0);
    SetWorldMatrix(&world);
    SetScreenCentre(0, 0, 2);
    MatrixStack.entry[0] = Translation(0, 1, 0);
    ASSERT_EQ(MatrixStack_Push(&MatrixStack), 1);
    // Push copies the old top upward, so entry 1 has to be written after it, or it would still
    // hold the y translation.
    MatrixStack.entry[1] = Translation(0, 0, 5);
    EXPECT_EQ(SetStackMatrix(&MatrixStack), 1);
    // Stack top 5 plus view depth 2 makes 7; neither the world's x of 100 nor entry 0's y of 1
    // takes part.
    Expect_Matrix_Near(CombinedMatrix, Translation(0, 0, 7), 0.0f);
    Expect_Matrix_Near(WorldMatrix, world, 0.0f);

    // A top index that names no entry is refused.
    Matrix34Stack broken{};
    broken.top = MATRIX_STACK_SIZE;
    EXPECT_EQ(SetStackMatrix(&broken), 0);
    broken.top = -1;
    EXPECT_EQ(SetStackMatrix(&broken), 0);
    // A refused call leaves the previous combined matrix in place.
    Expect_Matrix_Near(CombinedMatrix, Translation(0, 0, 7), 0.0f);
}

TEST_F(View3D, StackHoldsAHundredLevels) {
    Matrix34Stack stack{};
    stack.entry[0] = Translation(1, 2, 3);
    for (int i = 1; i < MATRIX_STACK_SIZE; ++i) {
        ASSERT_EQ(MatrixStack_Push(&stack), 1) << i;
        EXPECT_EQ(stack.top, i);
    }
    // Each push copied the entry below, so the base translation has travelled up to entry 99.
    Expect_Matrix_Near(stack.entry[MATRIX_STACK_SIZE - 1], Translation(1, 2, 3), 0.0f);
    EXPECT_EQ(MatrixStack_Push(&stack), 0);  // full: entry 99 is the last
    EXPECT_EQ(stack.top, MATRIX_STACK_SIZE - 1);
    for (int i = MATRIX_STACK_SIZE - 1; i > 0; --i) ASSERT_EQ(MatrixStack_Pop(&stack), 1) << i;
    EXPECT_EQ(stack.top, 0);
    EXPECT_EQ(MatrixStack_Pop(&stack), 0);  // the base entry stays
    EXPECT_EQ(stack.top, 0);
}
