// Setting a mode under Direct3D: pages, depth buffer, the two devices and
// their viewports, default states, texture formats and the flip probe; and
// giving them up and taking them back when the screen is lost.
#include <cstdio>

#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"
#include "render3d/d3d/d3d_device_states.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/math/render_state_ids.h"

namespace {

// The result is always 0, so callers returning bool or i32 can store the message and fail in one
// statement.
i32 Fail(const char* text) {
    std::snprintf(Display_Error_Text, sizeof Display_Error_Text, "%s", text);
    return 0;
}

bool Create_Depth_Buffer() {
    D3DDriverState& s = D3D_State;
    // Such a device removes hidden surfaces without a depth buffer, so success is reported with
    // depthBuffer still null.
    if (s.deviceDesc.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR) return true;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(s.width);
    desc.dwHeight = static_cast<DWORD>(s.height);
    // The depth buffer has to match the page in size and lie in the kind of memory chosen for the
    // device.
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | s.memoryKind;
    desc.ddpfPixelFormat = s.depthFormat;
    if (FAILED(DD_Object->CreateSurface(&desc, &s.depthBuffer, nullptr))) {
        s.depthBuffer = nullptr;
        return false;
    }
    return SUCCEEDED(s.backPage->AddAttachedSurface(s.depthBuffer));
}

// Makes one device on the back page and one on the shown page; drawing starts on the back one.
// Display modes of 8 bits or less are refused.
bool Create_Devices() {
    D3DDriverState& s = D3D_State;
    DDSURFACEDESC2 mode{};
    mode.dwSize = sizeof mode;
    if (FAILED(DD_Object->GetDisplayMode(&mode)) || mode.ddpfPixelFormat.dwRGBBitCount <= 8)
        return false;
    if (FAILED(s.d3d->CreateDevice(s.deviceGuid, s.backPage, &s.backDevice, nullptr))) {
        s.backDevice = nullptr;
        return false;
    }
    if (FAILED(s.d3d->CreateDevice(s.deviceGuid, DD_Pages[0], &s.showDevice, nullptr))) {
        s.showDevice = nullptr;
        return false;
    }
    s.device = s.backDevice;
    s.onShowPage = false;
    return true;
}

// The viewport must be added to the device before it can be described or made current. If one of
// those steps fails, *out keeps the viewport so that Release_Device_Objects can release it.
bool Create_Viewport(IDirect3DDevice3* device, IDirect3DViewport3** out) {
    D3DDriverState& s = D3D_State;
    if (FAILED(s.d3d->CreateViewport(out, nullptr))) {
        *out = nullptr;
        return false;
    }
    return SUCCEEDED(device->AddViewport(*out)) && SUCCEEDED((*out)->SetViewport2(&s.viewport)) &&
           SUCCEEDED(device->SetCurrentViewport(*out));
}

bool Create_Back_Viewport() {
    D3DDriverState& s = D3D_State;
    // Clearing the description first leaves the origin and the least depth at 0.
    s.viewport = D3DVIEWPORT2{};
    s.viewport.dwSize = sizeof s.viewport;
    s.viewport.dwWidth = static_cast<DWORD>(s.width);
    s.viewport.dwHeight = static_cast<DWORD>(s.height);
    s.viewport.dvClipWidth = static_cast<float>(s.width);
    s.viewport.dvClipHeight = static_cast<float>(s.height);
    s.viewport.dvMaxZ = 1.0f;
    return Create_Viewport(s.backDevice, &s.backViewport);
}

// The shared description keeps these clip values; pre-transformed vertices
// depend only on the origin and size.
bool Create_Show_Viewport() {
    D3DDriverState& s = D3D_State;
    s.viewport.dvClipX = -1.0f;
    s.viewport.dvClipY = 1.0f;
    s.viewport.dvClipWidth = 2.0f;
    s.viewport.dvClipHeight = 2.0f;
    return Create_Viewport(s.showDevice, &s.showViewport);
}

// Needs the back device. Zero flags in the hardware description mean there is no hardware support,
// and the remaining capability values then keep their earlier contents.
void Read_Caps() {
    D3DDriverState& s = D3D_State;
    D3DDEVICEDESC hardware{}, software{};
    hardware.dwSize = software.dwSize = sizeof hardware;
    s.backDevice->GetCaps(&hardware, &software);
    if (!hardware.dwFlags) {
        s.hardware = 0;
        return;
    }
    s.hardware = 1;
    s.destColorBlend = (hardware.dpcTriCaps.dwSrcBlendCaps & D3DPBLENDCAPS_DESTCOLOR) ? 1 : 0;
    Palettes_Have_Alpha =
        (hardware.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE) ? 1 : 0;
}

// Runs after Read_Caps in D3D_Set_Mode because the colour key choice depends on
// Palettes_Have_Alpha; D3D_Restore relies on the value read then.
void Default_States() {
    D3DDriverState& s = D3D_State;
    IDirect3DDevice3* d = s.backDevice;
    s.shading = 0;
    d->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
    // Where palettes carry no alpha, transparent texels are left out by colour key instead.
    if (!Palettes_Have_Alpha) d->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, D3D_TRUE);
    Set_Default_Blend(d);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // Alpha comes from the texture alone, so a draw that wants vertex alpha must switch ALPHAARG1
    // to diffuse and back.
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // A new device takes the filter of the next request.
    s.filterState = -1;
    D3D_Set_Render_State(STATE_FILTER, 1);
    // The remembered depth state is set along with the device, since the two calls below do not go
    // through D3D_Set_Render_State.
    s.depthState = DEPTH_WRITE;
    d->SetRenderState(D3DRENDERSTATE_ZENABLE, D3D_TRUE);
    d->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, D3D_TRUE);
    d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    Set_Default_Blend(s.showDevice);
}

