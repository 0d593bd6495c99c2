// Meshes under Glide: the transforms into the driver's vertex buffer and the
// mesh entries, which light and draw each face at once.
#include <algorithm>
#include <cmath>

#include "engine/display/driver_table.h"
#include "render3d/glide/glide_driver.h"
#include "render3d/math/lighting.h"
#include "render3d/math/render_state.h"
#include "render3d/math/transform_buffer.h"
#include "render3d/models/model_draw.h"

namespace {

// Leaves alpha alone, so the entry keeps the value it had until Light_Entry sets it.
void Store_Snapped(i32 i, const ScreenPoint& p) {
    GrVertex& v = Glide_Vertex_Buffer.entry[i];
    v.x = Glide_Snap(p.x);
    v.y = Glide_Snap(p.y);
    v.ooz = p.depth + DEPTH_BASE;
}

// For the shatter and fling transforms, whose points carry their own alpha. Depth is snapped here
// as well as x and y.
void Store_Faded_Glide(i32 i, const ScreenPoint& p) {
    GrVertex& v = Glide_Vertex_Buffer.entry[i];
    v.x = Glide_Snap(p.x);
    v.y = Glide_Snap(p.y);
    v.ooz = Glide_Snap(p.depth + DEPTH_BASE);
    v.a = p.alpha;
}

// Turns a direction by the nine rotation terms of CombinedMatrix, with no translation, as normals
// need.
Vec3 Rotated(float x, float y, float z) {
    const float* m = CombinedMatrix.m;
    return {x * m[0] + y * m[3] + z * m[6], x * m[1] + y * m[4] + z * m[7],
            x * m[2] + y * m[5] + z * m[8]};
}

// Packs the colour the last lighting call left in LitColor, so it must follow that call directly.
// alpha is already in the top byte: 0xff000000 with red 255, green 128 and blue 0 gives
// 0xffff8000.
u32 Lit_Glide(u32 alpha) {
    return alpha | static_cast<u32>(LitColor.red) << 16 | static_cast<u32>(LitColor.green) << 8 |
           static_cast<u32>(LitColor.blue);
}

// Skips entries the transform did not write and vertex numbers outside the mesh, so a bad face
// index reads nothing.
void Light_Entry(i32 entry, const MeshVertex* vertices, i32 vertexCount, i32 vertex) {
    if (!Glide_Vertex_Buffer.Written(entry) || vertex < 0 || vertex >= vertexCount) return;
    const GlideDriverState& s = Glide_State;
    GrVertex& e = Glide_Vertex_Buffer.entry[entry];
    // BlendFactor holds alpha in its top byte: 0x80000000 gives 128. In the other draw modes the
    // alpha stored by the transform is kept.
    if (ModelDrawMode == 0) e.a = static_cast<float>(BlendFactor >> 24);
    if (TextureSwitch) {
        const MeshVertex& p = vertices[vertex];
        const Vec3 n = Rotated(p.nx, p.ny, p.nz);
        Light_Point_Color_Float(&n, s.red, s.green, s.blue);
        e.r = LitColorF.red;
        e.g = LitColorF.green;
        e.b = LitColorF.blue;
    } else {
        e.r = s.red;
        e.g = s.green;
        e.b = s.blue;
    }
}

// With indexed vertices entry i belongs to vertex i and is lit once, however many faces share it.
// Otherwise each face has three entries of its own: face 4 uses 12, 13 and 14.
void Light_Entries_Glide(const MeshVertex* vertices, i32 vertexCount, const MeshFace* faces,
                         i32 faceCount) {
    if (IndexedVertices) {
        for (i32 i = 0; i < vertexCount; ++i) Light_Entry(i, vertices, vertexCount, i);
        return;
    }
    for (i32 i = 0; i < faceCount; ++i) {
        Light_Entry(3 * i, vertices, vertexCount, faces[i].a);
        Light_Entry(3 * i + 1, vertices, vertexCount, faces[i].b);
        Light_Entry(3 * i + 2, vertices, vertexCount, faces[i].c);
    }
}

// Draws through the pointer in the driver state, not through the library's entry directly, so the
// triangle routine set there applies to meshes too.
void Draw_Entries(const i32 e[3]) {
    Glide_State.triangle(&Glide_Vertex_Buffer.entry[e[0]], &Glide_Vertex_Buffer.entry[e[1]],
                         &Glide_Vertex_Buffer.entry[e[2]]);
}

// Lights every entry before the first triangle, because each triangle is sent with the colours its
// entries hold at that moment.
void Draw_Gouraud(const MeshVertex* vertices, i32 vertexCount, const Vec3* normals,
                  const MeshFace* faces, i32 faceCount) {
    Light_Entries_Glide(vertices, vertexCount, faces, faceCount);
    for (i32 i = 0; i < faceCount; ++i) {
        i32 e[3];
        // Face finds the three entries of face i and refuses the face when they cannot be used.
        if (!Glide_Vertex_Buffer.Face(faces[i], i, e)) continue;
        // In draw mode 0 a face is kept only when the sign of its view z is negative. The other
        // modes draw both sides.
        if (ModelDrawMode == 0 && !std::signbit(Face_View_Z(faces[i], normals))) continue;
        if (Glide_State.textureCombine) Glide_Face_Texels(faces[i], e);
        Draw_Entries(e);
    }
}

// The alpha of a lit flat face.
u32 Flat_Alpha(const GrVertex& first) {
    if (ModelDrawMode == 0) return BlendFactor;
    if (Glide_State.textureCombine && ModelEffectTime == 0) return BlendFactor;
    // Back from the float alpha of the entry to the top byte: 127.6 rounds to 128 and gives
    // 0x80000000. The alpha must lie within 0 to 255.
    return static_cast<u32>(Float_To_Int(std::round(first.a))) << 24;
}

// One colour for each face, set as Glide's constant colour just before its triangle. When lit, it
// comes from the face normal, not from the vertex normals.
void Draw_Flat(const Vec3* normals, const MeshFace* faces, i32 faceCount) {
    GlideDriverState& s = Glide_State;
    for (i32 i = 0; i < faceCount; ++i) {
        const MeshFace& f = faces[i];
        i32 e[3];
        if (!Glide_Vertex_Buffer.Face(f, i, e)) continue;
        const float d = Face_View_Z(f, normals);
        if (d > FRONT_FACING && ModelDrawMode == 0) continue;
        if (s.textureCombine) Glide_Face_Texels(f, e);
        u32 colour = s.colour;
        if (TextureSwitch) {
            const Vec3& n = normals[f.normal];
            const Vec3 view = Rotated(n.x, n.y, n.z);
            Light_Point_Color(&view, s.red, s.green, s.blue);
            colour = Lit_Glide(Flat_Alpha(Glide_Vertex_Buffer.entry[e[0]]));
        } else if (s.textureCombine) {
            Glide_Bind_Texture(nullptr);
            colour = 0xff0000ffu;
        } else {
            Glide_Combine_Local(GR_COMBINE_FACTOR_ZERO);
            Glide.grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA,
                                       GR_BLEND_ONE, GR_BLEND_ZERO);
        }
        Glide.grConstantColorValue(colour);
        Draw_Entries(e);
    }
}

}  // namespace

