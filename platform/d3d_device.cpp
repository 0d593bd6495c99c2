// IDirect3DDevice3: states, scenes, viewports and the texture of stage 0.
#include <algorithm>

#include "platform/d3d_internal.h"
#include "platform/d3d_raster.h"

IDirect3DDevice3::IDirect3DDevice3(int driver, int device, IDirectDrawSurface4* target)
    : driver_(driver), device_(device), target_(target), state_(new D3DDeviceState()) {
    target_->AddRef();
    // Depth testing starts on only if the target has a depth buffer at this moment; one attached
    // later needs the render state set.
    state_->zEnable = target_->Depth_Buffer() ? D3D_TRUE : D3D_FALSE;
    state_->stages[0].colorOp = D3DTOP_MODULATE;
    state_->stages[0].alphaOp = D3DTOP_SELECTARG1;
    D3DDEVICEDESC hardware{}, software{};
    D3D_Device_Descriptions(driver, device, &hardware, &software);
    // The description that does not apply comes back with dwFlags 0, so a nonzero value marks the
    // one to read.
    const D3DDEVICEDESC& caps = hardware.dwFlags ? hardware : software;
    state_->alphaPalette = (caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE) != 0;
    D3DControl& c = D3D_Control();
    c.devices.push_back(this);
    ++c.liveObjects;
}

IDirect3DDevice3::~IDirect3DDevice3() {
    for (IDirect3DViewport3* v : viewports_) {
        // The back pointer is cleared before Release, which may destroy the viewport; one that
        // survives can then be added to another device. current_ needs no release because it never
        // held a reference.
        v->device_ = nullptr;
        v->Release();
    }
    if (texture_) texture_->Release();
    target_->Release();
    delete state_;
    D3DControl& c = D3D_Control();
    c.devices.erase(std::remove(c.devices.begin(), c.devices.end(), this), c.devices.end());
    --c.liveObjects;
}

ULONG IDirect3DDevice3::AddRef() {
    return ++refs_;
}

ULONG IDirect3DDevice3::Release() {
    ULONG left = --refs_;
    // The count is copied first because refs_ is gone after the delete.
    if (left == 0) delete this;
    return left;
}

HRESULT IDirect3DDevice3::GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software) {
    if (!hardware && !software) return DDERR_INVALIDPARAMS;
    // The device is looked up again because the configuration may have changed since creation;
    // D3D_Device_Descriptions would then leave the caller's structures unfilled.
    if (D3D_Fails(D3DCall::DeviceGetCaps) || !D3D_Device(driver_, device_)) return DDERR_GENERIC;
    D3D_Device_Descriptions(driver_, device_, hardware, software);
    return D3D_OK;
}

HRESULT IDirect3DDevice3::EnumTextureFormats(HRESULT (*callback)(DDPIXELFORMAT* format,
                                                                 void* context),
                                             void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::EnumTextureFormats)) return DDERR_GENERIC;
    const D3DConfigDevice* d = D3D_Device(driver_, device_);
    if (!d) return DDERR_GENERIC;
    // The callback gets writable pointers and may replace the configuration, so the loop walks a
    // copy. Cancelling ends the walk but still counts as success.
    std::vector<DDPIXELFORMAT> formats = d->textureFormats;
    for (DDPIXELFORMAT& f : formats)
        if (callback(&f, context) == static_cast<HRESULT>(D3DENUMRET_CANCEL)) break;
    return D3D_OK;
}

HRESULT IDirect3DDevice3::BeginScene() {
    if (D3D_Fails(D3DCall::BeginScene)) return DDERR_GENERIC;
    if (inScene_) return D3DERR_SCENE_IN_SCENE;
    if (target_->Lost()) return DDERR_SURFACELOST;
    inScene_ = true;
    // Only scenes that really begin are counted, whereas state and texture calls are counted
    // before their checks, refused ones included.
    D3D_Count(counts_, &D3DCallCounts::scenes);
    return D3D_OK;
}

