// Driver textures under Direct3D: texture surfaces in video memory loaded
// from a system-memory staging copy, and off-screen sprite surfaces blitted
// with the screen's colour key.
#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/display/dd_pages.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "render3d/d3d/d3d_driver.h"

namespace {

constexpr i32 LIBERR_SPRITE_SURFACE_LOST = 2000009;

// Without a format, DirectDraw gives the surface the pixel format of the display, which is what
// the sprite surfaces need. With one, the description also names the texture stage.
DDSURFACEDESC2 Texture_Desc(i32 width, i32 height, DWORD caps, const DDPIXELFORMAT* format) {
    DDSURFACEDESC2 desc{};
    // DirectDraw identifies the structure version by dwSize and rejects a description where it is
    // wrong.
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = caps;
    if (format) {
        desc.dwFlags |= DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
        desc.ddpfPixelFormat = *format;
        desc.dwTextureStage = 0;
    }
    return desc;
}

void Set_Key(IDirectDrawSurface4* surface, DWORD value) {
    // The low and high ends of the key range are equal, so exactly one pixel value is transparent.
    DDCOLORKEY key{value, value};
    surface->SetColorKey(DDCKEY_SRCBLT, &key);
}

// The texture surface's pixel format for a requested format; null when the
// format cannot be a texture. *stored is the format the surface holds.
const DDPIXELFORMAT* Texture_Format(i32 format, i32* stored) {
    D3DDriverState& s = D3D_State;
    *stored = format;
    switch (format) {
        case PIXEL_ARGB4444:
            return &s.format4444;
        case PIXEL_ARGB1555:
            return &s.format1555;
        // Without paletted textures the image is kept as ARGB1555, whose alpha bit can still mark
        // transparent pixels. The changed *stored is what makes Write_Pixels convert.
        case PIXEL_PALETTE8:
            if (Paletted_Textures_Available) return &s.formatPal8;
            *stored = PIXEL_ARGB1555;
            return &s.format1555;
        default:
            return nullptr;
    }
}

bool Make_Sprite_Surface(D3DTexture* t) {
    // The surface takes the screen's format, so palette indices must be converted on upload. Other
    // requested formats keep storedFormat equal to requestedFormat and are copied as they are.
    if (t->requestedFormat == PIXEL_PALETTE8) t->storedFormat = Screen_Format;
    DDSURFACEDESC2 desc =
        Texture_Desc(t->width, t->height, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY, nullptr);
    if (FAILED(DD_Object->CreateSurface(&desc, &t->surface, nullptr))) {
        t->surface = nullptr;
        return false;
    }
    // Convert_Row writes this same pixel value for the palette's marker index, so marked pixels
    // drop out of a keyed blit.
    Set_Key(t->surface, static_cast<DWORD>(Color_Key_Pixel));
    return true;
}

// A false return can leave the surface, or both interfaces, already created in the record;
// D3D_Create_Texture releases them.
bool Make_Texture_Surface(D3DTexture* t) {
    const DDPIXELFORMAT* format = Texture_Format(t->requestedFormat, &t->storedFormat);
    if (!format) return false;
    DDSURFACEDESC2 desc =
        Texture_Desc(t->width, t->height, DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, format);
    if (FAILED(DD_Object->CreateSurface(&desc, &t->surface, nullptr))) {
        t->surface = nullptr;
        return false;
    }
    // QueryInterface adds a reference of its own, so texture and surface are two references to one
    // object and each has to be released.
    if (FAILED(t->surface->QueryInterface(IID_IDirect3DTexture2,
                                          reinterpret_cast<void**>(&t->texture)))) {
        t->texture = nullptr;
        return false;
    }
    // Only a surface that really stores indices needs a palette attached; converted images have
    // their colours in the pixels.
    if (t->storedFormat != PIXEL_PALETTE8) return true;
    Palette* palette = Palette_Get(t->palette);
    IDirectDrawPalette* dd = palette ? palette->Get_DD_Palette() : nullptr;
    if (!dd || FAILED(t->surface->SetPalette(dd))) return false;
    // On a paletted surface the colour key is a palette index, not a colour, unlike the key of a
    // sprite surface.
    if (!Palettes_Have_Alpha) Set_Key(t->surface, palette->markerIndex);
    return true;
}

// One row of palette indices in the stored format.
void Convert_Row(const D3DTexture* t, const PALETTEENTRY* entries, i32 marker, const u8* in,
                 u16* out) {
    // Screen formats have no alpha bit, so their marked pixels become this key. ARGB1555 marks
    // them by a cleared alpha bit instead.
    const u16 key = static_cast<u16>(Color_Key_Pixel);
    for (i32 x = 0; x < t->width; ++x) {
        const u8 i = in[x];
        const PALETTEENTRY& e = entries[i];
        const u16 r = e.peRed, g = e.peGreen, b = e.peBlue;
        switch (t->storedFormat) {
            case PIXEL_RGB565:
                // Red 255, green 128 and blue 0 give 31 << 11 | 32 << 5 | 0, which is 0xfc00.
                out[x] =
                    i == marker ? key : static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
                break;
            case PIXEL_RGB555:
                out[x] =
                    i == marker ? key : static_cast<u16>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
                break;
            case PIXEL_BGR565:
                out[x] =
                    i == marker ? key : static_cast<u16>((b >> 3) << 11 | (g >> 2) << 5 | r >> 3);
                break;
            case PIXEL_ARGB1555:
                // The same colour gives 0x7e00, and 0xfe00 once the opaque bit is set. A marked
                // pixel keeps its colour and stays at 0x7e00.
                out[x] = static_cast<u16>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3 |
                                          (i == marker ? 0 : 0x8000));
                break;
            default:
                return;
        }
    }
}

