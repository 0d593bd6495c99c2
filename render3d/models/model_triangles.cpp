// Collecting a model's projected triangles, for callers that sort or test
// them themselves.
#include "render3d/math/matrix_stack.h"
#include "render3d/math/view.h"
#include "render3d/models/model_draw.h"
#include "render3d/models/model_draw_walk.h"

namespace {
constexpr WalkCodes COLLECT_CODES{2000030, 2000031, 2000032};
}

i32 ModelFrame::Collect_Triangles(TriangleList* list) {
    GetWorldMatrix(&MatrixStack.entry[MatrixStack.top]);
    for (ModelFrame* f = this; f; f = f->next) {
        Walk_Enter(f, COLLECT_CODES);
        if (f->visibility > 0 && f->materialCount > 0) {
            ProjectVertices(f->vertexCount, f->vertices);
            for (i32 i = 0; i < f->materialCount; ++i) {
                const Material& m = f->materials[i];
                // Loading keeps every model within the list; a list already
                // holding other triangles takes what still fits.
                for (i32 k = 0; k < m.faceCount && list->count < MODEL_MAX_TRIANGLES; ++k) {
                    const MeshFace& face = m.faces[k];
                    MeshVertex* out = list->triangle[list->count++];
                    out[0] = f->vertices[face.a];
                    out[1] = f->vertices[face.b];
                    out[2] = f->vertices[face.c];
                }
            }
        }
        Walk_Leave(f, COLLECT_CODES);
    }
    Walk_Pop(COLLECT_CODES.finalPop);
    return 1;
}
