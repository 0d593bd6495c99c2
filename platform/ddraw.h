// The DirectDraw stand-in: a display with modes, surfaces in memory in the
// display's pixel layout (5-6-5, 5-5-5, blue-first 5-6-5, 8-bit with a
// palette, 24 and 32 bits), colour-fill and copy blits, locks, a flip chain,
// a clipper and surfaces that can be lost and restored. The primary surface
// is the screen; the backend shows it.
#pragma once

#include <vector>

#include "platform/gdi_dc.h"
#include "platform/window.h"

using HRESULT = i32;
using ULONG = u32;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = -0x7FFF0001;
constexpr HRESULT DDERR_INVALIDPARAMS = -0x7FFF0002;
constexpr HRESULT DDERR_OUTOFMEMORY = -0x7FFF0003;
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = -0x7FFF0004;
constexpr HRESULT DDERR_SURFACELOST = -0x7FFF0005;
constexpr HRESULT DDERR_SURFACEBUSY = -0x7FFF0006;
constexpr HRESULT DDERR_NOTLOCKED = -0x7FFF0007;
constexpr HRESULT DDERR_INVALIDRECT = -0x7FFF0008;
constexpr HRESULT DDERR_UNSUPPORTED = -0x7FFF0009;
constexpr HRESULT DDERR_NOTFLIPPABLE = -0x7FFF000A;
constexpr HRESULT DDERR_NOTFOUND = -0x7FFF000B;
constexpr HRESULT DDERR_WRONGMODE = -0x7FFF000C;
constexpr HRESULT DDERR_INVALIDMODE = -0x7FFF000D;
constexpr HRESULT DDERR_NOINTERFACE = -0x7FFF000E;
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = -0x7FFF000F;
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = -0x7FFF0010;
constexpr HRESULT DDERR_WASSTILLDRAWING = -0x7FFF0011;
constexpr HRESULT DDERR_NOCOLORKEY = -0x7FFF0012;
constexpr HRESULT DDERR_CANNOTATTACHSURFACE = -0x7FFF0013;
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = -0x7FFF0014;
constexpr HRESULT DDERR_SURFACENOTATTACHED = -0x7FFF0015;
constexpr HRESULT DDERR_NODIRECTDRAWHW = -0x7FFF0016;

constexpr bool FAILED(HRESULT result) {
    return result < 0;
}
constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}

// Cooperative levels.
constexpr DWORD DDSCL_NORMAL = 0x01;
constexpr DWORD DDSCL_EXCLUSIVE = 0x02;
constexpr DWORD DDSCL_FULLSCREEN = 0x04;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x08;
constexpr DWORD DDSCL_FPUSETUP = 0x10;

// Surface capabilities.
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x001;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x002;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x004;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x008;
constexpr DWORD DDSCAPS_3DDEVICE = 0x010;
constexpr DWORD DDSCAPS_FLIP = 0x020;
constexpr DWORD DDSCAPS_COMPLEX = 0x040;
constexpr DWORD DDSCAPS_BACKBUFFER = 0x080;
constexpr DWORD DDSCAPS_TEXTURE = 0x100;  // a Direct3D texture
constexpr DWORD DDSCAPS_ZBUFFER = 0x200;  // a depth buffer

// Which fields of a surface description count.
constexpr DWORD DDSD_CAPS = 0x01;
constexpr DWORD DDSD_WIDTH = 0x02;
constexpr DWORD DDSD_HEIGHT = 0x04;
constexpr DWORD DDSD_PITCH = 0x08;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x10;
constexpr DWORD DDSD_PIXELFORMAT = 0x20;
constexpr DWORD DDSD_CKSRCBLT = 0x40;
constexpr DWORD DDSD_TEXTURESTAGE = 0x80;

// Pixel format flags.
constexpr DWORD DDPF_RGB = 0x1;
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x2;
constexpr DWORD DDPF_ALPHAPIXELS = 0x4;  // dwRGBAlphaBitMask counts
constexpr DWORD DDPF_ZBUFFER = 0x8;      // a depth format: dwZBufferBitDepth, dwZBitMask
constexpr DWORD DDPF_PALETTEINDEXED4 = 0x10;

// Blit, lock and flip flags.
constexpr DWORD DDBLT_COLORFILL = 0x1;
constexpr DWORD DDBLT_WAIT = 0x2;
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;  // source pixels inside the source key are skipped
constexpr DWORD DDBLTFAST_WAIT = 0x10;
constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDLOCK_WRITEONLY = 0x2;

// Colour keys.
constexpr DWORD DDCKEY_SRCBLT = 0x1;

// Driver capabilities (DDCAPS::dwCaps).
constexpr DWORD DDCAPS_3D = 0x1;  // the display hardware draws 3D

// Results of enumeration callbacks: go on, or stop.
constexpr i32 DDENUMRET_CANCEL = 0;
constexpr i32 DDENUMRET_OK = 1;
constexpr DWORD DDFLIP_WAIT = 0x1;

