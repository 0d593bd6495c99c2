// The transform entries of the software driver: every call appends one
// batch of integer screen positions and unscaled depths to the scene's
// vertex buffer.
#include <cmath>

#include "engine/base/lib_error.h"
#include "render3d/soft/soft3d_driver.h"

SoftVertexBuffer Soft3D_Vertices;

namespace {

constexpr i32 LIBERR_SOFT_VERTICES = 2000082;

// Nearest integer, ties to even; values outside the i32 range or not
// finite are limited like any other float conversion of the renderer.
i32 Round_Even(float value) {
    return Float_To_Int(std::nearbyint(value));
}

// Makes room for count records and returns the batch's first one. A batch
// that does not fit after what the scene holds draws and empties the queue
// first, as at the end of a scene.
SoftVertex* Begin_Batch(i32 count, void** out) {
    SoftVertexBuffer& b = Soft3D_Vertices;
    if (count > SOFT3D_VERTEX_RECORDS) Abort_With_Lib(LIBERR_SOFT_VERTICES);
    if (b.sceneTotal + count > SOFT3D_VERTEX_RECORDS) Soft3D_End_Scene();
    // A page that could not be locked keeps the queue: it is dropped so the
    // batch still fits.
    if (b.sceneTotal + count > SOFT3D_VERTEX_RECORDS) Soft3D_Begin_Scene();
    b.batchStart = b.sceneTotal;
    b.sceneTotal += count;
    *out = &b.records[b.batchStart];
    return &b.records[b.batchStart];
}

auto Store_Into(SoftVertex* batch) {
    return [batch](i32 i, const ScreenPoint& p) {
        SoftVertex& v = batch[i];
        v.x = Round_Even(p.x);
        v.y = Round_Even(p.y);
        v.depth = p.depth;
    };
}

}  // namespace

void Soft3D_Transform_Vertices(const Matrix34* m, MeshVertex* vertices, void** out, i32 count) {
    Transform_Plain(*m, vertices, count, Store_Into(Begin_Batch(count, out)));
    IndexedVertices = 1;
}

void Soft3D_Transform_Vertices_Offset(MeshVertex* vertices, void** out, i32 count) {
    Transform_Offset(vertices, count, Store_Into(Begin_Batch(count, out)));
}

void Soft3D_Transform_Vertices_Shatter(const Matrix34* m, MeshVertex* vertices, void** out,
                                       const MeshFace* faces, i32 faceCount, i32 seed) {
    Transform_Shatter(*m, vertices, faces, faceCount, seed,
                      Store_Into(Begin_Batch(3 * faceCount, out)));
    IndexedVertices = 0;
}

void Soft3D_Transform_Vertices_Fling(const Matrix34* m, MeshVertex* vertices, void** out, i32 count,
                                     i32 key, i32 variant) {
    Transform_Fling(&Soft3D_State.fling, *m, vertices, count, key, variant,
                    Store_Into(Begin_Batch(count, out)));
    IndexedVertices = 1;
}
