// Turning an .X mesh into frame geometry: equal positions are welded into
// one vertex, every triangle gets a face normal from a list without repeats,
// and every vertex the normalised sum of the face normals around it. Texture coordinates are converted for the bound driver as for
// .MDL models.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/memory/heap.h"
#include "render3d/models/material_textures.h"
#include "render3d/models/tex_coord.h"
#include "render3d/models/x_load.h"

namespace {

template <typename T>
T* New_Array(std::size_t count) {
    if (count == 0) return nullptr;
    std::size_t bytes = count * sizeof(T);
    void* block = New_Mem(static_cast<u32>(bytes));
    if (block) std::memset(block, 0, bytes);
    return static_cast<T*>(block);
}

// A position as a key: positive and negative zero are the same position;
// a position with a NaN equals no other and is never looked up.
struct PositionKey {
    u32 bits[3];
    bool operator==(const PositionKey& o) const {
        return std::memcmp(bits, o.bits, sizeof bits) == 0;
    }
};

struct PositionHash {
    std::size_t operator()(const PositionKey& k) const {
        return (static_cast<std::size_t>(k.bits[0]) * 73856093u) ^
               (static_cast<std::size_t>(k.bits[1]) * 19349663u) ^
               (static_cast<std::size_t>(k.bits[2]) * 83492791u);
    }
};

bool Key_Of(const MeshVertex& v, PositionKey* key) {
    const float p[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        if (std::isnan(p[i])) return false;
        float f = p[i] == 0.0f ? 0.0f : p[i];
        std::memcpy(&key->bits[i], &f, sizeof f);
    }
    return true;
}

// The index of each mesh vertex in the frame, and the kept vertices in order.
std::vector<i32> Weld(const XMesh& mesh, std::vector<const MeshVertex*>* kept) {
    std::vector<i32> map(mesh.vertices.size());
    std::unordered_map<PositionKey, i32, PositionHash> seen;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& v = mesh.vertices[i];
        PositionKey key;
        bool comparable = Key_Of(v, &key);
        if (comparable) {
            auto found = seen.find(key);
            if (found != seen.end()) {
                map[i] = found->second;
                continue;
            }
        }
        map[i] = static_cast<i32>(kept->size());
        if (comparable) seen.emplace(key, map[i]);
        kept->push_back(&v);
    }
    return map;
}

// The unit vector along v, or zero when v has no usable length: a
// zero-area face or normals that cancel give no direction.
Vec3 Normalised(float x, float y, float z) {
    float length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0f) || !std::isfinite(length)) return Vec3{0, 0, 0};
    return Vec3{x / length, y / length, z / length};
}

