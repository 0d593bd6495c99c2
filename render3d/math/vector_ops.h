// Vector and matrix operations that leave their results in global result
// registers, where the drivers pick them up.
#pragma once

#include "render3d/math/matrix.h"

// The last face normal computed, and the result of Vec3_Cross and
// Vec3_Transform_To_Result.
extern Vec3 FaceNormal;
// The result of Vec3_Dot.
extern float DotResult;
// The result of Matrix34_Multiply_To_Result.
extern Matrix34 MatrixResult;

// FaceNormal = b x a.
void Vec3_Cross(const Vec3* a, const Vec3* b);
// DotResult = a . b.
void Vec3_Dot(float ax, float ay, float az, float bx, float by, float bz);
// FaceNormal = p transformed by m.
void Vec3_Transform_To_Result(const Vec3* p, const Matrix34* m);
// MatrixResult = a then b.
void Matrix34_Multiply_To_Result(const Matrix34* a, const Matrix34* b);
