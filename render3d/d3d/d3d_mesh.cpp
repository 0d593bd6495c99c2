// Meshes under Direct3D: the transforms into the driver's vertex buffer, the
// face queue that collects a model's faces lit flat or per vertex, and its
// flush as one draw call.
#include <algorithm>
#include <cmath>

#include "engine/display/driver_table.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/math/lighting.h"
#include "render3d/math/render_state.h"
#include "render3d/math/transform_buffer.h"
#include "render3d/models/model_draw.h"

namespace {

// Faces naming entries the last transform did not write are not drawn.
TransformBuffer<D3DTLVERTEX, D3D_VERTEX_BUFFER_SIZE> Buffer;
D3DTLVERTEX Face_Queue[D3D_FACE_QUEUE_SIZE][3];
i32 Queue_Count = 0;

// The entries are copied, so the next transform may reuse the buffer before the flush without
// disturbing queued faces. Faces beyond the queue's size are dropped.
void Queue(const i32 e[3], const float u[3], const float v[3], const u32 colour[3]) {
    if (Queue_Count >= D3D_FACE_QUEUE_SIZE) return;
    D3DTLVERTEX* out = Face_Queue[Queue_Count++];
    for (int k = 0; k < 3; ++k) {
        out[k] = Buffer.entry[e[k]];
        out[k].rhw = 1.0f;
        out[k].tu = u[k];
        out[k].tv = v[k];
        out[k].color = colour[k];
    }
}

// Takes the alpha already in the top byte and reads the shared LitColor, so it must directly
// follow the lighting call.
u32 Lit(u32 alpha) {
    return alpha | static_cast<u32>(LitColor.red) << 16 | static_cast<u32>(LitColor.green) << 8 |
           static_cast<u32>(LitColor.blue);
}

// The effect alpha of an entry in an effect, else BlendFactor.
u32 Alpha_Of(const D3DTLVERTEX& entry) {
    // In an effect the top byte was stored by Store_Faded and must survive lighting.
    return ModelDrawMode ? (entry.color & 0xff000000u) : BlendFactor;
}

// Writes a lit colour into each usable buffer entry for the Gouraud path. The layout depends on
// the last transform: one entry per vertex, or three entries per face.
void Light_Entries(const MeshVertex* vertices, i32 vertexCount, const MeshFace* faces,
                   i32 faceCount) {
    D3DDriverState& s = D3D_State;
    const float* m = CombinedMatrix.m;
    auto light = [&](i32 entry, i32 vertex) {
        // Entries the transform did not write, and vertex numbers out of range, are passed over.
        if (!Buffer.Written(entry) || vertex < 0 || vertex >= vertexCount) return;
        D3DTLVERTEX& e = Buffer.entry[entry];
        // With lighting off the entry takes the current colour unchanged.
        if (!TextureSwitch) {
            e.color = s.colour;
            return;
        }
        const MeshVertex& p = vertices[vertex];
        // The normal is a direction, so it goes through the matrix's 3x3 part only, without the
        // translation.
        const Vec3 n{p.nx * m[0] + p.ny * m[3] + p.nz * m[6],
                     p.nx * m[1] + p.ny * m[4] + p.nz * m[7],
                     p.nx * m[2] + p.ny * m[5] + p.nz * m[8]};
        Light_Point_Color(&n, s.red, s.green, s.blue);
        // The old alpha is read out of the entry before its colour is overwritten.
        e.color = Lit(Alpha_Of(e));
    };
    if (IndexedVertices) {
        for (i32 i = 0; i < vertexCount; ++i) light(i, i);
        return;
    }
    for (i32 i = 0; i < faceCount; ++i) {
        // Corner k of face i is entry 3 * i + k, so face 2 uses entries 6, 7 and 8.
        light(3 * i, faces[i].a);
        light(3 * i + 1, faces[i].b);
        light(3 * i + 2, faces[i].c);
    }
}

// Texture coordinates come from the face, not the vertex, so faces sharing a vertex can map it
// differently.
void Face_Coords(const MeshFace& f, float u[3], float v[3]) {
    u[0] = f.ua.f;
    u[1] = f.ub.f;
    u[2] = f.uc.f;
    v[0] = f.va.f;
    v[1] = f.vb.f;
    v[2] = f.vc.f;
}

void Queue_Gouraud(const MeshVertex* vertices, i32 vertexCount, const Vec3* normals,
                   const MeshFace* faces, i32 faceCount) {
    // Lighting must come first, because the loop below copies the entries' colours into the queue.
    Light_Entries(vertices, vertexCount, faces, faceCount);
    for (i32 i = 0; i < faceCount; ++i) {
        const MeshFace& f = faces[i];
        i32 e[3];
        if (!Buffer.Face(f, i, e)) continue;
        // Outside effects only faces with a negative view z, those turned to the viewer, are kept;
        // effects show both sides.
        if (ModelDrawMode == 0 && !std::signbit(Face_View_Z(f, normals))) continue;
        float u[3], v[3];
        Face_Coords(f, u, v);
        const u32 colour[3] = {Buffer.entry[e[0]].color, Buffer.entry[e[1]].color,
                               Buffer.entry[e[2]].color};
        Queue(e, u, v, colour);
    }
}

// Lights each face once by its face normal and gives all three corners that colour.
void Queue_Flat(const Vec3* normals, const MeshFace* faces, i32 faceCount) {
    D3DDriverState& s = D3D_State;
    const float* m = CombinedMatrix.m;
    for (i32 i = 0; i < faceCount; ++i) {
        const MeshFace& f = faces[i];
        i32 e[3];
        if (!Buffer.Face(f, i, e)) continue;
        const float d = Face_View_Z(f, normals);
        // The margin also drops faces seen almost edge-on: -0.03 is skipped and -0.2 is drawn.
        // Effects skip this test.
        if (d > -0.05f && ModelDrawMode == 0) continue;
        u32 c = s.colour;
        if (TextureSwitch) {
            const Vec3& n = normals[f.normal];
            // Face_View_Z already gave the z component, so only x and y are worked out here.
            const Vec3 view{n.x * m[0] + n.y * m[3] + n.z * m[6],
                            n.x * m[1] + n.y * m[4] + n.z * m[7], d};
            Light_Point_Color(&view, s.red, s.green, s.blue);
            c = Lit(Alpha_Of(Buffer.entry[e[0]]));
            // The lit colour becomes the current colour, so D3D_Add_Faces called afterwards queues
            // its faces in the colour of the last face lit.
            s.colour = c;
        }
        float u[3], v[3];
        Face_Coords(f, u, v);
        const u32 colour[3] = {c, c, c};
        Queue(e, u, v, colour);
    }
}

// Sets the position only; colour and texture coordinates of the entry keep their values. Entries
// past the buffer are ignored.
void Store_Position(i32 i, const ScreenPoint& p, float depth) {
    if (i >= D3D_VERTEX_BUFFER_SIZE) return;
    Buffer.entry[i].sx = p.x;
    Buffer.entry[i].sy = p.y;
    Buffer.entry[i].sz = depth;
}

// Faded entries carry their own alpha, which Alpha_Of later picks up, and their depth goes without
// the 0.1 offset.
void Store_Faded(i32 i, const ScreenPoint& p) {
    if (i >= D3D_VERTEX_BUFFER_SIZE) return;
    Store_Position(i, p, p.depth * D3D_DEPTH_SCALE);
    Buffer.entry[i].color = Alpha_Bits(p.alpha);
}

}  // namespace

