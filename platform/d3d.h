// The Direct3D stand-in: a reference software device that draws
// pre-transformed vertices into the DirectDraw stand-in's surfaces.
//
// IDirect3D3 (from IDirectDraw4::QueryInterface) lists the devices of its
// display driver, finds one, lists its depth formats and creates devices and
// viewports. An IDirect3DDevice3 draws on a 16- or 32-bit RGB surface with the
// depth buffer attached to it: triangle lists and fans of TL vertices, flat or
// Gouraud shaded, with texture stage 0 (point or bilinear sampling, clamp or
// wrap), colour key, alpha test, blending, depth test and writes, and
// culling. Pixel centres lie at (x + 0.5, y + 0.5); a pixel belongs to a
// triangle when its centre is inside it or on a top or left edge. Every
// write is clipped to the current viewport and to the surface. The specular
// colour is carried but not drawn, and there is no fog.
//
// With no texture bound stage 0 passes the diffuse colour and alpha on, as
// a disabled stage does, whatever its operations say.
#pragma once

#include <string>
#include <vector>

#include "platform/ddraw.h"

using D3DVALUE = float;
using D3DCOLOR = DWORD;  // 0xAARRGGBB

constexpr HRESULT D3D_OK = DD_OK;
constexpr HRESULT D3DERR_SCENE_IN_SCENE = -0x7FFE0001;
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = -0x7FFE0002;
constexpr HRESULT D3DERR_INVALIDVERTEXFORMAT = -0x7FFE0003;
constexpr HRESULT D3DERR_INVALIDPRIMITIVETYPE = -0x7FFE0004;
constexpr HRESULT D3DERR_NOVIEWPORTS = -0x7FFE0005;
constexpr HRESULT D3DERR_VIEWPORTHASNODEVICE = -0x7FFE0006;
constexpr HRESULT D3DERR_ZBUFFER_NOTPRESENT = -0x7FFE0007;
constexpr HRESULT D3DERR_TEXTURE_LOAD_FAILED = -0x7FFE0008;
constexpr HRESULT D3DERR_INVALIDCURRENTVIEWPORT = -0x7FFE0009;

constexpr DWORD D3DENUMRET_CANCEL = 0;
constexpr DWORD D3DENUMRET_OK = 1;
constexpr DWORD D3D_TRUE = 1;
constexpr DWORD D3D_FALSE = 0;

// Flexible vertex format: only the TL vertex below is drawn.
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_TLVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// A pre-transformed, pre-lit vertex: screen position, depth 0..1,
// reciprocal w (texture coordinates are interpolated in perspective with
// it), colours and texture coordinates.
struct D3DTLVERTEX {
    D3DVALUE sx;
    D3DVALUE sy;
    D3DVALUE sz;
    D3DVALUE rhw;
    D3DCOLOR color;
    D3DCOLOR specular;
    D3DVALUE tu;
    D3DVALUE tv;
};
static_assert(sizeof(D3DTLVERTEX) == 32);

enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLEFAN = 6,
};

// DrawPrimitive flags. Drawing is always clipped, so DONOTCLIP changes
// nothing; the others are accepted for their callers' sake.
constexpr DWORD D3DDP_WAIT = 0x1;
constexpr DWORD D3DDP_DONOTCLIP = 0x4;
constexpr DWORD D3DDP_DONOTUPDATEEXTENTS = 0x8;
constexpr DWORD D3DDP_DONOTLIGHT = 0x10;

