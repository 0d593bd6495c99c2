/*
 * Wraps the DirectX file calls used to read .X files: a session is opened, its objects are turned
 * into data objects directly or through a reference, and XData then reads their packed members.
 * Failures come back as false or null.
 */
#include "render3d/models/x_file.h"

#include "render3d/models/model.h"

bool XFileSession::Open(const char* path) {
    if (FAILED(DirectXFileCreate(file.out()))) return false;
    // Templates are registered before the path is opened, because the parser needs them to
    // understand the file's objects.
    if (FAILED(file->RegisterTemplates(D3DRM_XTEMPLATES, D3DRM_XTEMPLATE_BYTES))) return false;
    return SUCCEEDED(file->CreateEnumObject(path, DXFILELOAD_FROMFILE, objects.out()));
}

bool X_Is(IDirectXFileData* data, const GUID& type) {
    const GUID* id = nullptr;
    return SUCCEEDED(data->GetType(&id)) && id && *id == type;
}

IDirectXFileData* X_As_Data(IDirectXFileObject* object) {
    void* data = nullptr;
    if (FAILED(object->QueryInterface(IID_IDirectXFileData, &data))) return nullptr;
    return static_cast<IDirectXFileData*>(data);
}

IDirectXFileData* X_Resolve(IDirectXFileObject* object) {
    void* found = nullptr;
    if (FAILED(object->QueryInterface(IID_IDirectXFileDataReference, &found))) return nullptr;
    // Releases the reference object on both returns; the resolved data object passes to the
    // caller, who must release it.
    XRef<IDirectXFileDataReference> reference(static_cast<IDirectXFileDataReference*>(found));
    IDirectXFileData* data = nullptr;
    if (FAILED(reference->Resolve(&data))) return nullptr;
    return data;
}

bool X_Name(IDirectXFileObject* object, char* out) {
    DWORD size = MODEL_NAME_SIZE;
    return SUCCEEDED(object->GetName(out, &size));
}

XData::XData(IDirectXFileData* data) {
    DWORD size = 0;
    void* block = nullptr;
    // On failure left_ stays 0, so every later read fails its bounds check.
    if (FAILED(data->GetData(nullptr, &size, &block)) || !block) return;
    at_ = static_cast<const u8*>(block);
    left_ = size;
}
