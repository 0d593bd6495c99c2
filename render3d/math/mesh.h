// The vertex and face records of meshes: models keep them, the model files
// store them as they are in memory, and the display drivers draw them.
#pragma once

#include "platform/types.h"

// One mesh vertex. The position, texture coordinates and normal come from the
// model; the view and screen fields are written each time it is projected.
struct MeshVertex {
    float x;  // position in model (frame) space
    float y;
    float z;
    float u;  // texture coordinates, 0..1
    float v;
    float viewX;  // position in view space; viewZ is the depth
    float viewY;
    float viewZ;
    float screenX;  // centre x + view x
    float screenY;  // centre y - view y
    float nx;       // unit vertex normal, for per-vertex lighting
    float ny;
    float nz;
};

// A face texture coordinate in the bound driver's form: a float in 0..1
// (Direct3D), a float in 0..255 (Glide), or a 16.16 fixed-point fraction
// (software driver). Model files hold floats in 0..1.
union MeshTexCoord {
    float f;
    i32 fixed;
};

// One triangle of a mesh.
struct MeshFace {
    i32 a;  // vertex indices
    i32 b;
    i32 c;
    i32 normal;  // index into the mesh's face-normal array (Vec3 records)
    MeshTexCoord ua;
    MeshTexCoord ub;
    MeshTexCoord uc;
    MeshTexCoord va;
    MeshTexCoord vb;
    MeshTexCoord vc;
};

static_assert(sizeof(MeshVertex) == 52);
static_assert(sizeof(MeshFace) == 40);
