// The .MDL reader: a magic, then the root frame record, which holds its
// child subtree; every child record is followed by its next siblings. Counts
// are checked against the bytes left in the file before anything is allocated
// for them, and face indices against the frame's vertices and normals.
#include <cstring>

#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/models/material_textures.h"
#include "render3d/models/model.h"
#include "render3d/models/model_file_reader.h"
#include "render3d/models/tex_coord.h"

namespace {

constexpr u32 MDL_VERTEX_BYTES = 13 * 4;
constexpr u32 MDL_NORMAL_BYTES = 3 * 4;
constexpr u32 MDL_FACE_BYTES = 40;
// Colour, name length and face count.
constexpr u32 MDL_MATERIAL_MIN = 12 + 4 + 4;

struct LoadState {
    ModelFileReader& in;
    i32 triangles;
};

template <typename T>
T* New_Array(u32 count) {
    if (count == 0) return nullptr;
    u32 bytes = count * static_cast<u32>(sizeof(T));
    void* block = New_Mem(bytes);
    if (block) std::memset(block, 0, bytes);
    return static_cast<T*>(block);
}

// L bytes of a name with its terminator, at most MODEL_NAME_SIZE.
bool Read_Name(ModelFileReader& in, char* out) {
    u32 length;
    if (!in.U32(&length) || length > MODEL_NAME_SIZE) return false;
    std::memset(out, 0, MODEL_NAME_SIZE);
    return length == 0 || in.Name(out, length);
}

bool Read_Matrix(ModelFileReader& in, Matrix34* m) {
    for (float& f : m->m)
        if (!in.F32(&f)) return false;
    return true;
}

bool Index_In(u32 index, i32 count) {
    return index < static_cast<u32>(count);
}

bool Read_Face(ModelFileReader& in, const ModelFrame& frame, MeshFace* face) {
    u32 a, b, c, normal;
    float uv[6];
    if (!in.U32(&a) || !in.U32(&b) || !in.U32(&c) || !in.U32(&normal)) return false;
    for (float& f : uv)
        if (!in.F32(&f)) return false;
    if (!Index_In(a, frame.vertexCount) || !Index_In(b, frame.vertexCount) ||
        !Index_In(c, frame.vertexCount) || !Index_In(normal, frame.normalCount))
        return false;
    face->a = static_cast<i32>(a);
    face->b = static_cast<i32>(b);
    face->c = static_cast<i32>(c);
    face->normal = static_cast<i32>(normal);
    MeshTexCoord* coords[6] = {&face->ua, &face->ub, &face->uc, &face->va, &face->vb, &face->vc};
    for (int i = 0; i < 6; ++i) *coords[i] = Model_Driver_Coord(uv[i]);
    return true;
}

bool Read_Material(LoadState& s, const ModelFrame& frame, Material* m) {
    ModelFileReader& in = s.in;
    u32 faces;
    if (!in.F32(&m->red) || !in.F32(&m->green) || !in.F32(&m->blue)) return false;
    if (!Read_Name(in, m->textureName) || !in.U32(&faces)) return false;
    if (!in.Fits(faces, MDL_FACE_BYTES)) return false;
    // Every triangle of a model must fit the triangle list.
    if (faces > static_cast<u32>(MODEL_MAX_TRIANGLES - s.triangles)) return false;
    s.triangles += static_cast<i32>(faces);
    if (m->textureName[0] && !Material_Load_Textures(m)) return false;
    if (faces == 0) return true;
    if (!(m->faces = New_Array<MeshFace>(faces))) return false;
    m->faceCount = static_cast<i32>(faces);
    for (u32 i = 0; i < faces; ++i)
        if (!Read_Face(in, frame, &m->faces[i])) return false;
    return true;
}

bool Read_Vertex(ModelFileReader& in, MeshVertex* v) {
    float* fields[13] = {&v->x,     &v->y,       &v->z,       &v->u,  &v->v,  &v->viewX, &v->viewY,
                         &v->viewZ, &v->screenX, &v->screenY, &v->nx, &v->ny, &v->nz};
    for (float* f : fields)
        if (!in.F32(f)) return false;
    return true;
}

// The frame's own fields: name, matrix, vertices, normals and materials.
bool Read_Geometry(LoadState& s, ModelFrame* f) {
    ModelFileReader& in = s.in;
    if (!Read_Name(in, f->name) || !Read_Matrix(in, &f->rest)) return false;
    f->current = f->rest;
    u32 count;
    if (!in.U32(&count) || count >= MODEL_VERTEX_LIMIT || !in.Fits(count, MDL_VERTEX_BYTES))
        return false;
    if (count && !(f->vertices = New_Array<MeshVertex>(count))) return false;
    f->vertexCount = static_cast<i32>(count);
    for (u32 i = 0; i < count; ++i)
        if (!Read_Vertex(in, &f->vertices[i])) return false;
    if (!in.U32(&count) || !in.Fits(count, MDL_NORMAL_BYTES)) return false;
    if (count && !(f->normals = New_Array<Vec3>(count))) return false;
    f->normalCount = static_cast<i32>(count);
    for (u32 i = 0; i < count; ++i) {
        Vec3& n = f->normals[i];
        if (!in.F32(&n.x) || !in.F32(&n.y) || !in.F32(&n.z)) return false;
    }
    if (!in.U32(&count) || !in.Fits(count, MDL_MATERIAL_MIN)) return false;
    if (count && !(f->materials = New_Array<Material>(count))) return false;
    f->materialCount = static_cast<i32>(count);
    for (u32 i = 0; i < count; ++i)
        if (!Read_Material(s, *f, &f->materials[i])) return false;
    return true;
}

// Reads a frame record and the records of its following siblings. Each new
// frame is linked into the hierarchy before it is read, so that a failure
// leaves everything reachable from the root for freeing.
bool Read_Frames(LoadState& s, ModelFrame* first, i32 depth) {
    for (ModelFrame* f = first;;) {
        if (!Read_Geometry(s, f)) return false;
        u32 flag;
        if (!s.in.U32(&flag)) return false;
        if (flag) {
            if (depth + 1 > MODEL_MAX_DEPTH) return false;
            ModelFrame* child = ModelFrame_Create();
            if (!child) return false;
            child->parent = f;
            f->child = child;
            if (!Read_Frames(s, child, depth + 1)) return false;
        }
        if (!s.in.U32(&flag)) return false;
        // A model has one root.
        if (!flag) return true;
        if (!f->parent) return false;
        ModelFrame* next = ModelFrame_Create();
        if (!next) return false;
        next->parent = f->parent;
        f->sibling = next;
        f = next;
    }
}

bool Read_Model(FileHandle h, Model* model) {
    ModelFileReader in(h);
    char magic[7] = {};
    if (!in.Bytes(magic, 6) || std::strcmp(magic, "MDL3D") != 0) return false;
    if (!(model->root = ModelFrame_Create())) return false;
    LoadState state{in, 0};
    return Read_Frames(state, model->root, 0);
}

}  // namespace

Model* Model_Load_MDL(const char* name) {
    auto* model = static_cast<Model*>(New_Mem(sizeof(Model)));
    if (!model) return nullptr;
    std::memset(model, 0, sizeof(Model));
    FileHandle h = Open_File(name, "MDL");
    bool ok = h != -1 && Read_Model(h, model);
    if (h != -1) Close_File(h);
    if (!ok) {
        Model_Free(model);
        Free_Mem(model);
        return nullptr;
    }
    MatrixStack.top = 0;
    Model_Compute_Draw_Order(model);
    Model_Bind_Skeleton(model);
    return model;
}