// Palette capabilities.
constexpr DWORD DDPCAPS_8BIT = 0x1;
constexpr DWORD DDPCAPS_ALLOW256 = 0x2;
constexpr DWORD DDPCAPS_ALPHA = 0x4;  // entries carry alpha in their flags byte

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
    DWORD dwZBufferBitDepth;  // depth formats only
    DWORD dwZBitMask;
};

// A range of pixel values, both ends included.
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDSCAPS2 {
    DWORD dwCaps;
};

struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    i32 lPitch;
    DWORD dwBackBufferCount;
    void* lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DDCOLORKEY ddckCKSrcBlt;  // with DDSD_CKSRCBLT
    DWORD dwTextureStage;     // with DDSD_TEXTURESTAGE
};

struct DDCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwFillColor;
};

struct PALETTEENTRY {
    u8 peRed;
    u8 peGreen;
    u8 peBlue;
    u8 peFlags;
};

struct GUID {
    u32 data1;
    u16 data2;
    u16 data3;
    u8 data4[8];
};

inline bool operator==(const GUID& a, const GUID& b) {
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i]) return false;
    return true;
}

// Interface identifiers for QueryInterface.
enum class IID { IDirectDraw, IDirectDraw4, IDirect3D3, IDirect3DTexture2 };
constexpr IID IID_IDirectDraw = IID::IDirectDraw;
constexpr IID IID_IDirectDraw4 = IID::IDirectDraw4;
constexpr IID IID_IDirect3D3 = IID::IDirect3D3;                // of an IDirectDraw4
constexpr IID IID_IDirect3DTexture2 = IID::IDirect3DTexture2;  // of a texture surface

class IDirectDrawSurface4;

// Clips blits to a window's client area.
class IDirectDrawClipper {
  public:
    ULONG AddRef();
    ULONG Release();
    HRESULT SetHWnd(DWORD flags, HWND window);
    HRESULT GetHWnd(HWND* window);

  private:
    friend class IDirectDraw4;
    friend class IDirectDrawSurface4;
    IDirectDrawClipper() = default;
    ULONG refs_ = 1;
    HWND window_ = nullptr;
};

// 256 colours of an 8-bit surface.
class IDirectDrawPalette {
  public:
    ULONG AddRef();
    ULONG Release();
    HRESULT SetEntries(DWORD flags, DWORD first, DWORD count, const PALETTEENTRY* entries);
    HRESULT GetEntries(DWORD flags, DWORD first, DWORD count, PALETTEENTRY* entries);

    // For the platform layer: the entries, and whether their flags bytes
    // are alphas (DDPCAPS_ALPHA).
    const PALETTEENTRY* Entries() const { return entries_; }
    bool Has_Alpha() const { return (caps_ & DDPCAPS_ALPHA) != 0; }

  private:
    friend class IDirectDraw4;
    IDirectDrawPalette() = default;
    ULONG refs_ = 1;
    DWORD caps_ = 0;
    PALETTEENTRY entries_[256] = {};
};

