/*
 * Holds the world and view matrices and keeps their product current: each setter here that changes
 * one of the two rebuilds CombinedMatrix at once. SetStackMatrix puts another product there
 * without touching WorldMatrix, so the next setter call replaces it. ProjectVertices reads
 * whatever product was stored last.
 */
#include "render3d/math/view.h"

namespace {

constexpr Matrix34 kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};

void Recompute_Combined() {
    Matrix34_Multiply(&CombinedMatrix, &WorldMatrix, &ViewMatrix);
}

}  // namespace

Matrix34 WorldMatrix = kIdentity;
Matrix34 ViewMatrix = kIdentity;
Matrix34 CombinedMatrix = kIdentity;
ScreenCentre3 ScreenCentre{};

void SetWorldMatrix(const Matrix34* m) {
    WorldMatrix = *m;
    Recompute_Combined();
}

void GetWorldMatrix(Matrix34* out) {
    *out = WorldMatrix;
}

void SetViewMatrix(const Matrix34* m) {
    ViewMatrix = *m;
    Recompute_Combined();
}

void GetViewMatrix(Matrix34* out) {
    *out = ViewMatrix;
}

void SetScreenCentre(i32 x, i32 y, float depth) {
    ScreenCentre.x = static_cast<float>(x);
    ScreenCentre.y = static_cast<float>(y);
    ScreenCentre.depth = depth;
    ViewMatrix.m[11] = depth;
    Recompute_Combined();
}

void SetViewAngles(float yaw, float pitch, float roll) {
    Matrix34 z;
    Matrix34 x;
    Matrix34 y;
    Matrix34 zx;
    Matrix_From_Rotate_Z(&z, -roll);
    Matrix_From_Rotate_X(&x, -pitch);
    Matrix_From_Rotate_Y(&y, -yaw);
    Matrix34_Multiply(&zx, &z, &x);
    // The whole view matrix is replaced, its depth in m[11] included, so SetScreenCentre has to
    // come after this call for its depth to hold.
    Matrix34_Multiply(&ViewMatrix, &zx, &y);
    Recompute_Combined();
}

i32 SetStackMatrix(const Matrix34Stack* stack) {
    if (stack->top < 0 || stack->top >= MATRIX_STACK_SIZE) return 0;
    Matrix34_Multiply(&CombinedMatrix, &stack->entry[stack->top], &ViewMatrix);
    return 1;
}

i32 ProjectVertices(i32 count, MeshVertex* vertices) {
    for (i32 i = 0; i < count; ++i) {
        MeshVertex& v = vertices[i];
        const Vec3 position{v.x, v.y, v.z};
        Vec3 view;
        Vec3_Transform(&view, &position, &CombinedMatrix);
        v.viewX = view.x;
        v.viewY = view.y;
        v.viewZ = view.z;
        v.screenX = ScreenCentre.x + view.x;
        // With the centre at y 240, a view y of 10 lands on row 230.
        v.screenY = ScreenCentre.y - view.y;
    }
    return 1;
}
