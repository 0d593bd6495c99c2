/*
 * Builds a textured cube for .X output. X_Cube makes the bare mesh, and X_Textured_Cube_Frame adds
 * one material and wraps the mesh in a rotated frame. Sides are numbered axis * 2 + side, which is
 * also the index into uv.
 */
#include "tools/formats/x_cube.h"

#include <utility>

XMeshData X_Cube(float half, const std::array<std::array<float, 4>, 6>& uv) {
    XMeshData mesh;
    mesh.name = "cube";
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const int s = axis * 2 + side;
            // A corner is a 3-bit number: bit 0 picks +x, bit 1 +y, bit 2 +z. For axis 0, side 1
            // the quad is 1, 3, 7, 5.
            const int bit = 1 << axis, p = 1 << ((axis + 1) % 3), q = 1 << ((axis + 2) % 3);
            const int base = side ? bit : 0;
            int quad[4] = {base, base | p, base | p | q, base | q};
            // Opposite sides need opposite winding to both face outwards: axis 0, side 0 turns
            // from 0, 2, 6, 4 into 0, 4, 6, 2.
            if (side == 0) std::swap(quad[1], quad[3]);
            const float corner_u[4] = {uv[s][0], uv[s][2], uv[s][2], uv[s][0]};
            const float corner_v[4] = {uv[s][1], uv[s][1], uv[s][3], uv[s][3]};
            XFace face;
            for (int k = 0; k < 4; ++k) {
                const int c = quad[k];
                // Corners are not shared between sides, since each side needs its own texture
                // coordinates.
                face.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
                mesh.vertices.push_back(
                    {c & 1 ? half : -half, c & 2 ? half : -half, c & 4 ? half : -half});
                mesh.texCoords.push_back({corner_u[k], corner_v[k]});
            }
            mesh.faces.push_back(face);
        }
    return mesh;
}

XFrame X_Textured_Cube_Frame(float half, const std::array<std::array<float, 4>, 6>& uv,
                             const char* texture, const std::array<float, 9>& rows) {
    XMeshData mesh = X_Cube(half, uv);
    XMaterialData material;
    material.texture = texture;
    // One entry per face, all pointing at material 0.
    mesh.faceMaterials.assign(mesh.faces.size(), 0);
    mesh.materials = {material};
    const std::array<float, 9>& r = rows;
    XFrame f;
    f.name = "CUBE";
    f.matrix = std::array<float, 16>{r[0], r[1], r[2], 0, r[3], r[4], r[5], 0,
                                     r[6], r[7], r[8], 0, 0,    0,    0,    1};
    f.meshes = {mesh};
    return f;
}
