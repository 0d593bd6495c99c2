// Single surfaces: the colour-key probe and the surfaces that keep a screen
// rectangle (the soft mouse cursor's background).
#include <algorithm>
#include <cstring>

#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"

// Lets GDI do the colour conversion: it draws the colour at (0, 0), reads the raw pixel back
// through a lock and then puts the old pixel back. If no device context can be had, the pixel is
// read as it stands.
i32 DD_Color_Match(IDirectDrawSurface4* surface, COLORREF colour) {
    if (!surface) return -1;
    const bool probe = colour != CLR_INVALID;
    COLORREF previous = CLR_INVALID;
    bool haveDc = false;
    HDC dc = nullptr;
    if (probe && SUCCEEDED(surface->GetDC(&dc))) {
        previous = GetPixel(dc, 0, 0);
        SetPixel(dc, 0, 0, colour);
        // The device context must be given back before the lock, since a surface cannot be locked
        // while one is out.
        surface->ReleaseDC(dc);
        haveDc = true;
    }
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    HRESULT r;
    while ((r = surface->Lock(nullptr, &desc, 0, nullptr)) == DDERR_WASSTILLDRAWING) {
    }
    i32 result = -1;
    if (SUCCEEDED(r)) {
        u32 word = 0;
        // Four bytes cover the widest pixel, but no more than one row is read.
        size_t bytes = std::min<size_t>(4, static_cast<size_t>(desc.lPitch));
        std::memcpy(&word, desc.lpSurface, bytes);
        surface->Unlock(nullptr);
        DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
        // Drops the neighbouring pixels read along with the first: at 16 bits the mask is 0xFFFF,
        // so 0x12345678 becomes 0x5678. At 32 bits the shift would be undefined, and nothing needs
        // cutting.
        if (bits < 32) word &= (1u << bits) - 1;
        result = static_cast<i32>(word);
    }
    if (probe && haveDc && SUCCEEDED(surface->GetDC(&dc))) {
        SetPixel(dc, 0, 0, previous);
        surface->ReleaseDC(dc);
    }
    return result;
}

// The caller owns the surface and gives it back with DD_Release_Surface. Null means bad sizes, no
// DirectDraw object or a failed creation.
IDirectDrawSurface4* DD_Create_Surface(i32 width, i32 height) {
    if (!DD_Object || width <= 0 || height <= 0) return nullptr;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    IDirectDrawSurface4* surface = nullptr;
    if (FAILED(DD_Object->CreateSurface(&desc, &surface, nullptr))) return nullptr;
    return surface;
}

ULONG DD_Release_Surface(IDirectDrawSurface4* surface) {
    return surface ? surface->Release() : 0;
}

// Copies the page rectangle to the surface's top left corner. Nothing is clipped here, so the
// rectangle must lie within both surfaces.
i32 DD_Save_Rect(IDirectDrawSurface4* surface, i32 page, i32 x, i32 y, i32 w, i32 h) {
    IDirectDrawSurface4* pageSurface = DD_Page_Surface(page);
    if (!surface || !pageSurface) return 0;
    RECT from{x, y, x + w, y + h};
    RECT to{0, 0, w, h};
    HRESULT r = surface->Blt(&to, pageSurface, &from, DDBLT_WAIT, nullptr);
    while (r == DDERR_SURFACELOST) {
        // If either surface cannot be restored, r still holds the lost error and the result is 0.
        if (FAILED(surface->Restore()) || FAILED(pageSurface->Restore())) break;
        r = surface->Blt(&to, pageSurface, &from, DDBLT_WAIT, nullptr);
    }
    return r == DD_OK ? 1 : 0;
}

i32 DD_Restore_Rect(IDirectDrawSurface4* surface, i32 page, i32 x, i32 y, i32 w, i32 h) {
    IDirectDrawSurface4* pageSurface = DD_Page_Surface(page);
    if (!surface || !pageSurface) return 0;
    // BltFast does no clipping, so the rectangle is first cut to the screen.
    RECT cut{std::max(x, 0), std::max(y, 0), std::min(x + w, Screen_Width),
             std::min(y + h, Screen_Height)};
    if (cut.left >= cut.right || cut.top >= cut.bottom) return 0;
    // Shifts the source by the amount cut off. With x = -5 and w = 32, screen columns 0 to 26
    // receive source columns 5 to 31.
    RECT from{cut.left - x, cut.top - y, cut.right - x, cut.bottom - y};
    auto blit = [&] {
        return pageSurface->BltFast(static_cast<DWORD>(cut.left), static_cast<DWORD>(cut.top),
                                    surface, &from, DDBLTFAST_WAIT);
    };
    HRESULT r = blit();
    while (r == DDERR_SURFACELOST) {
        if (FAILED(pageSurface->Restore()) || FAILED(surface->Restore())) break;
        r = blit();
    }
    return r == DD_OK ? 1 : 0;
}
