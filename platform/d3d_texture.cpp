// IDirect3DTexture2: the texture interface of a texture surface.
#include <cstring>

#include "platform/d3d_internal.h"

IDirect3DTexture2::IDirect3DTexture2(IDirectDrawSurface4* surface) : surface_(surface) {
    // The reference taken here keeps the surface alive as long as the texture interface exists;
    // the destructor gives it back.
    surface_->AddRef();
    ++D3D_Control().liveObjects;
}

IDirect3DTexture2::~IDirect3DTexture2() {
    surface_->Release();
    --D3D_Control().liveObjects;
}

ULONG IDirect3DTexture2::AddRef() {
    return ++refs_;
}

ULONG IDirect3DTexture2::Release() {
    // The count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirect3DTexture2::Load(IDirect3DTexture2* source) {
    if (!source) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::Load)) return DDERR_GENERIC;
    IDirectDrawSurface4* from = source->surface_;
    if (surface_->Lost() || from->Lost()) return DDERR_SURFACELOST;
    const DDPIXELFORMAT& a = surface_->Format();
    const DDPIXELFORMAT& b = from->Format();
    // Size, flags, bit count and all four masks must match, since the pixels are copied raw with
    // no conversion or scaling.
    if (from->Width() != surface_->Width() || from->Height() != surface_->Height() ||
        a.dwFlags != b.dwFlags || a.dwRGBBitCount != b.dwRGBBitCount ||
        a.dwRBitMask != b.dwRBitMask || a.dwGBitMask != b.dwGBitMask ||
        a.dwBBitMask != b.dwBBitMask || a.dwRGBAlphaBitMask != b.dwRGBAlphaBitMask)
        return D3DERR_TEXTURE_LOAD_FAILED;
    // Two interfaces may share one surface; memcpy on overlapping memory is undefined, so that
    // copy is skipped.
    if (from != surface_)
        std::memcpy(surface_->Bits(), from->Pixels(),
                    static_cast<size_t>(from->Pitch()) * static_cast<size_t>(from->Height()));
    DDCOLORKEY key{};
    // A key is a range of raw pixel values, so it keeps its meaning here because the formats are
    // equal.
    if (from->Source_Key(&key)) surface_->SetColorKey(DDCKEY_SRCBLT, &key);
    return D3D_OK;
}