class IDirectDrawSurface4 {
  public:
    ULONG AddRef();
    ULONG Release();
    // Locks the whole surface (rect null) or a rectangle of it.
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, void* event);
    HRESULT Unlock(RECT* rect);
    // Colour fill (DDBLT_COLORFILL) or copy of an equally sized rectangle
    // (null rectangles: the whole surface). With a clipper the destination
    // is cut to the clipper window's client area; without one a rectangle
    // that leaves a surface is refused with DDERR_INVALIDRECT.
    HRESULT Blt(RECT* dstRect, IDirectDrawSurface4* src, RECT* srcRect, DWORD flags, DDBLTFX* fx);
    // Copies src (null rectangle: all of it) to (x, y) without clipping; with
    // DDBLTFAST_SRCCOLORKEY the source pixels inside src's source key are
    // skipped (a source without a key: DDERR_NOCOLORKEY).
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface4* src, RECT* srcRect, DWORD flags);
    // Exchanges the pictures of a flip surface and its back buffer.
    HRESULT Flip(IDirectDrawSurface4* target, DWORD flags);
    // The back buffer (DDSCAPS_BACKBUFFER) or the depth buffer
    // (DDSCAPS_ZBUFFER) attached to this surface, with a reference added.
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface4** out);
    // Attaches a depth buffer of this surface's size (one at most) and
    // takes a reference to it; Delete (0, surface) detaches and releases it.
    HRESULT AddAttachedSurface(IDirectDrawSurface4* zbuffer);
    HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface4* zbuffer);
    // DDCKEY_SRCBLT: the range of source pixel values that keyed copies
    // skip and that textures treat as transparent. A null key removes it.
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key);
    HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key);
    // IID_IDirect3DTexture2 of a texture surface (DDSCAPS_TEXTURE): the
    // texture interface, which holds a reference to the surface.
    HRESULT QueryInterface(IID iid, void** out);
    HRESULT IsLost();
    HRESULT Restore();
    HRESULT GetPixelFormat(DDPIXELFORMAT* format);
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
    HRESULT SetClipper(IDirectDrawClipper* clipper);
    HRESULT SetPalette(IDirectDrawPalette* palette);
    HRESULT GetPalette(IDirectDrawPalette** palette);
    HRESULT GetDC(HDC* dc);
    HRESULT ReleaseDC(HDC dc);

    // For the platform layer: the surface's memory and layout.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    const DDPIXELFORMAT& Format() const { return format_; }
    const u8* Pixels() const { return memory_.data(); }
    IDirectDrawPalette* Palette() const { return palette_; }
    DWORD Caps() const { return caps_; }
    u8* Bits() { return memory_.data(); }
    bool Lost() const { return lost_; }
    IDirectDrawSurface4* Depth_Buffer() const { return zbuffer_; }
    // The source colour key, false when the surface has none.
    bool Source_Key(DDCOLORKEY* key) const;
    // Tells the backend that the picture changed (drawing into the screen).
    void Drawn() const { Changed(); }

  private:
    friend class IDirectDraw4;
    friend void Platform_DD_Lose_Surfaces();
    IDirectDrawSurface4() = default;
    ~IDirectDrawSurface4();
    bool Clip_To_Clipper(RECT* dst, RECT* src) const;
    HRESULT Keyed_Copy(const RECT& dst, IDirectDrawSurface4* src, const RECT& from);
    void Changed() const;

    ULONG refs_ = 1;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    int bytesPerPixel_ = 0;
    DDPIXELFORMAT format_{};
    DWORD caps_ = 0;
    std::vector<u8> memory_;
    bool locked_ = false;
    bool lost_ = false;
    bool dcTaken_ = false;
    bool hasKey_ = false;
    DDCOLORKEY key_{};
    IDirectDrawSurface4* backBuffer_ = nullptr;
    IDirectDrawSurface4* zbuffer_ = nullptr;
    IDirectDrawClipper* clipper_ = nullptr;
    IDirectDrawPalette* palette_ = nullptr;
};

class IDirectDraw4 {
  public:
    ULONG AddRef();
    ULONG Release();
    HRESULT SetCooperativeLevel(HWND window, DWORD flags);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD flags);
    HRESULT RestoreDisplayMode();
    HRESULT GetDisplayMode(DDSURFACEDESC2* desc);
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface4** out, void* outer);
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer);
    HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** out,
                          void* outer);
    // Capabilities of the display driver this object was created for (the
    // same for the hardware and the emulation record).
    HRESULT GetCaps(DDCAPS* driver, DDCAPS* emulation);
    // The driver's display modes (width, height, pixel format), in order;
    // the callback returns DDENUMRET_OK to go on.
    HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, void* context,
                             HRESULT (*callback)(DDSURFACEDESC2* mode, void* context));
    // IID_IDirect3D3: Direct3D on this driver's devices.
    HRESULT QueryInterface(IID iid, void** out);

  private:
    friend class IDirectDraw;
    IDirectDraw4() = default;
    ULONG refs_ = 1;
    int driver_ = 0;  // index in the enumeration
};

class IDirectDraw {
  public:
    ULONG AddRef();
    ULONG Release();
    HRESULT QueryInterface(IID iid, void** out);

  private:
    friend HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, void* outer);
    IDirectDraw() = default;
    ULONG refs_ = 1;
    int driver_ = 0;
};

// Creates DirectDraw for a display driver: null for the primary display, or
// any identity DirectDrawEnumerate lists (others: DDERR_NOTFOUND).
HRESULT DirectDrawCreate(GUID* driver, IDirectDraw** out, void* outer);

// Lists the display drivers in order: identity (null for the primary
// display), description and name. The callback returns DDENUMRET_OK to go
// on. Fails with DDERR_NODIRECTDRAWHW when no display driver can be listed.
HRESULT DirectDrawEnumerate(BOOL (*callback)(GUID* driver, const char* description,
                                             const char* name, void* context),
                            void* context);

// The pixel layout that the display hardware reports for 16-bit modes.
enum class DDLayout { RGB565, RGB555, BGR565 };

// Control of the stand-in, for tests.
void Platform_DD_Set_Layout(DDLayout layout);
void Platform_DD_Lose_Surfaces();          // every surface reports lost
void Platform_DD_Fail_Restore(bool fail);  // Restore fails while set
void Platform_DD_Fail_Create(bool fail);   // DirectDrawCreate fails while set
void Platform_DD_Video_Memory(i64 bytes);  // video-memory limit; negative: none
int Platform_DD_Live_Surfaces();           // surfaces not yet released
// The screen: the primary surface, null when none exists.
IDirectDrawSurface4* Platform_DD_Primary();
// The window DirectDraw was given by SetCooperativeLevel, and whether it
// owns the whole screen.
HWND Platform_DD_Window();
bool Platform_DD_Full_Screen();
