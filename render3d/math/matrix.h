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
