// The mesh side of the .X loader: a Mesh object's positions and faces, its
// texture coordinates and its material list, with the faces of each material
// cut into triangles.
#include <algorithm>
#include <cstring>

#include "render3d/models/x_file.h"
#include "render3d/models/x_load.h"

namespace {

// Each face is at least its corner count.
constexpr u32 FACE_MIN_BYTES = 4;
constexpr u32 VECTOR_BYTES = 12;

bool Read_Faces(XData& data, u32 vertexCount, std::vector<XFaceRecord>* faces) {
    u32 count;
    if (!data.U32(&count) || !data.Fits(count, FACE_MIN_BYTES)) return false;
    faces->resize(count);
    for (XFaceRecord& face : *faces) {
        if (!data.U32(&face.count) || face.count > X_FACE_CORNERS) return false;
        for (u32 k = 0; k < face.count; ++k) {
            u32 index;
            if (!data.U32(&index)) return false;
            face.indices[k] = static_cast<u16>(index);
            if (face.indices[k] >= vertexCount) return false;
        }
    }
    return true;
}

// The u, v pairs, when there is one for every vertex.
bool Read_Texture_Coords(IDirectXFileData* object, XMesh* mesh) {
    XData data(object);
    u32 count;
    if (!data.U32(&count)) return false;
    if (count != mesh->vertices.size()) return true;
    for (MeshVertex& v : mesh->vertices)
        if (!data.F32(&v.u) || !data.F32(&v.v)) return false;
    return true;
}

// The face colour; the texture name of a first child that is a
// TextureFilename.
bool Read_Material(IDirectXFileData* object, XMaterial* m) {
    XData data(object);
    if (!data.F32(&m->red) || !data.F32(&m->green) || !data.F32(&m->blue)) return false;
    m->red *= 255.0f;
    m->green *= 255.0f;
    m->blue *= 255.0f;
    XRef<IDirectXFileObject> child;
    if (FAILED(object->GetNextObject(child.out()))) return true;
    XRef<IDirectXFileData> texture(X_As_Data(child.get()));
    if (!texture || !X_Is(texture.get(), TID_D3DRMTextureFilename)) return true;
    XData name(texture.get());
    const char* text = nullptr;
    if (!name.Str(&text) || !text) return false;
    std::strncpy(m->textureName, text, MODEL_NAME_SIZE - 1);
    m->textureName[MODEL_NAME_SIZE - 1] = 0;
    return true;
}

// The material child that describes material m: in place or by reference.
IDirectXFileData* Material_Object(IDirectXFileObject* child) {
    IDirectXFileData* data = X_As_Data(child);
    if (!data) data = X_Resolve(child);
    if (data && !X_Is(data, TID_D3DRMMaterial)) {
        data->Release();
        data = nullptr;
    }
    return data;
}

// Fans a face of n corners into n - 2 triangles from its first corner.
void Add_Triangles(const XFaceRecord& face, XMaterial* m) {
    for (u32 k = 2; k < face.count; ++k) {
        m->indices.push_back(face.indices[0]);
        m->indices.push_back(face.indices[k - 1]);
        m->indices.push_back(face.indices[k]);
    }
}

enum class ListResult { Read, Failed, Refused };

// Reads the list's materials in order; a material without a child object,
// or whose child is no material, is left out with its faces. The faces are
// grouped by material once, so that a long list of materials does not walk
// every face again for each.
ListResult Read_Materials(IDirectXFileData* object, XMesh* mesh,
                          const std::vector<XFaceRecord>& faces) {
    XData data(object);
    u32 materials, entries;
    if (!data.U32(&materials) || !data.U32(&entries)) return ListResult::Failed;
    // More face entries than faces would name faces that are not there.
    if (entries > faces.size()) return ListResult::Refused;
    if (!data.Fits(entries, sizeof(u32))) return ListResult::Failed;
    std::vector<u32> faceMaterial(entries);
    for (u32& m : faceMaterial)
        if (!data.U32(&m)) return ListResult::Failed;
    // The faces of listed materials, by material, each material's in file order.
    std::vector<u32> grouped;
    for (u32 f = 0; f < entries; ++f)
        if (faceMaterial[f] < materials) grouped.push_back(f);
    std::stable_sort(grouped.begin(), grouped.end(),
                     [&](u32 a, u32 b) { return faceMaterial[a] < faceMaterial[b]; });
    std::size_t next = 0;
    for (u32 m = 0; m < materials; ++m) {
        XRef<IDirectXFileObject> child;
        if (FAILED(object->GetNextObject(child.out()))) break;
        while (next < grouped.size() && faceMaterial[grouped[next]] < m) ++next;
        XRef<IDirectXFileData> source(Material_Object(child.get()));
        if (!source) continue;
        XMaterial material{};
        if (!Read_Material(source.get(), &material)) return ListResult::Failed;
        u32 taken = 0;
        for (; next < grouped.size() && faceMaterial[grouped[next]] == m; ++next) {
            if (++taken == X_MATERIAL_FACES) return ListResult::Read;
            Add_Triangles(faces[grouped[next]], &material);
        }
        mesh->materials.push_back(std::move(material));
    }
    return ListResult::Read;
}

// A list that cannot be read adds no materials; false when it refuses the
// mesh.
bool Read_Material_List(IDirectXFileData* object, XMesh* mesh,
                        const std::vector<XFaceRecord>& faces) {
    const std::size_t before = mesh->materials.size();
    ListResult result = Read_Materials(object, mesh, faces);
    if (result == ListResult::Failed) mesh->materials.resize(before);
    return result != ListResult::Refused;
}

}  // namespace

bool X_Read_Mesh(IDirectXFileData* object, ModelFrame* frame, XLoadState* state) {
    XMesh mesh{};
    X_Name(object, mesh.name);
    XData data(object);
    u32 count;
    if (!data.U32(&count) || !data.Fits(count, VECTOR_BYTES)) return false;
    // Faces name their vertices by 16-bit indices.
    if (count > 0x10000) return false;
    mesh.vertices.resize(count);
    for (MeshVertex& v : mesh.vertices)
        if (!data.F32(&v.x) || !data.F32(&v.y) || !data.F32(&v.z)) return false;
    std::vector<XFaceRecord> faces;
    if (!Read_Faces(data, count, &faces)) return false;
    for (;;) {
        XRef<IDirectXFileObject> child;
        if (FAILED(object->GetNextObject(child.out()))) break;
        XRef<IDirectXFileData> part(X_As_Data(child.get()));
        if (!part) continue;
        bool ok = true;
        if (X_Is(part.get(), TID_D3DRMMeshMaterialList))
            ok = Read_Material_List(part.get(), &mesh, faces);
        else if (X_Is(part.get(), TID_D3DRMMeshTextureCoords))
            ok = Read_Texture_Coords(part.get(), &mesh);
        if (!ok) return false;
    }
    return X_Build_Frame_Geometry(mesh, frame, state);
}