// Writes the pixels into a locked surface.
void Write_Pixels(const D3DTexture* t, const void* pixels, const DDSURFACEDESC2& locked) {
    auto* dst = static_cast<u8*>(locked.lpSurface);
    auto* src = static_cast<const u8*>(pixels);
    // The two formats differ only when palette indices were requested, so the source here has one
    // byte a pixel and the destination two.
    if (t->storedFormat != t->requestedFormat) {
        // Zeroed so that a missing palette yields black pixels instead of stack contents.
        PALETTEENTRY entries[256] = {};
        // An index is 0 to 255, so -1 matches no pixel when the palette has no marker.
        i32 marker = -1;
        if (Palette* palette = Palette_Get(t->palette)) {
            if (IDirectDrawPalette* dd = palette->Get_DD_Palette())
                dd->GetEntries(0, 0, 256, entries);
            if (palette->hasMarker) marker = palette->markerIndex;
        }
        // Source rows are packed, while destination rows start lPitch bytes apart, which can be
        // more than the width needs.
        for (i32 y = 0; y < t->height; ++y)
            Convert_Row(t, entries, marker, src + static_cast<size_t>(y) * t->width,
                        reinterpret_cast<u16*>(dst + static_cast<size_t>(y) * locked.lPitch));
        return;
    }
    const size_t row = static_cast<size_t>(t->width) * Get_Bytes_Per_Pixel(t->requestedFormat);
    for (i32 y = 0; y < t->height; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * locked.lPitch, src + y * row, row);
}

// Writes straight into the video-memory surface, without the staging copy that Upload_Texture
// uses.
i32 Upload_Sprite(D3DTexture* t, const void* pixels) {
    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof locked;
    HRESULT r = t->surface->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    // Loss of the surface is reported as a library error; other lock failures only return 0.
    if (r == DDERR_SURFACELOST) Abort_With_Lib(LIBERR_SPRITE_SURFACE_LOST);
    if (FAILED(r)) return 0;
    Write_Pixels(t, pixels, locked);
    t->surface->Unlock(nullptr);
    return 1;
}

