/*
 * Implements the DirectDraw objects other than surfaces, together with the display state they
 * share. That state is a single DDDisplay reached through DD_Display, holding the mode, window,
 * cooperative level and test switches. DirectDrawCreate makes an IDirectDraw, whose QueryInterface
 * makes the IDirectDraw4 that sets the mode and creates clippers and palettes. A cooperative level
 * must be set before a display mode. The Platform_DD functions at the end read or change the same
 * shared state.
 */
#include "platform/ddraw.h"

#include "platform/backend.h"
#include "platform/d3d_internal.h"
#include "platform/ddraw_internal.h"

namespace {
constexpr int kDesktopBits = 16;
}  // namespace

// Built on first use, so it is ready even for callers that run during static initialisation.
DDDisplay& DD_Display() {
    static DDDisplay display;
    return display;
}

DDPIXELFORMAT DD_Format_For_Bits(int bits) {
    // The depth fields are not listed and so start at zero. An 8-bit format keeps zero masks,
    // because its pixels are palette indices.
    DDPIXELFORMAT f{sizeof(DDPIXELFORMAT), DDPF_RGB, static_cast<DWORD>(bits), 0, 0, 0, 0};
    switch (bits) {
        case 8:
            f.dwFlags |= DDPF_PALETTEINDEXED8;
            break;
        case 16:
            // The 16-bit masks follow the display's current layout. In BGR565 red sits in the low
            // five bits (0x001F) and blue in the high five (0xF800).
            switch (DD_Display().layout) {
                case DDLayout::RGB565:
                    f.dwRBitMask = 0xF800, f.dwGBitMask = 0x07E0, f.dwBBitMask = 0x001F;
                    break;
                case DDLayout::RGB555:
                    f.dwRBitMask = 0x7C00, f.dwGBitMask = 0x03E0, f.dwBBitMask = 0x001F;
                    break;
                case DDLayout::BGR565:
                    f.dwRBitMask = 0x001F, f.dwGBitMask = 0x07E0, f.dwBBitMask = 0xF800;
                    break;
            }
            break;
        default:
            // 24 and 32 bits share these masks; at 32 bits the top byte belongs to no channel.
            f.dwRBitMask = 0xFF0000, f.dwGBitMask = 0x00FF00, f.dwBBitMask = 0x0000FF;
            break;
    }
    return f;
}

void DD_Current_Mode(int* width, int* height, int* bits) {
    const DDDisplay& d = DD_Display();
    // A width of 0 means no mode has been set; the answer is then the desktop's size at
    // kDesktopBits. All three pointers must be valid.
    if (d.width > 0) {
        *width = d.width, *height = d.height, *bits = d.bits;
        return;
    }
    Platform_Backend().Desktop_Size(width, height);
    *bits = kDesktopBits;
}

ULONG IDirectDrawClipper::AddRef() {
    return ++refs_;
}
ULONG IDirectDrawClipper::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}
HRESULT IDirectDrawClipper::SetHWnd(DWORD, HWND window) {
    // Only the handle is stored, and null is accepted.
    window_ = window;
    return DD_OK;
}
HRESULT IDirectDrawClipper::GetHWnd(HWND* window) {
    if (!window) return DDERR_INVALIDPARAMS;
    *window = window_;
    return DD_OK;
}

ULONG IDirectDrawPalette::AddRef() {
    return ++refs_;
}
ULONG IDirectDrawPalette::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}
HRESULT IDirectDrawPalette::SetEntries(DWORD, DWORD first, DWORD count,
                                       const PALETTEENTRY* entries) {
    // Testing first before subtracting keeps the unsigned 256 - first from wrapping. With first at
    // 250, a count of 6 fits and 7 is refused before any entry changes.
    if (!entries || first > 256 || count > 256 - first) return DDERR_INVALIDPARAMS;
    for (DWORD i = 0; i < count; ++i) entries_[first + i] = entries[i];
    return DD_OK;
}
HRESULT IDirectDrawPalette::GetEntries(DWORD, DWORD first, DWORD count, PALETTEENTRY* entries) {
    if (!entries || first > 256 || count > 256 - first) return DDERR_INVALIDPARAMS;
    for (DWORD i = 0; i < count; ++i) entries[i] = entries_[first + i];
    return DD_OK;
}

ULONG IDirectDraw4::AddRef() {
    return ++refs_;
}
ULONG IDirectDraw4::Release() {
    ULONG left = --refs_;
    if (left == 0) {
        // The last reference puts the shared display state back to no mode, no window and no
        // cooperative level, so a later object must set its level again.
        RestoreDisplayMode();
        DDDisplay& d = DD_Display();
        d.cooperative = false;
        d.window = nullptr;
        d.fullScreen = false;
        delete this;
    }
    return left;
}

