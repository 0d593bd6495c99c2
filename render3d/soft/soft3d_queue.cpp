// Queueing mesh faces: culled by their turned normal, lit once per face and
// kept with their depth key until the end of the scene.
#include "render3d/math/lighting.h"
#include "render3d/math/render_state.h"
#include "render3d/math/view.h"
#include "render3d/models/model_draw.h"
#include "render3d/soft/soft3d_driver.h"

// Turns mesh faces into queue records that the end of the scene sorts and draws. Each record
// points at three vertices of the latest batch, so the matching transform entry must run just
// before either queueing entry. Texture and colour are fixed here, while the blend mode is read
// only at drawing time. Once the list is full, further faces are dropped.
PolygonList Soft3D_Polygons;

namespace {

// A face whose turned normal has z above this faces away or is seen edge-on.
constexpr float CULL_LIMIT = -0.05f;
// Faces of the effects are not culled and are lit as if facing the viewer.
constexpr Vec3 FACING_VIEWER{0.0f, 0.0f, -1.0f};

// Uses only the 3 x 3 part of the matrix, because a normal has no position. The result is not
// normalized again, so any scale in the matrix also scales the z compared with CULL_LIMIT.
Vec3 Turned(const Vec3& n) {
    const float* m = CombinedMatrix.m;
    return {n.x * m[0] + n.y * m[3] + n.z * m[6], n.x * m[1] + n.y * m[4] + n.z * m[7],
            n.x * m[2] + n.y * m[5] + n.z * m[8]};
}

// The face's corners in the latest batch.
void Set_Corners(SoftPolygon& p, const MeshFace& f, i32 k, bool indexed) {
    // Face indices count from the start of the batch, not of the buffer. Corners are pointers, so
    // the vertex records must stay untouched until the queue is drawn.
    const SoftVertex* batch = &Soft3D_Vertices.records[Soft3D_Vertices.batchStart];
    if (indexed) {
        p.corners[0] = &batch[f.a];
        p.corners[1] = &batch[f.b];
        p.corners[2] = &batch[f.c];
    } else {
        // A shattered mesh has three vertices of its own per face: face 4 uses records 12, 13 and
        // 14.
        p.corners[0] = &batch[3 * k];
        p.corners[1] = &batch[3 * k + 1];
        p.corners[2] = &batch[3 * k + 2];
    }
    // The sum sorts just like the average, without a division: depths 10, 20 and 30 give 60.
    p.depthKey = p.corners[0]->depth + p.corners[1]->depth + p.corners[2]->depth;
}

// Does not advance the count: the caller checks for room first and increments once the record is
// filled. The order slot is written anew because sorting shuffled the earlier pointers.
SoftPolygon& Next_Polygon() {
    PolygonList& list = Soft3D_Polygons;
    SoftPolygon& p = list.records[list.count];
    list.order[list.count] = &p;
    return p;
}

u16 Make_Color(i32 r, i32 g, i32 b) {
    return static_cast<u16>(Driver_Table.Drv_Make_Color(r, g, b));
}

}  // namespace

void Soft3D_Draw_Mesh(MeshVertex*, i32, const Vec3* normals, i32, const MeshFace* faces,
                      i32 faceCount, Texture*) {
    PolygonList& list = Soft3D_Polygons;
    const Soft3DState& s = Soft3D_State;
    if (list.count >= SOFT3D_POLYGONS) return;
    const i32 r = Colour_Level(s.red);
    const i32 g = Colour_Level(s.green);
    const i32 b = Colour_Level(s.blue);
    const bool cull = ModelDrawMode == 0;
    const bool indexed = IndexedVertices == 1;
    for (i32 k = 0; k < faceCount && list.count < SOFT3D_POLYGONS; ++k) {
        const MeshFace& f = faces[k];
        Vec3 n = FACING_VIEWER;
        if (cull) {
            n = Turned(normals[f.normal]);
            // A z of -0.5 is kept; -0.02 is almost edge-on and is skipped without using a record.
            if (n.z > CULL_LIMIT) continue;
        }
        SoftPolygon& p = Next_Polygon();
        Set_Corners(p, f, k, indexed);
        p.u[0] = f.ua.fixed;
        p.u[1] = f.ub.fixed;
        p.u[2] = f.uc.fixed;
        p.v[0] = f.va.fixed;
        p.v[1] = f.vb.fixed;
        p.v[2] = f.vc.fixed;
        p.texture = s.bound;
        // Records are reused from scene to scene, so values the chosen branch does not set must be
        // cleared.
        p.flatColour = 0;
        p.shade = 0;
        if (s.bound) {
            Light_Point_Color(&n, static_cast<float>(r), static_cast<float>(g),
                              static_cast<float>(b));
            // A grey light needs only its level; a coloured one tints the texels.
            if (r == g && g == b) {
                p.kind = SOFT3D_KIND_GREY;
                // The three inputs are equal here, so red stands for all of them.
                p.shade = static_cast<u16>(LitColor.red);
            } else {
                p.kind = SOFT3D_KIND_TINT;
                p.shade = Make_Color(LitColor.red, LitColor.green, LitColor.blue);
            }
        } else {
            if (TextureSwitch) {
                Light_Point_Color(&n, static_cast<float>(r), static_cast<float>(g),
                                  static_cast<float>(b));
                p.flatColour = Make_Color(LitColor.red, LitColor.green, LitColor.blue);
            } else {
                p.flatColour = Make_Color(r, g, b);
            }
            // Without a texture, the grey kind means an opaque flat triangle and the clear kind a
            // blended one.
            p.kind = s.translucent ? SOFT3D_KIND_CLEAR : SOFT3D_KIND_GREY;
        }
        ++list.count;
    }
}

void Soft3D_Add_Faces(MeshVertex*, i32, const Vec3* normals, i32, const MeshFace* faces,
                      i32 faceCount) {
    PolygonList& list = Soft3D_Polygons;
    // These faces are untextured and unlit, so nothing is queued while a texture is bound.
    if (Soft3D_State.bound) return;
    for (i32 k = 0; k < faceCount && list.count < SOFT3D_POLYGONS; ++k) {
        const MeshFace& f = faces[k];
        if (Turned(normals[f.normal]).z > CULL_LIMIT) continue;
        SoftPolygon& p = Next_Polygon();
        Set_Corners(p, f, k, true);
        p.u[0] = p.u[1] = p.u[2] = 0;
        p.v[0] = p.v[1] = p.v[2] = 0;
        p.texture = nullptr;
        // Draw_Polygon draws an untextured face only if its kind is grey or clear; others are
        // passed over.
        p.kind = Soft3D_State.faceKind;
        p.flatColour = 0;
        p.shade = 0;
        ++list.count;
    }
}
