// The display drivers, their capabilities and modes, and the way from a
// driver's DirectDraw to its Direct3D.
#include "platform/d3d_internal.h"
#include "platform/ddraw_internal.h"

HRESULT DirectDrawEnumerate(BOOL (*callback)(GUID* driver, const char* description,
                                             const char* name, void* context),
                            void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::Enumerate) || !D3D_Control().config.enumerable)
        return DDERR_NODIRECTDRAWHW;
    // A copy: the callback may create objects that read the configuration.
    std::vector<D3DConfigDriver> drivers = D3D_Control().config.drivers;
    for (D3DConfigDriver& d : drivers) {
        // The primary driver is announced with a null GUID. The pointers lead into the local copy,
        // so they end with this call. A callback that returns 0 stops the enumeration, which still
        // counts as a success.
        if (!callback(d.primary ? nullptr : &d.guid, d.description.c_str(), d.name.c_str(),
                      context))
            break;
    }
    return DD_OK;
}

HRESULT IDirectDraw4::GetCaps(DDCAPS* driver, DDCAPS* emulation) {
    if (!driver && !emulation) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::GetCaps)) return DDERR_GENERIC;
    const D3DConfigDriver* d = D3D_Driver(driver_);
    DDCAPS caps{};
    caps.dwSize = sizeof(DDCAPS);
    caps.dwCaps = d && d->has3D ? DDCAPS_3D : 0;
    const DDDisplay& display = DD_Display();
    // A negative limit means that none is kept, and both figures stay 0. With a limit of 8388608
    // and 1228800 bytes in use, 7159808 are reported free.
    if (display.videoLimit >= 0) {
        caps.dwVidMemTotal = static_cast<DWORD>(display.videoLimit);
        caps.dwVidMemFree = static_cast<DWORD>(display.videoLimit - display.videoUsed);
    }
    if (driver) *driver = caps;
    if (emulation) *emulation = caps;
    return DD_OK;
}

HRESULT IDirectDraw4::EnumDisplayModes(DWORD, DDSURFACEDESC2*, void* context,
                                       HRESULT (*callback)(DDSURFACEDESC2* mode, void* context)) {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (D3D_Fails(D3DCall::EnumDisplayModes)) return DDERR_GENERIC;
    const D3DConfigDriver* d = D3D_Driver(driver_);
    // An unknown driver has no modes: the callback isn't called and the result is still a success.
    if (!d) return DD_OK;
    // The loop walks a copy, so a callback that touches the configuration can't disturb it.
    std::vector<D3DConfigMode> modes = d->modes;
    for (const D3DConfigMode& m : modes) {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof(DDSURFACEDESC2);
        desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = static_cast<DWORD>(m.width);
        desc.dwHeight = static_cast<DWORD>(m.height);
        desc.ddpfPixelFormat = DD_Format_For_Bits(m.bits);
        // Cancelling only ends the loop; the caller gets DD_OK either way.
        if (callback(&desc, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

HRESULT IDirectDraw4::QueryInterface(IID iid, void** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (iid == IID_IDirectDraw4) {
        // The same object is handed out again, so it needs one more reference for the caller to
        // release.
        AddRef();
        *out = this;
        return DD_OK;
    }
    if (iid != IID_IDirect3D3 || !D3D_Driver(driver_)) return DDERR_NOINTERFACE;
    if (D3D_Fails(D3DCall::QueryDirect3D)) return DDERR_GENERIC;
    // Counted after the refusals above, so a failed query leaves the count alone.
    ++D3D_Control().liveObjects;
    *out = new IDirect3D3(driver_);
    return DD_OK;
}
