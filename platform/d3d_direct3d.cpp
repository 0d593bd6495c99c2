// IDirect3D3: the devices of one display driver.
#include "platform/d3d_internal.h"

namespace {
// The two descriptions a device reports: its capabilities as the hardware
// one when it is a hardware device, else as the software one.
void Descriptions(const D3DConfigDevice& d, D3DDEVICEDESC* hardware, D3DDEVICEDESC* software) {
    D3DDEVICEDESC caps = d.caps;
    caps.dwSize = sizeof(D3DDEVICEDESC);
    D3DDEVICEDESC none{};
    none.dwSize = sizeof(D3DDEVICEDESC);
    // Readers take dwFlags 0 to mean that a description does not apply, so a hardware device
    // configured without flags is given D3DDD_DEVCAPS to stay recognisable.
    if (d.hardware && caps.dwFlags == 0) caps.dwFlags = D3DDD_DEVCAPS;
    if (!d.hardware) caps.dwFlags |= D3DDD_DEVCAPS;
    // Either pointer may be null, and the description that does not apply is zero except for its
    // size.
    if (hardware) *hardware = d.hardware ? caps : none;
    if (software) *software = d.hardware ? none : caps;
}

// Turns a guid into the index that devices keep. The first match wins if guids repeat, and
// D3D_Device answers -1 with null, so callers can pass the result straight on.
int Device_Index(int driver, const GUID& guid) {
    const D3DConfigDriver* d = D3D_Driver(driver);
    if (!d) return -1;
    for (size_t i = 0; i < d->devices.size(); ++i)
        if (d->devices[i].guid == guid) return static_cast<int>(i);
    return -1;
}
}  // namespace

void D3D_Device_Descriptions(int driver, int device, D3DDEVICEDESC* hardware,
                             D3DDEVICEDESC* software) {
    const D3DConfigDevice* d = D3D_Device(driver, device);
    // With no such device nothing is written, so a caller must clear the structures first or check
    // the device itself.
    if (d) Descriptions(*d, hardware, software);
}

ULONG IDirect3D3::AddRef() {
    return ++refs_;
}

ULONG IDirect3D3::Release() {
    ULONG left = --refs_;
    if (left == 0) {
        --D3D_Control().liveObjects;
        delete this;
    }
    return left;
}

HRESULT IDirect3D3::EnumDevices(HRESULT (*callback)(GUID* device, const char* description,
                                                    const char* name, D3DDEVICEDESC* hardware,
                                                    D3DDEVICEDESC* software, void* context),
                                void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::EnumDevices)) return DDERR_GENERIC;
    const D3DConfigDriver* d = D3D_Driver(driver_);
    // An unknown driver counts as having no devices: success without a callback.
    if (!d) return DD_OK;
    // The callback receives a writable guid and may change the configuration, so it is given
    // copies.
    std::vector<D3DConfigDevice> devices = d->devices;
    for (D3DConfigDevice& device : devices) {
        D3DDEVICEDESC hardware{}, software{};
        Descriptions(device, &hardware, &software);
        if (callback(&device.guid, device.description.c_str(), device.name.c_str(), &hardware,
                     &software, context) == static_cast<HRESULT>(D3DENUMRET_CANCEL))
            break;
    }
    return DD_OK;
}

HRESULT IDirect3D3::FindDevice(D3DFINDDEVICESEARCH* search, D3DFINDDEVICERESULT* result) {
    if (!search || !result) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::FindDevice)) return DDERR_GENERIC;
    const D3DConfigDriver* d = D3D_Driver(driver_);
    if (!d) return DDERR_NOTFOUND;
    for (const D3DConfigDevice& device : d->devices) {
        // A filter applies only if its flag is set, and both must pass when both are. With neither
        // flag the first configured device is the answer; D3DFDS_HARDWARE with bHardware 0 skips
        // the hardware devices.
        if ((search->dwFlags & D3DFDS_GUID) && !(device.guid == search->guid)) continue;
        if ((search->dwFlags & D3DFDS_HARDWARE) && device.hardware != (search->bHardware != 0))
            continue;
        result->dwSize = sizeof(D3DFINDDEVICERESULT);
        result->guid = device.guid;
        Descriptions(device, &result->ddHwDesc, &result->ddSwDesc);
        return DD_OK;
    }
    return DDERR_NOTFOUND;
}

HRESULT IDirect3D3::EnumZBufferFormats(const GUID& device,
                                       HRESULT (*callback)(DDPIXELFORMAT* format, void* context),
                                       void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::EnumZBufferFormats)) return DDERR_GENERIC;
    // An unknown guid becomes index -1 and then a null device, so one test covers both lookups.
    const D3DConfigDevice* d = D3D_Device(driver_, Device_Index(driver_, device));
    if (!d) return DDERR_NOTFOUND;
    std::vector<DDPIXELFORMAT> formats = d->depthFormats;
    for (DDPIXELFORMAT& f : formats)
        if (callback(&f, context) == static_cast<HRESULT>(D3DENUMRET_CANCEL)) break;
    return DD_OK;
}

HRESULT IDirect3D3::CreateDevice(const GUID& device, IDirectDrawSurface4* target,
                                 IDirect3DDevice3** out, void*) {
    if (!target || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    int index = Device_Index(driver_, device);
    if (index < 0) return DDERR_NOTFOUND;
    const DDPIXELFORMAT& f = target->Format();
    // Testing for DDPF_RGB would not do, because PAL8 carries it too; palettised and depth targets
    // are therefore ruled out by their own flags.
    bool rgb =
        !(f.dwFlags & (DDPF_PALETTEINDEXED8 | DDPF_ZBUFFER)) && !(target->Caps() & DDSCAPS_ZBUFFER);
    if (!rgb || (f.dwRGBBitCount != 16 && f.dwRGBBitCount != 32)) return DDERR_INVALIDPIXELFORMAT;
    if (target->Lost()) return DDERR_SURFACELOST;
    // Asked last, so a call refused for its arguments or target does not use up a turn of the
    // planned failure.
    if (D3D_Fails(D3DCall::CreateDevice)) return DDERR_GENERIC;
    *out = new IDirect3DDevice3(driver_, index, target);
    return DD_OK;
}

HRESULT IDirect3D3::CreateViewport(IDirect3DViewport3** out, void*) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // The result is already null here, so a failed call leaves no stale pointer with the caller.
    if (D3D_Fails(D3DCall::CreateViewport)) return DDERR_GENERIC;
    *out = new IDirect3DViewport3();
    return DD_OK;
}
