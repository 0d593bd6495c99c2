// The affine transform of the 3D renderer and the small vector it works on.
#pragma once

// Three floats: a position, a direction or a normal.
struct Vec3 {
    float x;
    float y;
    float z;
};

// An affine transform for row vectors: m[0..2], m[3..5] and m[6..8] are the
// images of the x, y and z axes, m[9..11] the translation.
//   x' = x*m0 + y*m3 + z*m6 + m9
//   y' = x*m1 + y*m4 + z*m7 + m10
//   z' = x*m2 + y*m5 + z*m8 + m11
// It is a row-major 4x4 matrix with its constant fourth column dropped.
struct Matrix34 {
    float m[12];
};

static_assert(sizeof(Vec3) == 12);
static_assert(sizeof(Matrix34) == 48);

// m becomes the identity.
void Matrix34_Identity(Matrix34* m);

// dst takes the first three floats of each of the four rows of src, a
// row-major 4x4 matrix.
void Matrix44_To_Matrix34(const float* src, Matrix34* dst);

// Rotations by a radians about one axis, with translation 0.
void Matrix_From_Rotate_X(Matrix34* out, float a);
void Matrix_From_Rotate_Y(Matrix34* out, float a);
void Matrix_From_Rotate_Z(Matrix34* out, float a);

// out = in transformed by m. out may be in.
void Vec3_Transform(Vec3* out, const Vec3* in, const Matrix34* m);

// out = a followed by b. out may be a or b: the product is built aside and
// stored at the end.
void Matrix34_Multiply(Matrix34* out, const Matrix34* a, const Matrix34* b);