void D3D_Transform_Vertices(const Matrix34* m, MeshVertex* vertices, void** out, i32 count) {
    Buffer.Plain(*m, vertices, count, out, [](i32 i, const ScreenPoint& p) {
        // A depth sum of 300 becomes 0.1 + 0.1 = 0.2.
        Store_Position(i, p, p.depth * D3D_DEPTH_SCALE + 0.1f);
    });
}

void D3D_Transform_Vertices_Offset(MeshVertex* vertices, void** out, i32 count) {
    Buffer.Offset(vertices, count, out, [](i32 i, const ScreenPoint& p) {
        // The extra 100 pushes the faces back by 100 x 0.000333 = 0.033 compared with the plain
        // transform.
        Store_Position(i, p, (p.depth + 100.0f) * D3D_DEPTH_SCALE + 0.1f);
    });
}

void D3D_Transform_Vertices_Shatter(const Matrix34* m, MeshVertex* vertices, void** out,
                                    const MeshFace* faces, i32 faceCount, i32 seed) {
    Buffer.Shatter(*m, vertices, faces, faceCount, seed, out, Store_Faded);
}

void D3D_Transform_Vertices_Fling(const Matrix34* m, MeshVertex* vertices, void** out, i32 count,
                                  i32 key, i32 variant) {
    // The fling state lives in D3D_State, so it lasts from one call to the next.
    Buffer.Fling(&D3D_State.fling, *m, vertices, count, key, variant, out, Store_Faded);
}