// Render states; the comment gives the value a new device starts with.
enum D3DRENDERSTATETYPE : DWORD {
    D3DRENDERSTATE_ZENABLE = 7,            // TRUE when the target has a depth buffer
    D3DRENDERSTATE_SHADEMODE = 9,          // D3DSHADE_GOURAUD
    D3DRENDERSTATE_ZWRITEENABLE = 14,      // TRUE
    D3DRENDERSTATE_ALPHATESTENABLE = 15,   // FALSE
    D3DRENDERSTATE_SRCBLEND = 19,          // D3DBLEND_ONE
    D3DRENDERSTATE_DESTBLEND = 20,         // D3DBLEND_ZERO
    D3DRENDERSTATE_CULLMODE = 22,          // D3DCULL_CCW
    D3DRENDERSTATE_ZFUNC = 23,             // D3DCMP_LESSEQUAL
    D3DRENDERSTATE_ALPHAREF = 24,          // 0
    D3DRENDERSTATE_ALPHAFUNC = 25,         // D3DCMP_ALWAYS
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,  // FALSE
    D3DRENDERSTATE_COLORKEYENABLE = 41,    // FALSE
};

enum D3DSHADEMODE : DWORD { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };

// Which winding is culled; on screen (y down) clockwise triangles are the
// front faces.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

enum D3DCMPFUNC : DWORD {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTCOLOR = 9,
};

// Texture stage states; stage 0 starts as the comments say, the other
// stages with COLOROP and ALPHAOP DISABLE (only stage 0 draws).
enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,     // D3DTOP_MODULATE
    D3DTSS_COLORARG1 = 2,   // D3DTA_TEXTURE
    D3DTSS_COLORARG2 = 3,   // D3DTA_CURRENT
    D3DTSS_ALPHAOP = 4,     // D3DTOP_SELECTARG1
    D3DTSS_ALPHAARG1 = 5,   // D3DTA_TEXTURE
    D3DTSS_ALPHAARG2 = 6,   // D3DTA_CURRENT
    D3DTSS_ADDRESS = 12,    // D3DTADDRESS_WRAP
    D3DTSS_MAGFILTER = 16,  // D3DTFG_POINT
    D3DTSS_MINFILTER = 17,  // D3DTFN_POINT
};

enum D3DTEXTUREOP : DWORD {
    D3DTOP_DISABLE = 1,  // the stage passes the diffuse colour on
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_BLENDTEXTUREALPHA = 13,  // arg1 x texture alpha + arg2 x (1 - texture alpha)
};

// Stage arguments; at stage 0 CURRENT is the diffuse colour.
constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;

enum D3DTEXTUREADDRESS : DWORD { D3DTADDRESS_WRAP = 1, D3DTADDRESS_CLAMP = 3 };
// Magnification (texels larger than pixels) and minification filters.
enum D3DTEXTUREMAGFILTER : DWORD { D3DTFG_POINT = 1, D3DTFG_LINEAR = 2 };
enum D3DTEXTUREMINFILTER : DWORD { D3DTFN_POINT = 1, D3DTFN_LINEAR = 2 };

// Clear flags.
constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;

struct D3DRECT {
    i32 x1;
    i32 y1;
    i32 x2;  // exclusive
    i32 y2;  // exclusive
};

// Device capabilities.
constexpr DWORD D3DDD_DEVCAPS = 0x1;
constexpr DWORD D3DDD_TRICAPS = 0x2;
constexpr DWORD D3DDD_DEVICERENDERBITDEPTH = 0x4;
constexpr DWORD D3DDD_DEVICEZBUFFERBITDEPTH = 0x8;
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x1;
constexpr DWORD D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x2;
constexpr DWORD D3DPRASTERCAPS_ZTEST = 0x1;
constexpr DWORD D3DPRASTERCAPS_ZBUFFERLESSHSR = 0x2;  // hides surfaces without a depth buffer
constexpr DWORD D3DPBLENDCAPS_ZERO = 0x01;
constexpr DWORD D3DPBLENDCAPS_ONE = 0x02;
constexpr DWORD D3DPBLENDCAPS_SRCCOLOR = 0x04;
constexpr DWORD D3DPBLENDCAPS_SRCALPHA = 0x10;
constexpr DWORD D3DPBLENDCAPS_INVSRCALPHA = 0x20;
constexpr DWORD D3DPBLENDCAPS_DESTCOLOR = 0x100;
constexpr DWORD D3DPTEXTURECAPS_TRANSPARENCY = 0x1;  // colour keys
// Palettes with per-entry alpha; a device without it draws palette
// textures opaque.
constexpr DWORD D3DPTEXTURECAPS_ALPHAPALETTE = 0x2;
constexpr DWORD D3DPSHADECAPS_COLORFLATRGB = 0x1;
constexpr DWORD D3DPSHADECAPS_COLORGOURAUDRGB = 0x2;
constexpr DWORD D3DPTFILTERCAPS_NEAREST = 0x1;
constexpr DWORD D3DPTFILTERCAPS_LINEAR = 0x2;
constexpr DWORD D3DPTADDRESSCAPS_WRAP = 0x1;
constexpr DWORD D3DPTADDRESSCAPS_CLAMP = 0x2;
constexpr DWORD DDBD_16 = 0x1;
constexpr DWORD DDBD_24 = 0x2;
constexpr DWORD DDBD_32 = 0x4;

