// Finding the Direct3D device: the display drivers with 3D hardware, their
// hardware devices and 16-bit modes; and filling the driver table.
#include <cstring>

#include "engine/display/dd_pages.h"
#include "engine/display/driver_table.h"
#include "render3d/d3d/d3d_driver.h"

// Search_Driver records the chosen driver and device here, and Find_Device later adds the device's
// description, memory kind and depth format.
D3DDriverState D3D_State;
i32 D3D_In_Scene = 0;

namespace {

// The only sizes that reach the mode list. Another 16-bit size still makes a device acceptable,
// but is not listed.
constexpr VideoMode MODE_640_480_16 = 2;
constexpr VideoMode MODE_800_600_16 = 5;

struct DriverEntry {
    bool primary;
    GUID guid;
};

// Points at the caller's array and counter, so modes found deep in the enumeration land there
// directly.
struct ModeSearch {
    i32* modes;
    i32* count;
    bool found16;
};

// The context of Check_Device: the driver's modes go in, the chosen device comes out.
struct DeviceSearch {
    ModeSearch* modes;
    std::vector<D3DConfigMode>* driverModes;
    bool found;
    GUID device;
};

BOOL Collect_Driver(GUID* guid, const char*, const char*, void* context) {
    auto* list = static_cast<std::vector<DriverEntry>*>(context);
    // A null GUID stands for the primary display driver, which Open_Driver must again open with
    // null. Other GUIDs are copied, so the entry does not rely on the enumeration's pointer.
    list->push_back(DriverEntry{guid == nullptr, guid ? *guid : GUID{}});
    return DDENUMRET_OK;
}

// Collects modes of every depth; Check_Device does the filtering.
HRESULT Collect_Mode(DDSURFACEDESC2* desc, void* context) {
    auto* modes = static_cast<std::vector<D3DConfigMode>*>(context);
    modes->push_back(D3DConfigMode{static_cast<int>(desc->dwWidth),
                                   static_cast<int>(desc->dwHeight),
                                   static_cast<int>(desc->ddpfPixelFormat.dwRGBBitCount)});
    return DDENUMRET_OK;
}

void Append_Mode(ModeSearch* s, VideoMode mode) {
    // The count is also the next free index. Once the list is full, further modes are dropped.
    if (*s->count < D3D_MODE_LIST_SIZE) s->modes[(*s->count)++] = mode;
}

// The first hardware device with a 16-bit mode: its modes go to the list.
HRESULT Check_Device(GUID* guid, const char*, const char*, D3DDEVICEDESC* hardware, D3DDEVICEDESC*,
                     void* context) {
    auto* s = static_cast<DeviceSearch*>(context);
    // A description without flags means the device is not done in hardware, so the search goes on
    // to the next one.
    if (!hardware || hardware->dwFlags == 0) return D3DENUMRET_OK;
    for (const D3DConfigMode& mode : *s->driverModes) {
        if (mode.bits != 16) continue;
        // Any 16-bit mode accepts the device, and its GUID is recorded once. With 640x480x8,
        // 640x480x16 and 800x600x16, the first is skipped and the list receives 2 and 5.
        if (!s->found) {
            s->found = true;
            s->device = *guid;
        }
        if (mode.width == 640 && mode.height == 480) Append_Mode(s->modes, MODE_640_480_16);
        if (mode.width == 800 && mode.height == 600) Append_Mode(s->modes, MODE_800_600_16);
    }
    // Cancelling keeps a second device from adding the same modes again.
    return s->found ? D3DENUMRET_CANCEL : D3DENUMRET_OK;
}

// Returns a reference that the caller must release, or null.
IDirectDraw4* Open_Driver(const DriverEntry& entry) {
    IDirectDraw* dd = nullptr;
    GUID guid = entry.guid;
    if (FAILED(DirectDrawCreate(entry.primary ? nullptr : &guid, &dd, nullptr))) return nullptr;
    IDirectDraw4* dd4 = nullptr;
    HRESULT r = dd->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&dd4));
    // The queried interface holds its own reference, so the first one is released whether or not
    // the query succeeded.
    dd->Release();
    return FAILED(r) ? nullptr : dd4;
}

