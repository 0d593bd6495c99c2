/*
 * Runs vector and matrix operations into shared globals. The cross product and the point transform
 * both write FaceNormal, so each destroys the other's result.
 */
#include "render3d/math/vector_ops.h"

Vec3 FaceNormal{};
float DotResult = 0.0f;
Matrix34 MatrixResult{};

void Vec3_Cross(const Vec3* a, const Vec3* b) {
    // The operands are swapped: a = (1, 0, 0) and b = (0, 1, 0) give z = -1.
    const Vec3 p = *b;
    const Vec3 q = *a;
    FaceNormal = Vec3{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
}

void Vec3_Dot(float ax, float ay, float az, float bx, float by, float bz) {
    DotResult = ax * bx + ay * by + az * bz;
}

void Vec3_Transform_To_Result(const Vec3* p, const Matrix34* m) {
    Vec3_Transform(&FaceNormal, p, m);
}

void Matrix34_Multiply_To_Result(const Matrix34* a, const Matrix34* b) {
    Matrix34_Multiply(&MatrixResult, a, b);
}
