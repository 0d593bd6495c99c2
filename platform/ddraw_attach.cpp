// Depth buffers attached to a surface, colour keys and the texture
// interface of texture surfaces.
#include "platform/d3d_internal.h"
#include "platform/ddraw.h"

HRESULT IDirectDrawSurface4::AddAttachedSurface(IDirectDrawSurface4* zbuffer) {
    if (!zbuffer || zbuffer == this) return DDERR_INVALIDPARAMS;
    // The attached surface must be a depth buffer, this one must not be, and both must have the
    // same size.
    if (!(zbuffer->caps_ & DDSCAPS_ZBUFFER) || (caps_ & DDSCAPS_ZBUFFER) ||
        zbuffer->width_ != width_ || zbuffer->height_ != height_)
        return DDERR_CANNOTATTACHSURFACE;
    if (zbuffer_) return DDERR_SURFACEALREADYATTACHED;
    if (D3D_Fails(D3DCall::AttachSurface)) return DDERR_GENERIC;
    // This reference belongs to the surface and is given back by DeleteAttachedSurface or the
    // destructor, so the caller may release its own at once.
    zbuffer->AddRef();
    zbuffer_ = zbuffer;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::DeleteAttachedSurface(DWORD, IDirectDrawSurface4* zbuffer) {
    // A null argument stands for whichever buffer is attached; any other must be that very buffer.
    if (!zbuffer_ || (zbuffer && zbuffer != zbuffer_)) return DDERR_SURFACENOTATTACHED;
    IDirectDrawSurface4* old = zbuffer_;
    zbuffer_ = nullptr;
    old->Release();
    return DD_OK;
}

HRESULT IDirectDrawSurface4::SetColorKey(DWORD flags, DDCOLORKEY* key) {
    if (!(flags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
    // A null key removes the key: key_ keeps its old value, but hasKey_ hides it from the readers.
    hasKey_ = key != nullptr;
    if (key) key_ = *key;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::GetColorKey(DWORD flags, DDCOLORKEY* key) {
    if (!key || !(flags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
    if (!hasKey_) return DDERR_NOCOLORKEY;
    *key = key_;
    return DD_OK;
}

// Tells whether a key is set; a null pointer just asks, without a copy.
bool IDirectDrawSurface4::Source_Key(DDCOLORKEY* key) const {
    if (hasKey_ && key) *key = key_;
    return hasKey_;
}

HRESULT IDirectDrawSurface4::QueryInterface(IID iid, void** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (iid != IID_IDirect3DTexture2 || !(caps_ & DDSCAPS_TEXTURE)) return DDERR_NOINTERFACE;
    if (D3D_Fails(D3DCall::QueryTexture)) return DDERR_GENERIC;
    *out = new IDirect3DTexture2(this);
    return DD_OK;
}