struct D3DPRIMCAPS {
    DWORD dwSize;
    DWORD dwRasterCaps;
    DWORD dwSrcBlendCaps;
    DWORD dwDestBlendCaps;
    DWORD dwShadeCaps;
    DWORD dwTextureCaps;
    DWORD dwTextureFilterCaps;
    DWORD dwTextureAddressCaps;
};

// A device description; a device is hardware when its hardware description
// has any flag set.
struct D3DDEVICEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwDevCaps;
    D3DPRIMCAPS dpcTriCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
};

constexpr DWORD D3DFDS_GUID = 0x1;
constexpr DWORD D3DFDS_HARDWARE = 0x2;

struct D3DFINDDEVICESEARCH {
    DWORD dwSize;
    DWORD dwFlags;
    BOOL bHardware;  // with D3DFDS_HARDWARE
    GUID guid;       // with D3DFDS_GUID
};

struct D3DFINDDEVICERESULT {
    DWORD dwSize;
    GUID guid;
    D3DDEVICEDESC ddHwDesc;
    D3DDEVICEDESC ddSwDesc;
};

// Position and size in pixels; the clip values describe the projection of
// untransformed vertices and do not affect TL vertices.
struct D3DVIEWPORT2 {
    DWORD dwSize;
    DWORD dwX;
    DWORD dwY;
    DWORD dwWidth;
    DWORD dwHeight;
    D3DVALUE dvClipX;
    D3DVALUE dvClipY;
    D3DVALUE dvClipWidth;
    D3DVALUE dvClipHeight;
    D3DVALUE dvMinZ;
    D3DVALUE dvMaxZ;
};

// Counts of a device's calls, for tests.
struct D3DCallCounts {
    int renderStates = 0;  // SetRenderState
    int stageStates = 0;   // SetTextureStageState
    int textures = 0;      // SetTexture
    int scenes = 0;        // BeginScene that succeeded
    int draws = 0;         // DrawPrimitive and DrawIndexedPrimitive
    int clears = 0;        // Clear and Clear2
};

class IDirect3DDevice3;
struct D3DDeviceState;

// A texture interface of a texture surface.
class IDirect3DTexture2 {
  public:
    ULONG AddRef();
    ULONG Release();
    // Copies the pixels (and the source colour key) of a texture of the same
    // size and format into this one; DDERR_SURFACELOST when either surface
    // is lost.
    HRESULT Load(IDirect3DTexture2* source);

    // For the platform layer.
    IDirectDrawSurface4* Surface() const { return surface_; }

  private:
    friend class IDirectDrawSurface4;
    explicit IDirect3DTexture2(IDirectDrawSurface4* surface);
    ~IDirect3DTexture2();
    ULONG refs_ = 1;
    IDirectDrawSurface4* surface_;
};

