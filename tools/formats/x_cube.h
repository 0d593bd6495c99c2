// A cube of the given half side as an .X mesh: six quads of four vertices
// each (24 vertices), side s mapped onto the texture rectangle uv[s]
// (u0, v0, u1, v1), every quad clockwise on the page when it faces a viewer
// looking along +z.
#pragma once

#include <array>

#include "tools/formats/x_writer.h"

XMeshData X_Cube(float half, const std::array<std::array<float, 4>, 6>& uv);

// The cube drawn with one material of the named texture, in a frame named
// "CUBE" turned by the given rotation rows.
XFrame X_Textured_Cube_Frame(float half, const std::array<std::array<float, 4>, 6>& uv,
                             const char* texture, const std::array<float, 9>& rows);
