// The frame side of the .X loader: top-level frames and meshes become the
// children and the geometry of a root frame named "root".
#include <cstdio>
#include <cstring>

#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/models/x_file.h"
#include "render3d/models/x_load.h"

namespace {

bool Read_Matrix(IDirectXFileData* object, ModelFrame* frame) {
    XData data(object);
    float m[16];
    for (float& f : m)
        if (!data.F32(&f)) return false;
    Matrix34 rest;
    Matrix44_To_Matrix34(m, &rest);
    ModelFrame_Set_Matrix(frame, &rest);
    return true;
}

// Reads a Frame object and attaches it to the parent after its children, so
// that children keep file order. A frame whose name does not fit is left
// out; a frame deeper than a model may be, or one whose parts cannot be read,
// fails the model.
bool Read_Frame(IDirectXFileData* object, ModelFrame* parent, i32 depth, XLoadState* state) {
    char name[MODEL_NAME_SIZE];
    if (!X_Name(object, name)) return true;
    if (depth > MODEL_MAX_DEPTH) return false;
    ModelFrame* frame = ModelFrame_Create();
    if (!frame) return false;
    std::memcpy(frame->name, name, MODEL_NAME_SIZE);
    for (;;) {
        XRef<IDirectXFileObject> child;
        if (FAILED(object->GetNextObject(child.out()))) break;
        XRef<IDirectXFileData> data(X_As_Data(child.get()));
        if (!data) continue;
        bool ok = true;
        if (X_Is(data.get(), TID_D3DRMFrame))
            ok = Read_Frame(data.get(), frame, depth + 1, state);
        else if (X_Is(data.get(), TID_D3DRMMesh))
            ok = X_Read_Mesh(data.get(), frame, state);
        else if (X_Is(data.get(), TID_D3DRMFrameTransformMatrix))
            ok = Read_Matrix(data.get(), frame);
        if (!ok) {
            frame->Destroy(1);
            return false;
        }
    }
    parent->Add_Child(frame);
    return true;
}

}  // namespace

ModelFrame* X_Load_Model(const char* path) {
    XFileSession session;
    if (!session.Open(path)) return nullptr;
    ModelFrame* root = ModelFrame_Create();
    if (!root) return nullptr;
    std::strcpy(root->name, "root");
    XLoadState state;
    HRESULT end;
    for (;;) {
        XRef<IDirectXFileData> object;
        end = session.objects->GetNextDataObject(object.out());
        if (FAILED(end)) break;
        bool ok = true;
        if (X_Is(object.get(), TID_D3DRMFrame))
            ok = Read_Frame(object.get(), root, 1, &state);
        else if (X_Is(object.get(), TID_D3DRMMesh))
            ok = X_Read_Mesh(object.get(), root, &state);
        if (!ok) {
            end = DXFILEERR_BADOBJECT;
            break;
        }
    }
    if (end != DXFILEERR_NOMOREOBJECTS) {
        root->Destroy(1);
        return nullptr;
    }
    return root;
}

Model* Model_Load_X(const char* name) {
    // The rule is on the name without its extension.
    char path[300];
    if (!name || std::strlen(name) + 3 > sizeof path) return nullptr;
    std::strcpy(path, name);
    Strip_Extension(path);
    std::strcat(path, ".X");
    if (std::strlen(path) >= X_MODEL_NAME_SIZE) return nullptr;
    auto* model = static_cast<Model*>(New_Mem(sizeof(Model)));
    if (!model) return nullptr;
    std::memset(model, 0, sizeof(Model));
    model->root = X_Load_Model(path);
    if (!model->root) {
        Free_Mem(model);
        return nullptr;
    }
    MatrixStack.top = 0;
    Model_Compute_Draw_Order(model);
    Model_Bind_Skeleton(model);
    return model;
}