// A rectangle of a device's target that drawing and clears keep to.
class IDirect3DViewport3 {
  public:
    ULONG AddRef();
    ULONG Release();
    // Sets position and size; the viewport must have been added to a device
    // (D3DERR_VIEWPORTHASNODEVICE). The rectangle is clipped to the target.
    HRESULT SetViewport2(D3DVIEWPORT2* viewport);
    HRESULT GetViewport2(D3DVIEWPORT2* viewport);
    // Clears rectangles (cut to the viewport) of the target (colour 0) and or
    // the depth buffer (to 1.0).
    HRESULT Clear(DWORD count, D3DRECT* rects, DWORD flags);
    HRESULT Clear2(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR colour, D3DVALUE z,
                   DWORD stencil);

  private:
    friend class IDirect3D3;
    friend class IDirect3DDevice3;
    IDirect3DViewport3();
    ~IDirect3DViewport3();
    ULONG refs_ = 1;
    IDirect3DDevice3* device_ = nullptr;
    D3DVIEWPORT2 data_{};
    bool set_ = false;
};

class IDirect3DDevice3 {
  public:
    ULONG AddRef();
    ULONG Release();
    HRESULT GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software);
    // The device's texture formats in order; the callback returns
    // D3DENUMRET_OK to go on.
    HRESULT EnumTextureFormats(HRESULT (*callback)(DDPIXELFORMAT* format, void* context),
                               void* context);
    HRESULT BeginScene();
    HRESULT EndScene();
    // Values outside a state's list are refused with DDERR_INVALIDPARAMS.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value);
    // Binds a texture (null: none) to a stage; the device holds a reference.
    HRESULT SetTexture(DWORD stage, IDirect3DTexture2* texture);
    HRESULT GetTexture(DWORD stage, IDirect3DTexture2** texture);
    HRESULT AddViewport(IDirect3DViewport3* viewport);
    HRESULT DeleteViewport(IDirect3DViewport3* viewport);
    HRESULT SetCurrentViewport(IDirect3DViewport3* viewport);
    HRESULT GetCurrentViewport(IDirect3DViewport3** viewport);
    // Draws inside a scene (D3DERR_SCENE_NOT_IN_SCENE otherwise) through the
    // current viewport; only D3DFVF_TLVERTEX vertices. Indices beyond the
    // vertex count are refused with DDERR_INVALIDPARAMS.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD count,
                          DWORD flags);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices,
                                 DWORD vertexCount, WORD* indices, DWORD indexCount, DWORD flags);

    // For the platform layer and tests.
    IDirectDrawSurface4* Target() const { return target_; }
    bool In_Scene() const { return inScene_; }
    const D3DCallCounts& Counts() const { return counts_; }

  private:
    friend class IDirect3D3;
    friend class IDirect3DViewport3;
    IDirect3DDevice3(int driver, int device, IDirectDrawSurface4* target);
    ~IDirect3DDevice3();

    ULONG refs_ = 1;
    int driver_;
    int device_;
    IDirectDrawSurface4* target_;
    bool inScene_ = false;
    D3DCallCounts counts_;
    std::vector<IDirect3DViewport3*> viewports_;
    IDirect3DViewport3* current_ = nullptr;
    IDirect3DTexture2* texture_ = nullptr;
    D3DDeviceState* state_;
};

class IDirect3D3 {
  public:
    ULONG AddRef();
    ULONG Release();
    // The devices of the display driver in order: identity, description,
    // name, hardware and software description. The callback returns
    // D3DENUMRET_OK to go on.
    HRESULT EnumDevices(HRESULT (*callback)(GUID* device, const char* description, const char* name,
                                            D3DDEVICEDESC* hardware, D3DDEVICEDESC* software,
                                            void* context),
                        void* context);
    // The first device matching the search (identity and or hardware flag);
    // DDERR_NOTFOUND when none does.
    HRESULT FindDevice(D3DFINDDEVICESEARCH* search, D3DFINDDEVICERESULT* result);
    // The depth formats of a device (DDPF_ZBUFFER with dwZBufferBitDepth).
    HRESULT EnumZBufferFormats(const GUID& device,
                               HRESULT (*callback)(DDPIXELFORMAT* format, void* context),
                               void* context);
    // A device of this driver drawing on target, a 16- or 32-bit RGB surface
    // (others: DDERR_INVALIDPIXELFORMAT); its depth buffer is the one
    // attached to target.
    HRESULT CreateDevice(const GUID& device, IDirectDrawSurface4* target, IDirect3DDevice3** out,
                         void* outer);
    HRESULT CreateViewport(IDirect3DViewport3** out, void* outer);

