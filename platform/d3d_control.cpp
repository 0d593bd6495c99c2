/*
 * Keeps the one shared record that the emulated Direct3D objects consult: configured drivers and
 * devices, planned failures, call totals and the objects still alive. The Platform_ functions fill
 * or read it from outside, while the D3D_ functions serve the interface classes. Those classes
 * hold driver and device indices and look the entries up again when needed, so a new configuration
 * also reaches objects that already exist.
 */
#include <algorithm>

#include "platform/d3d_internal.h"

namespace {
GUID Make_Guid(u32 first) {
    return GUID{first, 0x7f3a, 0x11d2, {0x9a, 0x41, 0x00, 0x60, 0x08, 0x1c, 0x4b, 0x3e}};
}

bool Same_Format(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    constexpr DWORD kKind =
        DDPF_RGB | DDPF_PALETTEINDEXED8 | DDPF_PALETTEINDEXED4 | DDPF_ALPHAPIXELS | DDPF_ZBUFFER;
    if ((a.dwFlags & kKind) != (b.dwFlags & kKind) || a.dwRGBBitCount != b.dwRGBBitCount)
        return false;
    // Palettised formats carry no channel masks, so kind and bit count settle the match.
    if (a.dwFlags & (DDPF_PALETTEINDEXED8 | DDPF_PALETTEINDEXED4)) return true;
    // The flags already agree here, so looking at one side is enough. Without alpha, a stray alpha
    // mask does not make two formats differ.
    bool alpha = (a.dwFlags & DDPF_ALPHAPIXELS) != 0;
    return a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask &&
           a.dwBBitMask == b.dwBBitMask && (!alpha || a.dwRGBAlphaBitMask == b.dwRGBAlphaBitMask);
}
}  // namespace

D3DControl& D3D_Control() {
    static D3DControl control;
    return control;
}

// Asking has a side effect: it uses up one turn of this call's count, so an entry point should ask
// once per call. With failAfter at 2, uses 0 and 1 pass and later ones fail; a negative failAfter
// never fails.
bool D3D_Fails(D3DCall call) {
    D3DControl& c = D3D_Control();
    int i = static_cast<int>(call);
    int use = c.used[i]++;
    return c.failAfter[i] >= 0 && use >= c.failAfter[i];
}

// The pointer leads into the configuration's vector and may dangle once Platform_D3D_Configure
// replaces it, so it must not be kept past that.
const D3DConfigDriver* D3D_Driver(int driver) {
    const auto& drivers = D3D_Control().config.drivers;
    if (driver < 0 || driver >= static_cast<int>(drivers.size())) return nullptr;
    return &drivers[static_cast<size_t>(driver)];
}

const D3DConfigDevice* D3D_Device(int driver, int device) {
    const D3DConfigDriver* d = D3D_Driver(driver);
    if (!d || device < 0 || device >= static_cast<int>(d->devices.size())) return nullptr;
    return &d->devices[static_cast<size_t>(device)];
}

int D3D_Find_Driver(const GUID* guid) {
    const auto& drivers = D3D_Control().config.drivers;
    for (size_t i = 0; i < drivers.size(); ++i) {
        const D3DConfigDriver& d = drivers[i];
        // A null guid asks for the primary driver. A given guid is compared with the other drivers
        // only, so passing the primary's own guid yields -1.
        if (guid ? (!d.primary && d.guid == *guid) : d.primary) return static_cast<int>(i);
    }
    return -1;
}

bool D3D_Texture_Format_Offered(int driver, const DDPIXELFORMAT& format) {
    const D3DConfigDriver* d = D3D_Driver(driver);
    if (!d) return false;
    for (const D3DConfigDevice& device : d->devices)
        for (const DDPIXELFORMAT& f : device.textureFormats)
            if (Same_Format(f, format)) return true;
    return false;
}

DDPIXELFORMAT Platform_D3D_Format(D3DFormat format) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof(DDPIXELFORMAT);
    auto rgb = [&f](DWORD a, DWORD r, DWORD g, DWORD b) {
        f.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
        f.dwRGBBitCount = 16;
        f.dwRGBAlphaBitMask = a, f.dwRBitMask = r, f.dwGBitMask = g, f.dwBBitMask = b;
    };
    switch (format) {
        case D3DFormat::ARGB1555:
            rgb(0x8000, 0x7C00, 0x03E0, 0x001F);
            break;
        case D3DFormat::ARGB4444:
            rgb(0xF000, 0x0F00, 0x00F0, 0x000F);
            break;
        case D3DFormat::RGB565:
            rgb(0, 0xF800, 0x07E0, 0x001F);
            break;
        case D3DFormat::RGB555:
            rgb(0, 0x7C00, 0x03E0, 0x001F);
            break;
        case D3DFormat::PAL8:
            // DDPF_RGB is set here as well, so only the palette flag tells this from a true-colour
            // format.
            f.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
            f.dwRGBBitCount = 8;
            break;
        case D3DFormat::Z16:
            f.dwFlags = DDPF_ZBUFFER;
            f.dwZBufferBitDepth = 16;
            f.dwZBitMask = 0xFFFF;
            break;
        case D3DFormat::Z32:
            f.dwFlags = DDPF_ZBUFFER;
            f.dwZBufferBitDepth = 32;
            f.dwZBitMask = 0xFFFFFFFF;
            break;
    }
    return f;
}