// The model loader keeps a face's coordinates in texels under this driver.
void Glide_Face_Texels(const MeshFace& f, const i32 e[3]) {
    // Entries can be shared between faces that map the texture differently, so this has to run
    // directly before each face is drawn.
    const float u[3] = {f.ua.f, f.ub.f, f.uc.f};
    const float v[3] = {f.va.f, f.vb.f, f.vc.f};
    for (int k = 0; k < 3; ++k) {
        Glide_Vertex_Buffer.entry[e[k]].tmuvtx[0].sow = u[k];
        Glide_Vertex_Buffer.entry[e[k]].tmuvtx[0].tow = v[k];
    }
}

// Fills the vertex buffer for the draw calls that follow; the callback turns each projected point
// into a Glide vertex.
void Glide_Transform_Vertices(const Matrix34* m, MeshVertex* vertices, void** out, i32 count) {
    Glide_Vertex_Buffer.Plain(*m, vertices, count, out, Store_Snapped);
}

// Takes no matrix, and stores x and y as they come, without snapping.
void Glide_Transform_Vertices_Offset(MeshVertex* vertices, void** out, i32 count) {
    Glide_Vertex_Buffer.Offset(vertices, count, out, [](i32 i, const ScreenPoint& p) {
        GrVertex& v = Glide_Vertex_Buffer.entry[i];
        v.x = p.x;
        v.y = p.y;
        v.ooz = p.depth + DEPTH_BASE;
    });
}