// Searches one display driver; true when it carries the device.
bool Search_Driver(const DriverEntry& entry, ModeSearch* modes) {
    IDirectDraw4* dd4 = Open_Driver(entry);
    if (!dd4) return false;
    DDCAPS caps{}, emulation{};
    // DirectDraw expects the structure size to be filled in before the call.
    caps.dwSize = emulation.dwSize = sizeof caps;
    std::vector<D3DConfigMode> driverModes;
    // Stays null when an earlier test in the chain fails, which the release below checks.
    IDirect3D3* d3d = nullptr;
    bool found = false;
    // Devices count only on a driver whose hardware draws 3D.
    if (SUCCEEDED(dd4->GetCaps(&caps, &emulation)) && (caps.dwCaps & DDCAPS_3D) &&
        SUCCEEDED(dd4->EnumDisplayModes(0, nullptr, &driverModes, Collect_Mode)) &&
        SUCCEEDED(dd4->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&d3d)))) {
        DeviceSearch search{modes, &driverModes, false, {}};
        d3d->EnumDevices(Check_Device, &search);
        if (search.found) {
            // Written only on success, so a driver that is turned down leaves no trace in the
            // shared state.
            D3D_State.primaryDriver = entry.primary;
            D3D_State.driverGuid = entry.guid;
            D3D_State.deviceGuid = search.device;
            found = true;
        }
    }
    if (d3d) d3d->Release();
    dd4->Release();
    return found;
}

// Lists the modes of the first hardware device with a 16-bit mode.
i32 Enumerate(i32* modes, i32* count) {
    *count = 0;
    std::vector<DriverEntry> drivers;
    // The drivers are gathered first and opened afterwards, in the order they were reported. The
    // first match ends the search, so the list never mixes modes of two drivers.
    if (FAILED(DirectDrawEnumerate(Collect_Driver, &drivers))) return 0;
    ModeSearch search{modes, count, false};
    for (const DriverEntry& entry : drivers)
        if (Search_Driver(entry, &search)) return 1;
    return 0;
}

// Null selects the primary driver; otherwise the pointer leads into D3D_State itself, not to a
// copy.
GUID* Driver_Guid() {
    return D3D_State.primaryDriver ? nullptr : &D3D_State.driverGuid;
}

void Clear_Z_Entry() {
    D3D_Clear_Z();
}

// These empty entries let callers use the table without testing for null; the palette calls have
// nothing to do in the 16-bit modes chosen here.
void No_Palette(const u32*) {}
void No_Palette_Range(const u32*, i32, i32) {}
void No_Pass(MeshVertex*, i32, const Vec3*, i32, const MeshFace*, i32, Texture*) {}

void Fill_Table() {
    DriverTable& t = Driver_Table;
    // Runs first, so the assignments below win wherever both set the same entry.
    Bind_DD_Page_Entries();
    t.Drv_Set_Mode = D3D_Set_Mode;
    t.Drv_Release_Mode = D3D_Release_Mode;
    t.Drv_Shutdown = D3D_Shutdown;
    t.Drv_Fill_Rect = D3D_Fill_Rect;
    t.Drv_Fill_Rect_Half = D3D_Fill_Rect_Half;
    t.Drv_Fill_Rect_Alpha = D3D_Fill_Rect_Alpha;
    t.Drv_Make_Color = D3D_Make_Color;
    t.Drv_Suspend = D3D_Suspend;
    t.Drv_Restore = D3D_Restore;
    t.Drv_Create_Texture = D3D_Create_Texture;
    t.Drv_Upload_Texture = D3D_Upload_Texture;
    t.Drv_Bind_Texture = D3D_Bind_Texture;
    t.Drv_Free_Texture = D3D_Free_Texture;
    t.Drv_Texture_Size = D3D_Texture_Size;
    t.Drv_Reset_Texture_State = Drv_Return_True;
    t.Drv_Flip_Swaps_Pages = D3D_Flip_Swaps_Pages;
    t.Drv_Draw_Sprite = D3D_Draw_Sprite;
    t.Drv_Draw_Sprite_Part = D3D_Draw_Sprite_Part;
    t.Drv_Set_Palette = No_Palette;
    t.Drv_Set_Palette_Range = No_Palette_Range;
    t.Drv_Draw_Mesh_Pass2 = No_Pass;
    t.Drv_Draw_Mesh_Pass3 = No_Pass;
    t.Drv_Transform_Vertices = D3D_Transform_Vertices;
    t.Drv_Transform_Vertices_Offset = D3D_Transform_Vertices_Offset;
    t.Drv_Transform_Vertices_Shatter = D3D_Transform_Vertices_Shatter;
    t.Drv_Transform_Vertices_Fling = D3D_Transform_Vertices_Fling;
    t.Drv_Draw_Triangle = D3D_Draw_Triangle;
    t.Drv_Draw_Quad = D3D_Draw_Quad;
    t.Drv_Draw_Fade_Quad = D3D_Draw_Fade_Quad;
    t.Drv_Set_Color = D3D_Set_Color;
    t.Drv_Present = D3D_Present;
    t.Drv_Clear_Z = Clear_Z_Entry;
    t.Drv_Set_Viewport = D3D_Set_Viewport;
    t.Drv_Set_Render_State = D3D_Set_Render_State;
    t.Drv_Begin_Scene = D3D_Begin_Scene;
    t.Drv_End_Scene = D3D_End_Scene;
    t.Drv_Draw_Mesh_Flat = D3D_Draw_Mesh_Flat;
    t.Drv_Draw_Mesh = D3D_Draw_Mesh;
    t.Drv_Add_Faces = D3D_Add_Faces;
    t.Drv_Flush_Faces = D3D_Flush_Faces;
}