// The bit counts of a format, for matching texture formats.
struct FormatBits {
    DWORD rgb, alpha, red, green, blue, palette;
    bool operator==(const FormatBits&) const = default;
};

// Counts the set bits of a mask from its lowest one: 0x7c00 shifts down to 0x1f and gives 5.
DWORD Run_Length(DWORD mask) {
    // An empty mask must leave here, or the shifting loop would never end.
    if (!mask) return 0;
    while (!(mask & 1)) mask >>= 1;
    DWORD n = 0;
    for (; mask & 1; mask >>= 1) ++n;
    return n;
}

// Reduces a format to bit counts so that formats compare by layout size, not by mask position. A
// 5-6-5 format gives 16, 0, 5, 6, 5, 0 and so matches neither of the two RGB formats wanted below.
FormatBits Bits_Of(const DDPIXELFORMAT& f) {
    DWORD palette = (f.dwFlags & DDPF_PALETTEINDEXED8)   ? 8
                    : (f.dwFlags & DDPF_PALETTEINDEXED4) ? 4
                                                         : 0;
    FormatBits b{f.dwRGBBitCount, 0, 0, 0, 0, palette};
    if (f.dwFlags & DDPF_RGB) {
        b.red = Run_Length(f.dwRBitMask);
        b.green = Run_Length(f.dwGBitMask);
        b.blue = Run_Length(f.dwBBitMask);
        b.alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? Run_Length(f.dwRGBAlphaBitMask) : 0;
    }
    return b;
}

struct FormatSearch {
    FormatBits wanted;
    DDPIXELFORMAT* out;
    bool found;
};

// Called by Direct3D for each texture format; the first match is copied out and ends the
// enumeration.
HRESULT Match_Format(DDPIXELFORMAT* format, void* context) {
    auto* search = static_cast<FormatSearch*>(context);
    if (!(Bits_Of(*format) == search->wanted)) return D3DENUMRET_OK;
    *search->out = *format;
    search->found = true;
    return D3DENUMRET_CANCEL;
}

bool Find_Format(const FormatBits& wanted, DDPIXELFORMAT* out) {
    FormatSearch search{wanted, out, false};
    // The enumeration finishes before this call returns, so the search record can live on the
    // stack.
    D3D_State.backDevice->EnumTextureFormats(Match_Format, &search);
    return search.found;
}

// The two 16-bit formats are required; 8-bit paletted textures are optional and only recorded as
// available or not.
bool Prepare_Texture_Formats() {
    D3DDriverState& s = D3D_State;
    if (!Find_Format({16, 1, 5, 5, 5, 0}, &s.format1555)) return false;
    if (!Find_Format({16, 4, 4, 4, 4, 0}, &s.format4444)) return false;
    Paletted_Textures_Available = Find_Format({8, 0, 0, 0, 0, 8}, &s.formatPal8) ? 1 : 0;
    return true;
}

// Whether presenting exchanges the pages: after two flips with a black and
// then a white square drawn into page 1, page 1 holds the black one again.
void Flip_Probe() {
    D3DDriverState& s = D3D_State;
    s.flipSwaps = 0;
    // A window is presented by copying, so its pages never change places.
    if (!s.fullScreen) return;
    // With two pages, the first flip shows the black square, the white one goes into the other
    // page, and the second flip brings black back to page 1.
    Driver_Table.Drv_Fill_Rect(1, 0, 0, 0xff000000u, 2, 2);
    DD_Pages[0]->Flip(nullptr, DDFLIP_WAIT);
    Driver_Table.Drv_Fill_Rect(1, 0, 0, 0xffffffffu, 2, 2);
    DD_Pages[0]->Flip(nullptr, DDFLIP_WAIT);
    // Starting from white means that a read which leaves the pixel untouched counts as no
    // exchange.
    u16 pixel = 0xffff;
    Driver_Table.Drv_Get_Image(1, 0, 0, &pixel, 1, 1);
    // The top bit is ignored, as it is not a colour bit in a 1-5-5-5 pixel.
    s.flipSwaps = (pixel & 0x7fff) == 0 ? 1 : 0;
}