HRESULT IDirectDraw4::SetCooperativeLevel(HWND window, DWORD flags) {
    bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    // Exclusive and full screen must come together or not at all: 0x02 alone is refused, 0x06
    // passes.
    if (exclusive != ((flags & DDSCL_FULLSCREEN) != 0)) return DDERR_INVALIDPARAMS;
    if (!exclusive && !(flags & DDSCL_NORMAL)) return DDERR_INVALIDPARAMS;
    // Only exclusive mode needs a real window; a normal level may pass null. All checks come
    // before the first write, so a refused call leaves the display as it was.
    if (exclusive && !IsWindow(window)) return DDERR_INVALIDPARAMS;
    DDDisplay& d = DD_Display();
    d.window = window;
    d.fullScreen = exclusive;
    d.cooperative = true;
    return DD_OK;
}

HRESULT IDirectDraw4::SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD, DWORD) {
    DDDisplay& d = DD_Display();
    if (!d.cooperative) return DDERR_NOCOOPERATIVELEVELSET;
    // The upper bounds also keep the later casts to int in range.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return DDERR_INVALIDMODE;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return DDERR_INVALIDMODE;
    int w = 0, h = 0, b = 0;
    // The old mode must be read before the new one is stored, or the comparison would find no
    // change. Asking for the mode already in effect, even the desktop's own, keeps the surfaces.
    DD_Current_Mode(&w, &h, &b);
    if (w != static_cast<int>(width) || h != static_cast<int>(height) ||
        b != static_cast<int>(bits)) {
        // A mode change takes every surface's memory away.
        Platform_DD_Lose_Surfaces();
    }
    d.width = static_cast<int>(width);
    d.height = static_cast<int>(height);
    d.bits = static_cast<int>(bits);
    return DD_OK;
}

HRESULT IDirectDraw4::RestoreDisplayMode() {
    DDDisplay& d = DD_Display();
    // Zero width is the mark that sends DD_Current_Mode back to the desktop.
    d.width = d.height = d.bits = 0;
    return DD_OK;
}

HRESULT IDirectDraw4::GetDisplayMode(DDSURFACEDESC2* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    int w = 0, h = 0, b = 0;
    DD_Current_Mode(&w, &h, &b);
    *desc = DDSURFACEDESC2{};
    desc->dwSize = sizeof(DDSURFACEDESC2);
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(w);
    desc->dwHeight = static_cast<DWORD>(h);
    // The format is worked out from the bit depth at each call, so it reflects the layout set at
    // that moment.
    desc->ddpfPixelFormat = DD_Format_For_Bits(b);
    return DD_OK;
}

HRESULT IDirectDraw4::CreateClipper(DWORD, IDirectDrawClipper** out, void*) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = new IDirectDrawClipper();
    return DD_OK;
}

HRESULT IDirectDraw4::CreatePalette(DWORD flags, const PALETTEENTRY* entries,
                                    IDirectDrawPalette** out, void*) {
    if (!out || !(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
    auto* palette = new IDirectDrawPalette();
    // The flags are kept because Has_Alpha later reads DDPCAPS_ALPHA from them.
    palette->caps_ = flags;
    // The caller must supply all 256 entries; the range always fits, so the result needs no check.
    // Without entries the palette starts as all zeros.
    if (entries) palette->SetEntries(0, 0, 256, entries);
    *out = palette;
    return DD_OK;
}

ULONG IDirectDraw::AddRef() {
    return ++refs_;
}
ULONG IDirectDraw::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectDraw::QueryInterface(IID iid, void** out) {
    // The result is cleared first, so an unknown identifier leaves the caller with null.
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (iid == IID_IDirectDraw) {
        AddRef();
        *out = this;
        return DD_OK;
    }
    if (iid != IID_IDirectDraw4) return DDERR_NOINTERFACE;
    // Each request makes a new object with its own count of 1. It copies the driver index and
    // keeps no link back, so either object can be released first.
    auto* dd = new IDirectDraw4();
    dd->driver_ = driver_;
    *out = dd;
    return DD_OK;
}

HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, void*) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (DD_Display().failCreate) return DDERR_NOTFOUND;
    // Without a listed primary driver the display still works, without 3D.
    int index = D3D_Find_Driver(driver);
    // Only a named driver makes a negative index fail; for null the negative index is stored and
    // passed on by QueryInterface.
    if (driver && index < 0) return DDERR_NOTFOUND;
    auto* dd = new IDirectDraw();
    dd->driver_ = index;
    *out = dd;
    return DD_OK;
}

void Platform_DD_Set_Layout(DDLayout layout) {
    // Affects formats computed from now on; those already returned are copies and keep their
    // masks.
    DD_Display().layout = layout;
}
void Platform_DD_Fail_Restore(bool fail) {
    DD_Display().failRestore = fail;
}
void Platform_DD_Fail_Create(bool fail) {
    // Stays in force until called again with false.
    DD_Display().failCreate = fail;
}
void Platform_DD_Video_Memory(i64 bytes) {
    DD_Display().videoLimit = bytes;
}
int Platform_DD_Live_Surfaces() {
    return static_cast<int>(DD_Display().live.size());
}
IDirectDrawSurface4* Platform_DD_Primary() {
    // No reference is added, so the caller must not release the result.
    return DD_Display().primary;
}
HWND Platform_DD_Window() {
    return DD_Display().window;
}
bool Platform_DD_Full_Screen() {
    return DD_Display().fullScreen;
}