HRESULT Pick_Depth_Format(DDPIXELFORMAT* format, void* context) {
    auto* chosen = static_cast<DDPIXELFORMAT*>(context);
    // The flags must match exactly, which rejects formats that combine depth with stencil.
    if (format->dwFlags != DDPF_ZBUFFER) return D3DENUMRET_OK;
    *chosen = *format;
    // Each match replaces the previous one, and 16 bits ends the search. Depths 32, 16, 24 give
    // 16; 24, 32 give 32, the last one seen.
    return format->dwZBufferBitDepth == 16 ? D3DENUMRET_CANCEL : D3DENUMRET_OK;
}

// The recorded device, its memory kind and a depth format.
bool Find_Device() {
    D3DDriverState& s = D3D_State;
    D3DFINDDEVICESEARCH search{};
    search.dwSize = sizeof search;
    search.dwFlags = D3DFDS_GUID;
    search.guid = s.deviceGuid;
    D3DFINDDEVICERESULT result{};
    result.dwSize = sizeof result;
    if (FAILED(s.d3d->FindDevice(&search, &result))) return false;
    // Hardware flags decide where surfaces belong: video memory for a hardware device, system
    // memory for a software one.
    if (result.ddHwDesc.dwFlags) {
        s.memoryKind = DDSCAPS_VIDEOMEMORY;
        s.deviceDesc = result.ddHwDesc;
    } else {
        s.memoryKind = DDSCAPS_SYSTEMMEMORY;
        s.deviceDesc = result.ddSwDesc;
    }
    s.depthFormat = DDPIXELFORMAT{};
    s.depthFormat.dwSize = sizeof s.depthFormat;
    s.depthFormat.dwFlags = DDPF_ZBUFFER;
    // Starts zeroed, so an enumeration that succeeds without offering a plain depth format is
    // still noticed by the flags test.
    DDPIXELFORMAT chosen{};
    if (FAILED(s.d3d->EnumZBufferFormats(s.deviceGuid, Pick_Depth_Format, &chosen)) ||
        chosen.dwFlags != DDPF_ZBUFFER)
        return false;
    s.depthFormat = chosen;
    return true;
}

}  // namespace

// The caller's array must have room for the whole of s.modes, because all of it is copied whatever
// the count. The search is marked as done only after the driver has opened again, so after a
// failure the next call searches anew.
i32 D3D_Detect(i32* modes, i32* count) {
    D3DDriverState& s = D3D_State;
    if (!s.enumerated && !Enumerate(s.modes, &s.modeCount)) return 0;
    // Every detection reports the modes, not only the one that enumerated.
    std::memcpy(modes, s.modes, sizeof s.modes);
    *count = s.modeCount;
    // Prove that the chosen driver opens with Direct3D.
    IDirectDraw4* dd4 = Open_Driver(DriverEntry{D3D_State.primaryDriver, D3D_State.driverGuid});
    if (!dd4) return 0;
    IDirect3D3* d3d = nullptr;
    HRESULT r = dd4->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&d3d));
    dd4->Release();
    if (FAILED(r)) return 0;
    // The interfaces served only as proof; D3D_Init opens its own.
    d3d->Release();
    D3D_State.enumerated = true;
    return 1;
}

// Works without an earlier D3D_Detect, as it enumerates when needed. DD_Create must come before
// the query, which goes through DD_Object, and Find_Device needs the resulting s.d3d.
i32 D3D_Init(HWND window, i32 fullScreen) {
    D3DDriverState& s = D3D_State;
    if (!s.enumerated) {
        if (!Enumerate(s.modes, &s.modeCount)) return 0;
        s.enumerated = true;
    }
    if (!DD_Create(window, 0, fullScreen, Driver_Guid())) return 0;
    if (FAILED(DD_Object->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&s.d3d))))
        s.d3d = nullptr;
    if (!s.d3d || !Find_Device()) {
        // Nothing of a failed start stays held.
        D3D_Release(s.d3d);
        DD_Release();
        return 0;
    }
    // Comes last, so a failed start does not point the driver table at these functions.
    Fill_Table();
    return 1;
}