Vec3 Face_Normal(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    return Normalised(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
}

i32 Normal_Index(std::vector<Vec3>* normals, const Vec3& n) {
    for (std::size_t i = 0; i < normals->size(); ++i) {
        const Vec3& o = (*normals)[i];
        if (o.x == n.x && o.y == n.y && o.z == n.z) return static_cast<i32>(i);
    }
    normals->push_back(n);
    return static_cast<i32>(normals->size() - 1);
}

bool Build_Material(const XMaterial& x, const XMesh& mesh, const std::vector<i32>& map,
                    std::vector<Vec3>* normals, Material* m) {
    m->red = x.red;
    m->green = x.green;
    m->blue = x.blue;
    std::memcpy(m->textureName, x.textureName, MODEL_NAME_SIZE);
    if (m->textureName[0] && !Material_Load_Textures(m)) return false;
    const std::size_t faces = x.indices.size() / 3;
    if (faces == 0) return true;
    if (!(m->faces = New_Array<MeshFace>(faces))) return false;
    m->faceCount = static_cast<i32>(faces);
    for (std::size_t f = 0; f < faces; ++f) {
        const MeshVertex& a = mesh.vertices[x.indices[3 * f]];
        const MeshVertex& b = mesh.vertices[x.indices[3 * f + 1]];
        const MeshVertex& c = mesh.vertices[x.indices[3 * f + 2]];
        MeshFace& face = m->faces[f];
        face.a = map[x.indices[3 * f]];
        face.b = map[x.indices[3 * f + 1]];
        face.c = map[x.indices[3 * f + 2]];
        face.normal = Normal_Index(normals, Face_Normal(a, b, c));
        face.ua = Model_Driver_Coord(a.u);
        face.ub = Model_Driver_Coord(b.u);
        face.uc = Model_Driver_Coord(c.u);
        face.va = Model_Driver_Coord(a.v);
        face.vb = Model_Driver_Coord(b.v);
        face.vc = Model_Driver_Coord(c.v);
    }
    return true;
}

// Each face normal counts once for every vertex of a face that has it, so
// that how faces are cut into triangles does not tilt the sum: every corner
// of a cube points along its diagonal.
void Vertex_Normals(FrameGeometry* g, const std::vector<Vec3>& normals) {
    std::vector<std::pair<i32, i32>> uses;  // (vertex, normal index)
    for (i32 m = 0; m < g->materialCount; ++m)
        for (i32 f = 0; f < g->materials[m].faceCount; ++f) {
            const MeshFace& face = g->materials[m].faces[f];
            for (i32 corner : {face.a, face.b, face.c}) uses.emplace_back(corner, face.normal);
        }
    std::sort(uses.begin(), uses.end());
    uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
    std::vector<Vec3> sums(static_cast<std::size_t>(g->vertexCount), Vec3{0, 0, 0});
    for (auto [vertex, normal] : uses) {
        const Vec3& n = normals[static_cast<std::size_t>(normal)];
        Vec3& s = sums[static_cast<std::size_t>(vertex)];
        s.x += n.x;
        s.y += n.y;
        s.z += n.z;
    }
    for (i32 i = 0; i < g->vertexCount; ++i) {
        const Vec3& s = sums[static_cast<std::size_t>(i)];
        Vec3 n = Normalised(s.x, s.y, s.z);
        g->vertices[i].nx = n.x;
        g->vertices[i].ny = n.y;
        g->vertices[i].nz = n.z;
    }
}

// Converts into a separate geometry record, so that a failure leaves the
// frame as it was.
bool Convert(const XMesh& mesh, const std::vector<i32>& map,
             const std::vector<const MeshVertex*>& kept, FrameGeometry* g) {
    if (!kept.empty() && !(g->vertices = New_Array<MeshVertex>(kept.size()))) return false;
    g->vertexCount = static_cast<i32>(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        g->vertices[i].x = kept[i]->x;
        g->vertices[i].y = kept[i]->y;
        g->vertices[i].z = kept[i]->z;
    }
    if (!mesh.materials.empty() && !(g->materials = New_Array<Material>(mesh.materials.size())))
        return false;
    std::vector<Vec3> normals;
    for (const XMaterial& x : mesh.materials) {
        // Counted before it is built, so that a failed material is freed.
        Material* m = &g->materials[g->materialCount++];
        if (!Build_Material(x, mesh, map, &normals, m)) return false;
    }
    if (!normals.empty() && !(g->normals = New_Array<Vec3>(normals.size()))) return false;
    g->normalCount = static_cast<i32>(normals.size());
    if (!normals.empty()) std::memcpy(g->normals, normals.data(), normals.size() * sizeof(Vec3));
    Vertex_Normals(g, normals);
    return true;
}

i32 Triangles_Of(const FrameGeometry& g) {
    i32 count = 0;
    for (i32 m = 0; m < g.materialCount; ++m) count += g.materials[m].faceCount;
    return count;
}

}  // namespace

bool X_Build_Frame_Geometry(const XMesh& mesh, ModelFrame* frame, XLoadState* state) {
    std::size_t triangles = 0;
    for (const XMaterial& m : mesh.materials) triangles += m.indices.size() / 3;
    // The new mesh replaces the frame's old one, triangles and all.
    const i32 others = state->triangles - Triangles_Of(*frame);
    if (triangles > static_cast<std::size_t>(MODEL_MAX_TRIANGLES - others)) return false;
    std::vector<const MeshVertex*> kept;
    std::vector<i32> map = Weld(mesh, &kept);
    if (kept.size() >= static_cast<std::size_t>(MODEL_VERTEX_LIMIT)) return false;
    FrameGeometry built;
    if (!Convert(mesh, map, kept, &built)) {
        // Memory or textures failed: this mesh is left out and the reading
        // goes on.
        ModelFrame_Free_Geometry(&built);
        return true;
    }
    ModelFrame_Free_Geometry(frame);
    frame->vertexCount = built.vertexCount;
    frame->vertices = built.vertices;
    frame->normalCount = built.normalCount;
    frame->normals = built.normals;
    frame->materialCount = built.materialCount;
    frame->materials = built.materials;
    state->triangles = others + static_cast<i32>(triangles);
    return true;
}