  private:
    friend class IDirectDraw4;
    explicit IDirect3D3(int driver) : driver_(driver) {}
    ULONG refs_ = 1;
    int driver_;
};

// ---- Control of the stand-in, for tests ----

struct D3DConfigMode {
    int width;
    int height;
    int bits;
};

struct D3DConfigDevice {
    GUID guid{};
    std::string description;
    std::string name;
    bool hardware = true;
    // Reported as the hardware description of a hardware device (its flags
    // forced nonzero) and as the software description otherwise.
    D3DDEVICEDESC caps{};
    std::vector<DDPIXELFORMAT> depthFormats;    // in enumeration order
    std::vector<DDPIXELFORMAT> textureFormats;  // in enumeration order
};

struct D3DConfigDriver {
    bool primary = true;  // listed with a null identity
    GUID guid{};
    std::string description;
    std::string name;
    bool has3D = true;  // DDCAPS_3D in GetCaps
    std::vector<D3DConfigMode> modes;
    std::vector<D3DConfigDevice> devices;
};

struct D3DConfig {
    bool enumerable = true;  // false: DirectDrawEnumerate fails as without any driver
    std::vector<D3DConfigDriver> drivers;
};

// Pixel formats the configuration uses.
enum class D3DFormat { ARGB1555, ARGB4444, RGB565, RGB555, PAL8, Z16, Z32 };
DDPIXELFORMAT Platform_D3D_Format(D3DFormat format);

// The default: the primary display with 3D and one hardware device that
// offers every capability above, depth format Z16 and texture formats
// ARGB1555, ARGB4444, PAL8 and RGB565; modes 640 x 480 and 800 x 600 at
// 16 bits.
D3DConfig Platform_D3D_Default_Config();
void Platform_D3D_Configure(const D3DConfig& config);
const D3DConfig& Platform_D3D_Config();

// Calls that tests can make fail (with DDERR_GENERIC).
enum class D3DCall {
    Enumerate,         // DirectDrawEnumerate
    GetCaps,           // IDirectDraw4::GetCaps
    EnumDisplayModes,  // IDirectDraw4::EnumDisplayModes
    QueryDirect3D,     // IDirectDraw4::QueryInterface for IDirect3D3
    EnumDevices,
    FindDevice,
    EnumZBufferFormats,
    CreateDevice,
    CreateViewport,
    CreateZBuffer,  // IDirectDraw4::CreateSurface of a depth buffer
    CreateTexture,  // IDirectDraw4::CreateSurface of a texture
    AttachSurface,  // AddAttachedSurface
    QueryTexture,   // IDirectDrawSurface4::QueryInterface for a texture
    DeviceGetCaps,
    EnumTextureFormats,
    AddViewport,
    SetViewport,  // SetViewport2
    SetCurrentViewport,
    BeginScene,
    EndScene,
    SetRenderState,
    SetTextureStageState,
    SetTexture,
    Draw,  // DrawPrimitive and DrawIndexedPrimitive
    Clear,
    Load,
};
// The call fails from its (after + 1)th use on, until Platform_D3D_Fail_None.
void Platform_D3D_Fail(D3DCall call, int after = 0);
void Platform_D3D_Fail_None();

// Every device not yet released, in creation order.
std::vector<IDirect3DDevice3*> Platform_D3D_Devices();
// Counts summed over every device since the last reset.
D3DCallCounts Platform_D3D_Counts();
void Platform_D3D_Reset_Counts();
// Direct3D objects (Direct3D, devices, viewports, textures) not yet released.
int Platform_D3D_Live_Objects();
// Configuration, failures and counts back to the default.
void Platform_D3D_Reset();
