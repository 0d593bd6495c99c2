/*
 * Builds, applies and combines affine transforms for row vectors. The rotation builders write a
 * full 4x4 matrix and pass it through the converter that drops the fourth column. Multiplying a by
 * b gives the transform that applies a first, and the point transform follows the same layout.
 */
#include "render3d/math/matrix.h"

#include <cmath>

void Matrix34_Identity(Matrix34* m) {
    *m = Matrix34{};
    m->m[0] = 1.0f;
    m->m[4] = 1.0f;
    m->m[8] = 1.0f;
}

void Matrix44_To_Matrix34(const float* src, Matrix34* dst) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            dst->m[row * 3 + col] = src[row * 4 + col];
        }
    }
}

namespace {

// The rotations are written as the 4x4 row-major form and converted, so the
// three builders share one layout.
void From_Rows44(Matrix34* out, const float (&rows)[16]) {
    Matrix44_To_Matrix34(rows, out);
}

}  // namespace

// A positive angle turns the y axis towards z: the image of (0, 1, 0) is (0, c, s).
void Matrix_From_Rotate_X(Matrix34* out, float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    From_Rows44(out, {1, 0, 0, 0,   //
                      0, c, s, 0,   //
                      0, -s, c, 0,  //
                      0, 0, 0, 1});
}

// A positive angle turns the z axis towards x, so a quarter turn takes (1, 0, 0) to (0, 0, -1).
void Matrix_From_Rotate_Y(Matrix34* out, float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    From_Rows44(out, {c, 0, -s, 0,  //
                      0, 1, 0, 0,   //
                      s, 0, c, 0,   //
                      0, 0, 0, 1});
}

void Matrix_From_Rotate_Z(Matrix34* out, float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    From_Rows44(out, {c, s, 0, 0,   //
                      -s, c, 0, 0,  //
                      0, 0, 1, 0,   //
                      0, 0, 0, 1});
}

void Vec3_Transform(Vec3* out, const Vec3* in, const Matrix34* m) {
    const float* t = m->m;
    // Copied first, because with out equal to in the write to out->x would spoil the two lines
    // after it.
    const Vec3 p = *in;
    out->x = p.x * t[0] + p.y * t[3] + p.z * t[6] + t[9];
    out->y = p.x * t[1] + p.y * t[4] + p.z * t[7] + t[10];
    out->z = p.x * t[2] + p.y * t[5] + p.z * t[8] + t[11];
}

void Matrix34_Multiply(Matrix34* out, const Matrix34* a, const Matrix34* b) {
    const float* x = a->m;
    const float* y = b->m;
    Matrix34 r;
    // Rows 0..2 and the translation (row 3) all go through b's 3x3 part; only
    // the translation then adds b's own translation.
    for (int row = 0; row < 4; ++row) {
        const float p = x[row * 3 + 0];
        const float q = x[row * 3 + 1];
        const float s = x[row * 3 + 2];
        for (int col = 0; col < 3; ++col) {
            r.m[row * 3 + col] = p * y[col] + q * y[3 + col] + s * y[6 + col];
        }
    }
    // The dropped fourth column would hold 1 in the translation row and 0 in the others, which is
    // why only this row picks up b's translation.
    r.m[9] += y[9];
    r.m[10] += y[10];
    r.m[11] += y[11];
    *out = r;
}
