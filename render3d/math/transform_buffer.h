// The transformed-vertex buffer of a driver that keeps one element per
// output vertex: each transform entry rewrites it from the start, records
// how its elements are laid out (IndexedVertices) and hands out its
// address. Transforms beyond the buffer are cut to what fits; a shatter
// keeps whole faces.
#pragma once

#include <algorithm>

#include "engine/display/driver_table.h"
#include "render3d/math/vertex_transform.h"
#include "render3d/math/view.h"

// The view z of a face's normal under CombinedMatrix: negative when the
// face turns towards the viewer.
inline float Face_View_Z(const MeshFace& f, const Vec3* normals) {
    const Vec3& n = normals[f.normal];
    const float* m = CombinedMatrix.m;
    return n.x * m[2] + n.y * m[5] + n.z * m[8];
}

template <class Vertex, i32 Capacity>
struct TransformBuffer {
    Vertex entry[Capacity];
    i32 count = 0;  // elements the last transform wrote

    bool Written(i32 i) const { return i >= 0 && i < count; }
    // All three elements of a face were written.
    bool Holds(const i32 e[3]) const { return Written(e[0]) && Written(e[1]) && Written(e[2]); }

    // The elements of face i: its vertex indices, or 3i, 3i + 1, 3i + 2
    // when the buffer holds three elements a face. False when one of them
    // was not written.
    bool Face(const MeshFace& f, i32 i, i32 out[3]) const {
        if (IndexedVertices) {
            out[0] = f.a;
            out[1] = f.b;
            out[2] = f.c;
        } else {
            out[0] = 3 * i;
            out[1] = 3 * i + 1;
            out[2] = 3 * i + 2;
        }
        return Holds(out);
    }

    template <class Store>
    void Plain(const Matrix34& m, const MeshVertex* vertices, i32 n, void** out, Store store) {
        IndexedVertices = 1;
        Begin(n, out);
        Transform_Plain(m, vertices, count, store);
    }

    template <class Store>
    void Offset(const MeshVertex* vertices, i32 n, void** out, Store store) {
        Begin(n, out);
        Transform_Offset(vertices, count, store);
    }

    template <class Store>
    void Shatter(const Matrix34& m, const MeshVertex* vertices, const MeshFace* faces,
                 i32 faceCount, i32 seed, void** out, Store store) {
        IndexedVertices = 0;
        const i32 fitting = std::clamp(faceCount, 0, Capacity / 3);
        Begin(fitting * 3, out);
        Transform_Shatter(m, vertices, faces, fitting, seed, store);
    }

    template <class Store>
    void Fling(FlingState* state, const Matrix34& m, const MeshVertex* vertices, i32 n, i32 key,
               i32 variant, void** out, Store store) {
        IndexedVertices = 1;
        Begin(n, out);
        Transform_Fling(state, m, vertices, count, key, variant, store);
    }

  private:
    void Begin(i32 n, void** out) {
        count = std::clamp(n, 0, Capacity);
        *out = entry;
    }
};