// Nothing is drawn yet: the faces are queued from the entries of the last transform, which must
// have run before, and D3D_Flush_Faces draws them.
void D3D_Draw_Mesh(MeshVertex* vertices, i32 vertexCount, const Vec3* normals, i32,
                   const MeshFace* faces, i32 faceCount, Texture*) {
    if (D3D_State.shading)
        Queue_Gouraud(vertices, vertexCount, normals, faces, faceCount);
    else
        Queue_Flat(normals, faces, faceCount);
}

// Queues faces in the unlit current colour with the texture coordinates held in the buffer entries
// rather than those of the faces. Vertex numbers are used directly as entry numbers, so the buffer
// must hold one entry per vertex.
void D3D_Add_Faces(MeshVertex*, i32, const Vec3* normals, i32, const MeshFace* faces,
                   i32 faceCount) {
    const u32 c = D3D_State.colour;
    const u32 colour[3] = {c, c, c};
    for (i32 i = 0; i < faceCount; ++i) {
        const MeshFace& f = faces[i];
        const i32 e[3] = {f.a, f.b, f.c};
        if (!Buffer.Holds(e) || Face_View_Z(f, normals) > -0.05f) continue;
        const float u[3] = {Buffer.entry[e[0]].tu, Buffer.entry[e[1]].tu, Buffer.entry[e[2]].tu};
        const float v[3] = {Buffer.entry[e[0]].tv, Buffer.entry[e[1]].tv, Buffer.entry[e[2]].tv};
        Queue(e, u, v, colour);
    }
}

i32 D3D_Flush_Faces() {
    if (Queue_Count == 0) return 0;
    IDirect3DDevice3* d = D3D_State.device;
    const i32 count = Queue_Count;
    // The queue is emptied before the device is checked, so its faces are discarded even if they
    // cannot be drawn.
    Queue_Count = 0;
    if (!d) return DDERR_GENERIC;
    D3D_Apply_Viewport();
    // When ClipFaces is 0 the device is told to skip clipping.
    const DWORD flags = D3D_DRAW_FLAGS | (ClipFaces == 0 ? D3DDP_DONOTCLIP : 0);
    return d->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, Face_Queue,
                            static_cast<DWORD>(3 * count), flags);
}

i32 D3D_Queued_Faces() {
    return Queue_Count;
}

// The pointer leads into the queue itself, so its contents change once faces are queued again
// after a flush.
const D3DTLVERTEX* D3D_Queued_Face(i32 i) {
    return i >= 0 && i < Queue_Count ? Face_Queue[i] : nullptr;
}

// Bypasses both buffer and queue: it projects the vertices itself, then lights and draws each
// triangle at once. It opens no scene, so one must be open.
i32 D3D_Draw_Mesh_Flat(MeshVertex* vertices, i32 vertexCount, const u16* indices, i32 indexCount) {
    if (!ProjectVertices(vertexCount, vertices)) return 0;
    IDirect3DDevice3* d = D3D_State.device;
    if (!d) return 0;
    const D3DDriverState& s = D3D_State;
    // An incomplete last triple is ignored: 7 indices make two triangles.
    for (i32 i = 0; i + 2 < indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount)
            continue;
        const MeshVertex& a = vertices[indices[i]];
        const MeshVertex& b = vertices[indices[i + 1]];
        const MeshVertex& c = vertices[indices[i + 2]];
        if (!Light_Face_Color(&a, &b, &c, s.red, s.green, s.blue)) continue;
        // These faces are always fully opaque; BlendFactor is not used.
        const u32 colour = Lit(0xff000000u);
        D3DTLVERTEX v[3];
        const MeshVertex* corners[3] = {&a, &b, &c};
        for (int k = 0; k < 3; ++k) {
            const MeshVertex& p = *corners[k];
            v[k] = {p.screenX, p.screenY, p.viewZ * D3D_DEPTH_SCALE + 0.1f, 1.0f, colour, 0,
                    p.u,       p.v};
        }
        D3D_Apply_Viewport();
        d->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, D3D_DRAW_FLAGS);
    }
    return 1;
}
