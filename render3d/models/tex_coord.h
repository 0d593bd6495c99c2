// Texture coordinates of model faces in the bound driver's form.
#pragma once

#include "render3d/math/mesh.h"

// A coordinate in 0..1 as the active driver reads it: Glide 0..255, software
// 16.16 fixed point, Direct3D 0..1.
MeshTexCoord Model_Driver_Coord(float v);