// The devices come first because each viewport is attached to one. Objects made before a failure
// stay in D3D_State for Release_Device_Objects.
bool Create_Device_Objects() {
    if (!Create_Devices()) return Fail("Create3DDevice error");
    if (!Create_Back_Viewport()) return Fail("CreateViewportForScratchPage error");
    if (!Create_Show_Viewport()) return Fail("CreateViewportForShowPage error");
    return true;
}

void Release_Device_Objects() {
    D3DDriverState& s = D3D_State;
    D3D_Release(s.backDevice);
    D3D_Release(s.showDevice);
    D3D_Release(s.showViewport);
    D3D_Release(s.backViewport);
    // This pointer only borrows one of the two devices, so it is cleared, not released a second
    // time.
    s.device = nullptr;
}

}  // namespace

i32 D3D_Set_Mode(VideoMode mode, i32 pageCount) {
    D3DDriverState& s = D3D_State;
    // Page 1 is the page drawn on, so at least two are needed.
    if (pageCount < 2) return 0;
    i32 width = 0, height = 0, bits = 0, fullScreen = 0;
    if (!Get_Mode_Info(mode, &width, &height, &bits, &fullScreen)) {
        std::snprintf(Display_Error_Text, sizeof Display_Error_Text,
                      "D3D Get_Mode_Info error, %d, %d, %d, %d", width, height, bits, fullScreen);
        return 0;
    }
    // The sizes must be stored before the depth buffer and viewports are made from them.
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
    if (!DD_SetDisplayMode(mode, pageCount, 1, 1)) return 0;
    s.backPage = DD_Pages[1];
    // The depth buffer is attached to the back page before a device is made on it, because the
    // device picks it up at creation.
    if (!Create_Depth_Buffer()) return Fail("CreateZBuffer error");
    if (!Create_Device_Objects()) return 0;
    Read_Caps();
    Default_States();
    if (!Prepare_Texture_Formats()) return Fail("PrepareTextureFormats");
    Flip_Probe();
    return 1;
}

i32 D3D_Release_Mode() {
    D3DDriverState& s = D3D_State;
    // Detaching needs both surfaces, so it comes before either is given up.
    if (s.depthBuffer && s.backPage) s.backPage->DeleteAttachedSurface(0, s.depthBuffer);
    D3D_Release(s.depthBuffer);
    Release_Device_Objects();
    // The page belongs to DD_Pages, so it is only forgotten here and released with the others
    // below.
    s.backPage = nullptr;
    D3D_In_Scene = 0;
    DD_Release_Pages();
    return 1;
}

// The mode's objects go first, then the Direct3D interface that made them, and DirectDraw last.
void D3D_Shutdown() {
    D3D_Release_Mode();
    D3D_Release(D3D_State.d3d);
    DD_Release();
}

// Textures are unbound so the devices hold no references to them. Pages and depth buffer are kept
// for D3D_Restore.
i32 D3D_Suspend() {
    D3DDriverState& s = D3D_State;
    if (s.backDevice) s.backDevice->SetTexture(0, nullptr);
    if (s.showDevice) s.showDevice->SetTexture(0, nullptr);
    Release_Device_Objects();
    D3D_In_Scene = 0;
    return 1;
}

// Returns 1 once everything is back and 0 if it must be called again. Surfaces are restored first,
// then devices and viewports are made anew and their states set.
i32 D3D_Restore() {
    D3DDriverState& s = D3D_State;
    if (!DD_Restore_Surfaces()) return 0;
    if (s.depthBuffer && s.depthBuffer->IsLost() == DDERR_SURFACELOST) {
        s.depthBuffer->Restore();
        return 0;  // the caller tries again later
    }
    // An empty scene tests whether the old device works again; after D3D_Suspend there is none and
    // the test is skipped.
    if (s.backDevice) {
        if (FAILED(s.backDevice->BeginScene())) return 0;
        if (FAILED(s.backDevice->EndScene())) return 0;
    }
    Release_Device_Objects();
    s.backPage = DD_Pages[1];
    if (!Create_Device_Objects()) return 0;
    Default_States();
    s.showDevice->SetTexture(0, nullptr);
    // The depth buffer is attached to the back page only, so the shown page's device works without
    // depth.
    s.showDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, D3D_FALSE);
    s.showDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, D3D_FALSE);
    s.depthState = DEPTH_WRITE;
    s.backDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, D3D_TRUE);
    s.backDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, D3D_TRUE);
    // The new devices have no texture bound, and the flag must agree.
    s.textureBound = false;
    return 1;
}

i32 D3D_Flip_Swaps_Pages() {
    return D3D_State.flipSwaps;
}