i32 Upload_Texture(D3DTexture* t, const void* pixels) {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    // The staging surface copies the format the real surface reports, so that Load works between
    // two surfaces of the same layout.
    if (FAILED(t->surface->GetPixelFormat(&format))) return 0;
    DDSURFACEDESC2 desc =
        Texture_Desc(t->width, t->height, DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, &format);
    IDirectDrawSurface4* staging = nullptr;
    if (FAILED(DD_Object->CreateSurface(&desc, &staging, nullptr))) return 0;
    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof locked;
    if (FAILED(staging->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr))) {
        staging->Release();
        return 0;
    }
    // The pixels must be written and the surface unlocked before Load can read from it.
    Write_Pixels(t, pixels, locked);
    staging->Unlock(nullptr);
    IDirect3DTexture2* source = nullptr;
    i32 result = 0;
    if (SUCCEEDED(
            staging->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&source)))) {
        // Restore brings back the memory but not the pixels; the Load that follows fills the whole
        // surface again.
        if (t->surface->IsLost() == DDERR_SURFACELOST) t->surface->Restore();
        result = SUCCEEDED(t->texture->Load(source)) ? 1 : 0;
        // The queried interface holds its own reference, so the staging surface is freed only
        // after both releases.
        source->Release();
    }
    staging->Release();
    return result;
}

}  // namespace

// The record is built on the stack and copied to the heap only when its surfaces exist, so a
// failure never leaves a half-made texture with the caller. Null is returned for a size of zero or
// less, without DirectDraw, or when creation fails.
DriverTexture* D3D_Create_Texture(i32 width, i32 height, i32 format, std::uintptr_t, i32 palette,
                                  i32 spriteSurface) {
    if (width <= 0 || height <= 0 || !DD_Object) return nullptr;
    D3DTexture made{nullptr, nullptr, width,   height,
                    format,  format,  palette, spriteSurface ? 1 : 0};
    bool ok = spriteSurface ? Make_Sprite_Surface(&made) : Make_Texture_Surface(&made);
    // Memory is requested only after the surfaces succeed, so one null test below covers both
    // kinds of failure.
    auto* record = ok ? static_cast<D3DTexture*>(New_Mem(sizeof(D3DTexture))) : nullptr;
    if (!record) {
        D3D_Release(made.texture);
        D3D_Release(made.surface);
        return nullptr;
    }
    *record = made;
    return record;
}

// A 64 × 64 paletted image counts as 4096 bytes, or as 8192 when flipSwaps is off.
i32 D3D_Texture_Size(i32 width, i32 height, i32 format) {
    i32 bytes = width * height * Get_Bytes_Per_Pixel(format);
    // A paletted image is kept converted to two bytes a pixel in some cases;
    // the size only informs the texture list.
    if (format == PIXEL_PALETTE8 && !D3D_State.flipSwaps) bytes *= 2;
    return bytes;
}

i32 D3D_Upload_Texture(DriverTexture* texture, const void* pixels, i32) {
    auto* t = static_cast<D3DTexture*>(texture);
    if (!t || !pixels) return 0;
    return t->spriteSurface ? Upload_Sprite(t, pixels) : Upload_Texture(t, pixels);
}

// Null unbinds the stage. A sprite surface has no texture interface, so binding one has the same
// effect. On failure the result is 0 and textureBound keeps its earlier value.
i32 D3D_Bind_Texture(DriverTexture* texture) {
    D3DDriverState& s = D3D_State;
    auto* t = static_cast<D3DTexture*>(texture);
    if (t && t->surface->IsLost() == DDERR_SURFACELOST) t->surface->Restore();
    IDirect3DTexture2* interface = t ? t->texture : nullptr;
    if (!s.device || FAILED(s.device->SetTexture(0, interface))) return 0;
    // Must be updated before the blend mode is applied, which chooses its stage setup by this
    // flag.
    s.textureBound = interface != nullptr;
    D3D_Apply_Blend_Mode();
    return 1;
}

// Accepts null. Both interfaces are released before the record that holds them is freed.
void D3D_Free_Texture(DriverTexture* texture) {
    auto* t = static_cast<D3DTexture*>(texture);
    if (!t) return;
    D3D_Release(t->texture);
    D3D_Release(t->surface);
    Free_Mem(t);
}