void Glide_Transform_Vertices_Shatter(const Matrix34* m, MeshVertex* vertices, void** out,
                                      const MeshFace* faces, i32 faceCount, i32 seed) {
    Glide_Vertex_Buffer.Shatter(*m, vertices, faces, faceCount, seed, out, Store_Faded_Glide);
}

// The fling state lives in Glide_State and so carries over from one call to the next.
void Glide_Transform_Vertices_Fling(const Matrix34* m, MeshVertex* vertices, void** out, i32 count,
                                    i32 key, i32 variant) {
    Glide_Vertex_Buffer.Fling(&Glide_State.fling, *m, vertices, count, key, variant, out,
                              Store_Faded_Glide);
}

// Works on the entries of the last transform. Iterated colour lights each vertex; any other colour
// source gives each face one constant colour.
void Glide_Draw_Mesh(MeshVertex* vertices, i32 vertexCount, const Vec3* normals, i32,
                     const MeshFace* faces, i32 faceCount, Texture*) {
    if (Glide_State.colourSource == GLIDE_ITERATED)
        Draw_Gouraud(vertices, vertexCount, normals, faces, faceCount);
    else
        Draw_Flat(normals, faces, faceCount);
}

// Uses the face's vertex numbers directly as entry numbers, so it suits a transform that stored
// one entry for each vertex. Nothing is lit or given texels again: the faces show what the entries
// already hold.
void Glide_Add_Faces(MeshVertex*, i32, const Vec3* normals, i32, const MeshFace* faces,
                     i32 faceCount) {
    for (i32 i = 0; i < faceCount; ++i) {
        const MeshFace& f = faces[i];
        const i32 e[3] = {f.a, f.b, f.c};
        if (!Glide_Vertex_Buffer.Holds(e) || Face_View_Z(f, normals) > FRONT_FACING) continue;
        Draw_Entries(e);
    }
}

// Projects the vertices itself and does not use the driver's vertex buffer. Returns 0 when
// ProjectVertices refuses them, otherwise 1, even if every face was skipped.
i32 Glide_Draw_Mesh_Flat(MeshVertex* vertices, i32 vertexCount, const u16* indices,
                         i32 indexCount) {
    if (!ProjectVertices(vertexCount, vertices)) return 0;
    const GlideDriverState& s = Glide_State;
    // Indices left over after the last full triple are ignored: with 8 indices the faces start at
    // 0 and 3, and the last two are not read.
    for (i32 i = 0; i + 2 < indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount)
            continue;
        MeshVertex* a = &vertices[indices[i]];
        MeshVertex* b = &vertices[indices[i + 1]];
        MeshVertex* c = &vertices[indices[i + 2]];
        u32 colour = 0;
        if (s.textureCombine) {
            // A zero low byte in the result means the face is not to be drawn.
            if ((Light_Face_Color_Modulated(a, b, c, s.red, s.green, s.blue) & 0xff) == 0) continue;
            colour = Lit_Glide(BlendFactor);
        } else {
            if (!Light_Face_Color(a, b, c, s.red, s.green, s.blue)) continue;
            colour = Lit_Glide(0xff000000u);
        }
        // Set before the draw, since the triangle takes its colour from this constant.
        Glide.grConstantColorValue(colour);
        Glide_Draw_Triangle(a, b, c);
    }
    return 1;
}