D3DConfig Platform_D3D_Default_Config() {
    D3DConfigDevice device;
    device.guid = Make_Guid(0x4a3d0001);
    device.description = "torv reference device";
    device.name = "Direct3D HAL";
    device.hardware = true;
    D3DDEVICEDESC& caps = device.caps;
    caps.dwSize = sizeof(D3DDEVICEDESC);
    caps.dwFlags =
        D3DDD_DEVCAPS | D3DDD_TRICAPS | D3DDD_DEVICERENDERBITDEPTH | D3DDD_DEVICEZBUFFERBITDEPTH;
    caps.dwDevCaps = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_DRAWPRIMTLVERTEX;
    D3DPRIMCAPS& tri = caps.dpcTriCaps;
    tri.dwSize = sizeof(D3DPRIMCAPS);
    tri.dwRasterCaps = D3DPRASTERCAPS_ZTEST;
    constexpr DWORD kBlends = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCCOLOR |
                              D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA |
                              D3DPBLENDCAPS_DESTCOLOR;
    tri.dwSrcBlendCaps = kBlends;
    tri.dwDestBlendCaps = kBlends;
    tri.dwShadeCaps = D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB;
    tri.dwTextureCaps = D3DPTEXTURECAPS_TRANSPARENCY | D3DPTEXTURECAPS_ALPHAPALETTE;
    tri.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR;
    tri.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_CLAMP;
    caps.dwDeviceRenderBitDepth = DDBD_16 | DDBD_32;
    caps.dwDeviceZBufferBitDepth = DDBD_16;
    device.depthFormats = {Platform_D3D_Format(D3DFormat::Z16)};
    device.textureFormats = {
        Platform_D3D_Format(D3DFormat::ARGB1555), Platform_D3D_Format(D3DFormat::ARGB4444),
        Platform_D3D_Format(D3DFormat::PAL8), Platform_D3D_Format(D3DFormat::RGB565)};

    D3DConfigDriver driver;
    driver.primary = true;
    driver.description = "Primary Display Driver";
    driver.name = "display";
    driver.has3D = true;
    driver.modes = {{640, 480, 16}, {800, 600, 16}};
    driver.devices = {device};

    D3DConfig config;
    config.drivers = {driver};
    return config;
}

void Platform_D3D_Configure(const D3DConfig& config) {
    // Live devices keep their indices, which now refer to the new lists; the palette-alpha setting
    // they read at creation stays as it was.
    D3D_Control().config = config;
}

const D3DConfig& Platform_D3D_Config() {
    return D3D_Control().config;
}

void Platform_D3D_Fail(D3DCall call, int after) {
    D3DControl& c = D3D_Control();
    int i = static_cast<int>(call);
    // A negative count is raised to 0, since a stored negative means no failure is planned:
    // passing -1 fails the very next use.
    c.failAfter[i] = after < 0 ? 0 : after;
    c.used[i] = 0;
}

void Platform_D3D_Fail_None() {
    D3DControl& c = D3D_Control();
    c.failAfter.fill(-1);
    c.used.fill(0);
}

// The list is a copy and adds no references, so a pointer in it is good only while its device
// lives.
std::vector<IDirect3DDevice3*> Platform_D3D_Devices() {
    return D3D_Control().devices;
}

D3DCallCounts Platform_D3D_Counts() {
    return D3D_Control().totals;
}

void Platform_D3D_Reset_Counts() {
    D3D_Control().totals = D3DCallCounts{};
}

int Platform_D3D_Live_Objects() {
    return D3D_Control().liveObjects;
}

// Live objects and the device list are left alone, because they follow real lifetimes and each
// device takes itself out when destroyed.
void Platform_D3D_Reset() {
    Platform_D3D_Configure(Platform_D3D_Default_Config());
    Platform_D3D_Fail_None();
    Platform_D3D_Reset_Counts();
}

// The member pointer picks the same counter in both records, so a device's own tally and the total
// rise together; resetting the totals leaves the device's tally.
void D3D_Count(D3DCallCounts& device, int D3DCallCounts::*field) {
    ++(device.*field);
    ++(D3D_Control().totals.*field);
}

RECT D3D_Viewport_Rect(const D3DVIEWPORT2& vp, const IDirectDrawSurface4& target) {
    // Sums are made in 64 bits so that they cannot wrap. On a target 640 wide, x 600 with width
    // 200 gives 600 to 640. With x 0xFFFFFFF0 and width 0x20, a 32-bit sum would wrap to 0x10;
    // here both edges become 640 and the rectangle is empty.
    auto cut = [](u64 v, int limit) { return static_cast<i32>(std::min<u64>(v, limit)); };
    return RECT{cut(vp.dwX, target.Width()), cut(vp.dwY, target.Height()),
                cut(static_cast<u64>(vp.dwX) + vp.dwWidth, target.Width()),
                cut(static_cast<u64>(vp.dwY) + vp.dwHeight, target.Height())};
}