HRESULT IDirect3DDevice3::EndScene() {
    // A planned failure leaves the scene open, so EndScene can be called again.
    if (D3D_Fails(D3DCall::EndScene)) return DDERR_GENERIC;
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice3::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    D3D_Count(counts_, &D3DCallCounts::renderStates);
    if (D3D_Fails(D3DCall::SetRenderState)) return DDERR_GENERIC;
    DWORD* slot = D3D_State_Slot(*state_, state);
    // A state without a slot or a refused value returns here, before the store, so the old setting
    // stays in force.
    if (!slot || !D3D_State_Value_Valid(state, value)) return DDERR_INVALIDPARAMS;
    *slot = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice3::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    DWORD* slot = D3D_State_Slot(*state_, state);
    if (!slot || !value) return DDERR_INVALIDPARAMS;
    *value = *slot;
    return D3D_OK;
}

HRESULT IDirect3DDevice3::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                               DWORD value) {
    D3D_Count(counts_, &D3DCallCounts::stageStates);
    if (D3D_Fails(D3DCall::SetTextureStageState)) return DDERR_GENERIC;
    // This has to come before the next line, which indexes the stage array.
    if (stage >= kD3DStages) return DDERR_INVALIDPARAMS;
    DWORD* slot = D3D_Stage_Slot(state_->stages[stage], state);
    if (!slot || !D3D_Stage_Value_Valid(state, value)) return DDERR_INVALIDPARAMS;
    *slot = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice3::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                               DWORD* value) {
    if (stage >= kD3DStages || !value) return DDERR_INVALIDPARAMS;
    DWORD* slot = D3D_Stage_Slot(state_->stages[stage], state);
    if (!slot) return DDERR_INVALIDPARAMS;
    *value = *slot;
    return D3D_OK;
}

HRESULT IDirect3DDevice3::SetTexture(DWORD stage, IDirect3DTexture2* texture) {
    D3D_Count(counts_, &D3DCallCounts::textures);
    if (D3D_Fails(D3DCall::SetTexture)) return DDERR_GENERIC;
    // Only stage 0 holds a texture. Other valid stages accept null, which changes nothing, and
    // refuse anything else.
    if (stage >= kD3DStages || (stage != 0 && texture)) return DDERR_INVALIDPARAMS;
    if (stage != 0) return D3D_OK;
    // The new reference is taken before the old one is dropped: if the same texture is set again
    // and the device holds its last reference, the reverse order would destroy it.
    if (texture) texture->AddRef();
    if (texture_) texture_->Release();
    texture_ = texture;
    return D3D_OK;
}

HRESULT IDirect3DDevice3::GetTexture(DWORD stage, IDirect3DTexture2** texture) {
    if (stage >= kD3DStages || !texture) return DDERR_INVALIDPARAMS;
    *texture = stage == 0 ? texture_ : nullptr;
    // The caller receives its own reference and must release it.
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice3::AddViewport(IDirect3DViewport3* viewport) {
    // A viewport belongs to one device at a time, so adding it twice, even to the same device, is
    // refused.
    if (!viewport || viewport->device_) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::AddViewport)) return DDERR_GENERIC;
    viewport->AddRef();
    viewport->device_ = this;
    viewports_.push_back(viewport);
    return D3D_OK;
}

HRESULT IDirect3DDevice3::DeleteViewport(IDirect3DViewport3* viewport) {
    auto it = std::find(viewports_.begin(), viewports_.end(), viewport);
    if (!viewport || it == viewports_.end()) return DDERR_INVALIDPARAMS;
    viewports_.erase(it);
    // current_ holds no reference, so it has to be cleared before the Release below can destroy
    // the viewport.
    if (current_ == viewport) current_ = nullptr;
    viewport->device_ = nullptr;
    viewport->Release();
    return D3D_OK;
}

HRESULT IDirect3DDevice3::SetCurrentViewport(IDirect3DViewport3* viewport) {
    if (!viewport || viewport->device_ != this) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::SetCurrentViewport)) return DDERR_GENERIC;
    // No reference is taken: the one from AddViewport keeps the viewport alive until
    // DeleteViewport, which also clears current_.
    current_ = viewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice3::GetCurrentViewport(IDirect3DViewport3** viewport) {
    if (!viewport) return DDERR_INVALIDPARAMS;
    *viewport = current_;
    // The caller's pointer has already been set to null on this path.
    if (!current_) return D3DERR_NOVIEWPORTS;
    current_->AddRef();
    return D3D_OK;
}
