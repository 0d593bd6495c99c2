// A cube of the given half side as an .X mesh: six quads of four vertices
// each (24 vertices), side s mapped onto the texture rectangle uv[s]
// (u0, v0, u1, v1), every quad clockwise on the page when it faces a viewer
// looking along +z.
#pragma once

#include <array>
#include <utility>

#include "tools/x_writer.h"

inline XMeshData X_Cube(float half, const std::array<std::array<float, 4>, 6>& uv) {
    XMeshData mesh;
    mesh.name = "cube";
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const int s = axis * 2 + side;
            const int bit = 1 << axis, p = 1 << ((axis + 1) % 3), q = 1 << ((axis + 2) % 3);
            const int base = side ? bit : 0;
            int quad[4] = {base, base | p, base | p | q, base | q};
            if (side == 0) std::swap(quad[1], quad[3]);
            const float corner_u[4] = {uv[s][0], uv[s][2], uv[s][2], uv[s][0]};
            const float corner_v[4] = {uv[s][1], uv[s][1], uv[s][3], uv[s][3]};
            XFace face;
            for (int k = 0; k < 4; ++k) {
                const int c = quad[k];
                face.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
                mesh.vertices.push_back(
                    {c & 1 ? half : -half, c & 2 ? half : -half, c & 4 ? half : -half});
                mesh.texCoords.push_back({corner_u[k], corner_v[k]});
            }
            mesh.faces.push_back(face);
        }
    return mesh;
}
