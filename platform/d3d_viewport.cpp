// IDirect3DViewport3: the drawing rectangle of a device, and its clears.
#include <algorithm>
#include <cstring>

#include "platform/d3d_internal.h"
#include "platform/d3d_pixel.h"

IDirect3DViewport3::IDirect3DViewport3() {
    ++D3D_Control().liveObjects;
}

IDirect3DViewport3::~IDirect3DViewport3() {
    --D3D_Control().liveObjects;
}

ULONG IDirect3DViewport3::AddRef() {
    return ++refs_;
}

ULONG IDirect3DViewport3::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirect3DViewport3::SetViewport2(D3DVIEWPORT2* viewport) {
    if (!viewport) return DDERR_INVALIDPARAMS;
    // A viewport must belong to a device before it can be set; a refused call leaves the earlier
    // data in place.
    if (!device_) return D3DERR_VIEWPORTHASNODEVICE;
    if (D3D_Fails(D3DCall::SetViewport)) return DDERR_GENERIC;
    data_ = *viewport;
    // The size is written here, so whatever the caller put in dwSize does not matter.
    data_.dwSize = sizeof(D3DVIEWPORT2);
    set_ = true;
    return D3D_OK;
}

HRESULT IDirect3DViewport3::GetViewport2(D3DVIEWPORT2* viewport) {
    // Reading needs no device, unlike setting.
    if (!viewport) return DDERR_INVALIDPARAMS;
    *viewport = data_;
    return D3D_OK;
}

HRESULT IDirect3DViewport3::Clear(DWORD count, D3DRECT* rects, DWORD flags) {
    // Clears to colour 0 and depth 1.0, the far end of the depth range.
    return Clear2(count, rects, flags, 0, 1.0f, 0);
}

namespace {
// The first row value by value, the others copied from it.
void Fill(IDirectDrawSurface4* s, const RECT& r, u32 value) {
    // Expects a rectangle that is not empty and lies inside the surface, as Clear2 ensures by
    // clipping. With 16 bits per pixel, columns 10 to 20 start 20 bytes into the row and span 20
    // bytes.
    size_t bytes = s->Format().dwRGBBitCount / 8;
    u8* first = s->Bits() + static_cast<size_t>(r.top) * s->Pitch() + r.left * bytes;
    size_t rowBytes = static_cast<size_t>(r.right - r.left) * bytes;
    // A separate 16-bit copy makes memcpy take the low half of the value on any byte order.
    u16 half = static_cast<u16>(value);
    for (size_t i = 0; i < rowBytes; i += bytes) {
        if (bytes == 2)
            std::memcpy(first + i, &half, 2);
        else
            std::memcpy(first + i, &value, 4);
    }
    // Rows are stepped by the pitch, which may exceed rowBytes; bytes beyond the rectangle stay
    // untouched.
    for (int y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(first + static_cast<size_t>(y - r.top) * s->Pitch(), first, rowBytes);
}
}  // namespace

HRESULT IDirect3DViewport3::Clear2(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR colour,
                                   D3DVALUE z, DWORD) {
    if (!device_) return D3DERR_VIEWPORTHASNODEVICE;
    if ((!rects && count > 0) || !(flags & (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER)))
        return DDERR_INVALIDPARAMS;
    // Counted before the failure switch, so a clear made to fail still shows in the counts.
    D3D_Count(device_->counts_, &D3DCallCounts::clears);
    if (D3D_Fails(D3DCall::Clear)) return DDERR_GENERIC;
    IDirectDrawSurface4* target = device_->target_;
    IDirectDrawSurface4* depth = target->Depth_Buffer();
    // A missing or lost depth buffer matters only when the depth flag is set; a colour-only clear
    // goes ahead without one.
    if ((flags & D3DCLEAR_ZBUFFER) && !depth) return D3DERR_ZBUFFER_NOTPRESENT;
    if (target->Lost() || ((flags & D3DCLEAR_ZBUFFER) && depth->Lost())) return DDERR_SURFACELOST;
    RECT limit = D3D_Viewport_Rect(data_, *target);
    float depthValue = std::clamp(z, 0.0f, 1.0f);
    for (DWORD i = 0; i < count; ++i) {
        // Each rectangle is cut to the viewport: with a limit of 0 to 640, x from -10 to 700
        // becomes 0 to 640. One wholly outside ends up with left at or past right and is skipped.
        RECT r{std::max(rects[i].x1, limit.left), std::max(rects[i].y1, limit.top),
               std::min(rects[i].x2, limit.right), std::min(rects[i].y2, limit.bottom)};
        if (r.left >= r.right || r.top >= r.bottom) continue;
        if (flags & D3DCLEAR_TARGET) Fill(target, r, D3DLayout::Of(target->Format()).Pack(colour));
        if (flags & D3DCLEAR_ZBUFFER) {
            // Double is needed because a float cannot hold 4294967295 exactly. At 16 bits a depth
            // of 0.5 gives 32767.5 + 0.5, stored as 32768.
            double top = depth->Format().dwRGBBitCount == 16 ? 65535.0 : 4294967295.0;
            Fill(depth, r, static_cast<u32>(depthValue * top + 0.5));
        }
    }
    // Reported once after all rectangles, even if none of them left anything to fill.
    if (flags & D3DCLEAR_TARGET) target->Drawn();
    return D3D_OK;
}
