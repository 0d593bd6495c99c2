// Display drivers, devices, modes and formats as configured, and the calls
// that tests make fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3d.h"

namespace {
// One driver as the listing callback saw it. The primary display comes with a null GUID pointer,
// which is recorded as primary with an all-zero guid.
struct Listed {
    bool primary;
    GUID guid;
    std::string name;
};

// Collects the drivers in the order they are listed. The callback must convert to a plain function
// pointer and so cannot capture; the list and the limit travel through the context pointer. It
// cancels once stopAfter entries are stored, so Drivers(1) returns one entry even when two drivers
// exist.
std::vector<Listed> Drivers(int stopAfter = 100) {
    struct Context {
        std::vector<Listed> out;
        int stopAfter;
    } context{{}, stopAfter};
    EXPECT_EQ(DirectDrawEnumerate(
                  [](GUID* guid, const char*, const char* name, void* c) -> BOOL {
                      auto* ctx = static_cast<Context*>(c);
                      ctx->out.push_back({guid == nullptr, guid ? *guid : GUID{}, name});
                      return static_cast<int>(ctx->out.size()) < ctx->stopAfter ? DDENUMRET_OK
                                                                                : DDENUMRET_CANCEL;
                  },
                  &context),
              DD_OK);
    return context.out;
}

// DirectDraw 4 and Direct3D 3 of a driver (null: the primary).
struct Stack {
    IDirectDraw4* dd = nullptr;
    IDirect3D3* d3d = nullptr;
    // Tells how far the constructor came: a failed DirectDrawCreate leaves both pointers null, a
    // failed Direct3D query leaves d3d null but dd usable.
    HRESULT result = DD_OK;
    explicit Stack(GUID* driver) {
        IDirectDraw* first = nullptr;
        result = DirectDrawCreate(driver, &first, nullptr);
        if (FAILED(result)) return;
        void* object = nullptr;
        first->QueryInterface(IID_IDirectDraw4, &object);
        // The query gave dd a reference of its own, so the first interface is no longer needed.
        first->Release();
        dd = static_cast<IDirectDraw4*>(object);
        result = dd->QueryInterface(IID_IDirect3D3, &object);
        if (SUCCEEDED(result)) d3d = static_cast<IDirect3D3*>(object);
    }
    // Releases in the reverse order of creation, and copes with a constructor that stopped half
    // way.
    ~Stack() {
        if (d3d) d3d->Release();
        if (dd) dd->Release();
    }
    // The display modes as text such as "640x480x16", in listing order, so that a test can compare
    // them with a plain list. Needs dd to be set.
    std::vector<std::string> Modes() {
        std::vector<std::string> out;
        dd->EnumDisplayModes(0, nullptr, &out, [](DDSURFACEDESC2* d, void* c) -> HRESULT {
            static_cast<std::vector<std::string>*>(c)->push_back(
                std::to_string(d->dwWidth) + "x" + std::to_string(d->dwHeight) + "x" +
                std::to_string(d->ddpfPixelFormat.dwRGBBitCount));
            return DDENUMRET_OK;
        });
        return out;
    }
    // Name and kind of each device in listing order. The flag is true when the hardware
    // description is filled in, which is seen from its nonzero dwFlags; a software device gives
    // false. Needs d3d to be set.
    std::vector<std::pair<std::string, bool>> Devices() {
        std::vector<std::pair<std::string, bool>> out;
        d3d->EnumDevices(
            [](GUID*, const char*, const char* name, D3DDEVICEDESC* hw, D3DDEVICEDESC*,
               void* c) -> HRESULT {
                static_cast<std::vector<std::pair<std::string, bool>>*>(c)->push_back(
                    {name, hw->dwFlags != 0});
                return D3DENUMRET_OK;
            },
            &out);
        return out;
    }
};

// Gives each test the default configuration and checks afterwards that no object is left alive. A
// Stack that is local to a test is destroyed when the test body ends, before TearDown counts, so
// it needs no explicit release.
class Direct3DSetup : public ::testing::Test {
  protected:
    void SetUp() override { Platform_D3D_Reset(); }
    void TearDown() override {
        EXPECT_EQ(Platform_D3D_Live_Objects(), 0);
        EXPECT_EQ(Platform_DD_Live_Surfaces(), 0);
        // Drops drivers or failures that the test configured, so that the next test does not
        // inherit them.
        Platform_D3D_Reset();
    }
};

// Makes GUIDs that differ in their first field alone, enough to tell drivers and devices apart.
GUID Id(u32 n) {
    return GUID{n, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
}
}  // namespace

TEST_F(Direct3DSetup, DefaultIsOneHardwareDeviceOnThePrimaryDisplay) {
    std::vector<Listed> drivers = Drivers();
    ASSERT_EQ(drivers.size(), 1u);
    EXPECT_TRUE(drivers[0].primary);
    Stack s(nullptr);
    ASSERT_TRUE(s.d3d);
    DDCAPS caps{}, emulation{};
    ASSERT_EQ(s.dd->GetCaps(&caps, &emulation), DD_OK);
    EXPECT_TRUE(caps.dwCaps & DDCAPS_3D);
    EXPECT_EQ(s.Modes(), (std::vector<std::string>{"640x480x16", "800x600x16"}));
    auto devices = s.Devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_TRUE(devices[0].second);

    // Asks for a hardware device: the flag says that bHardware counts, and the 1 after it is
    // bHardware.
    D3DFINDDEVICESEARCH search{sizeof(search), D3DFDS_HARDWARE, 1, {}};
    D3DFINDDEVICERESULT found{};
    ASSERT_EQ(s.d3d->FindDevice(&search, &found), D3D_OK);
    const D3DPRIMCAPS& tri = found.ddHwDesc.dpcTriCaps;
    EXPECT_TRUE(tri.dwSrcBlendCaps & D3DPBLENDCAPS_DESTCOLOR);
    EXPECT_TRUE(tri.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE);
    EXPECT_FALSE(tri.dwRasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR);
    // Just the hardware description is filled in for this device; an empty software description
    // has no flags.
    EXPECT_EQ(found.ddSwDesc.dwFlags, 0u);
    // The same search for a software device finds nothing, since the one default device is
    // hardware.
    search.bHardware = 0;
    EXPECT_EQ(s.d3d->FindDevice(&search, &found), DDERR_NOTFOUND);

    std::vector<DDPIXELFORMAT> depth;
    ASSERT_EQ(s.d3d->EnumZBufferFormats(
                  found.guid,
                  [](DDPIXELFORMAT* f, void* c) -> HRESULT {
                      static_cast<std::vector<DDPIXELFORMAT>*>(c)->push_back(*f);
                      return D3DENUMRET_OK;
                  },
                  &depth),
              D3D_OK);
    ASSERT_EQ(depth.size(), 1u);
    EXPECT_EQ(depth[0].dwFlags, DDPF_ZBUFFER);
    EXPECT_EQ(depth[0].dwZBufferBitDepth, 16u);
}

TEST_F(Direct3DSetup, ConfiguredDriversDevicesAndModes) {
    D3DConfig config = Platform_D3D_Default_Config();
    // Copied before the primary loses its 3D support and its devices below, so the second driver
    // keeps the default hardware device.
    D3DConfigDriver second = config.drivers[0];
    config.drivers[0].has3D = false;
    config.drivers[0].devices.clear();
    second.primary = false;
    second.guid = Id(42);
    second.name = "accelerator";
    second.modes = {{640, 480, 16}, {1024, 768, 16}, {640, 480, 32}};
    D3DConfigDevice software = second.devices[0];
    software.hardware = false;
    software.guid = Id(7);
    software.name = "emulation";
    // Put in front of the hardware device, so the listing must give "emulation" first and
    // "Direct3D HAL" after it.
    second.devices.insert(second.devices.begin(), software);
    config.drivers.push_back(second);
    Platform_D3D_Configure(config);

    std::vector<Listed> drivers = Drivers();
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_TRUE(drivers[0].primary);
    EXPECT_FALSE(drivers[1].primary);
    EXPECT_EQ(drivers[1].name, "accelerator");
    EXPECT_EQ(Drivers(1).size(), 1u);  // the callback stops the listing

    {
        // A driver without 3D still yields a Direct3D interface here; what shows the lack is the
        // missing caps bit and the empty device list.
        Stack primary(nullptr);
        DDCAPS caps{};
        ASSERT_EQ(primary.dd->GetCaps(&caps, nullptr), DD_OK);
        EXPECT_FALSE(caps.dwCaps & DDCAPS_3D);
        EXPECT_TRUE(primary.Devices().empty());
    }
    GUID id = drivers[1].guid;
    Stack accelerator(&id);
    ASSERT_EQ(accelerator.result, DD_OK);
    DDCAPS caps{};
    ASSERT_EQ(accelerator.dd->GetCaps(&caps, nullptr), DD_OK);
    EXPECT_TRUE(caps.dwCaps & DDCAPS_3D);
    EXPECT_EQ(accelerator.Modes(),
              (std::vector<std::string>{"640x480x16", "1024x768x16", "640x480x32"}));
    EXPECT_EQ(accelerator.Devices(), (std::vector<std::pair<std::string, bool>>{
                                         {"emulation", false}, {"Direct3D HAL", true}}));

    // A GUID that no configured driver has: creation fails and the output pointer stays null.
    GUID unknown = Id(99);
    IDirectDraw* none = nullptr;
    EXPECT_EQ(DirectDrawCreate(&unknown, &none, nullptr), DDERR_NOTFOUND);
    EXPECT_EQ(none, nullptr);

    // With listing switched off the call itself reports an error, instead of succeeding with an
    // empty list.
    config.enumerable = false;
    Platform_D3D_Configure(config);
    EXPECT_EQ(DirectDrawEnumerate([](GUID*, const char*, const char*, void*) -> BOOL { return 1; },
                                  nullptr),
              DDERR_NODIRECTDRAWHW);
}

TEST_F(Direct3DSetup, CallsFailWhenTestsSaySo) {
    Stack s(nullptr);
    ASSERT_TRUE(s.d3d);
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 8;
    desc.dwHeight = 8;
    // The surface must carry the 3DDEVICE capability to serve as a render target for CreateDevice
    // below.
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    IDirectDrawSurface4* target = nullptr;
    ASSERT_EQ(s.dd->CreateSurface(&desc, &target, nullptr), DD_OK);
    D3DFINDDEVICESEARCH search{sizeof(search), D3DFDS_HARDWARE, 1, {}};
    D3DFINDDEVICERESULT found{};
    ASSERT_EQ(s.d3d->FindDevice(&search, &found), D3D_OK);

    // The second device creation fails, and goes on failing until cleared.
    Platform_D3D_Fail(D3DCall::CreateDevice, 1);
    IDirect3DDevice3* first = nullptr;
    IDirect3DDevice3* second = nullptr;
    // The count of 1 lets one creation through, so this call succeeds and the next two fail.
    EXPECT_EQ(s.d3d->CreateDevice(found.guid, target, &first, nullptr), D3D_OK);
    EXPECT_EQ(s.d3d->CreateDevice(found.guid, target, &second, nullptr), DDERR_GENERIC);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(s.d3d->CreateDevice(found.guid, target, &second, nullptr), DDERR_GENERIC);
    Platform_D3D_Fail_None();
    ASSERT_EQ(s.d3d->CreateDevice(found.guid, target, &second, nullptr), D3D_OK);
    // The live devices in order of creation. The two failed attempts have left no entry.
    EXPECT_EQ(Platform_D3D_Devices(), (std::vector<IDirect3DDevice3*>{first, second}));
    // The first device stays alive, as several rows below make their calls on it.
    second->Release();

    // A kind of call and a function that makes it. The loop below runs each function twice, first
    // made to fail and then allowed to succeed, so a function that creates an object also releases
    // it, and does so only when it got one.
    struct Row {
        D3DCall call;
        std::function<HRESULT()> run;
    } rows[] = {
        {D3DCall::Enumerate,
         [] {
             return DirectDrawEnumerate(
                 [](GUID*, const char*, const char*, void*) -> BOOL { return 1; }, nullptr);
         }},
        {D3DCall::GetCaps,
         [&] {
             DDCAPS c{};
             return s.dd->GetCaps(&c, nullptr);
         }},
        {D3DCall::QueryDirect3D,
         [&] {
             void* o = nullptr;
             HRESULT r = s.dd->QueryInterface(IID_IDirect3D3, &o);
             if (o) static_cast<IDirect3D3*>(o)->Release();
             return r;
         }},
        {D3DCall::FindDevice, [&] { return s.d3d->FindDevice(&search, &found); }},
        {D3DCall::BeginScene, [&] { return first->BeginScene(); }},
        {D3DCall::SetRenderState,
         [&] { return first->SetRenderState(D3DRENDERSTATE_ZENABLE, D3D_FALSE); }},
        {D3DCall::SetTextureStageState,
         [&] { return first->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP); }},
        {D3DCall::SetTexture, [&] { return first->SetTexture(0, nullptr); }},
        {D3DCall::CreateViewport,
         [&] {
             IDirect3DViewport3* v = nullptr;
             HRESULT r = s.d3d->CreateViewport(&v, nullptr);
             if (v) v->Release();
             return r;
         }},
        {D3DCall::CreateZBuffer,
         [&] {
             // Takes the 8 by 8 size from the target's description, but replaces the capabilities
             // and adds a depth format. Working on a copy leaves desc unchanged for the second
             // run.
             DDSURFACEDESC2 z = desc;
             z.dwFlags |= DDSD_PIXELFORMAT;
             z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
             z.ddpfPixelFormat = Platform_D3D_Format(D3DFormat::Z16);
             IDirectDrawSurface4* surface = nullptr;
             HRESULT r = s.dd->CreateSurface(&z, &surface, nullptr);
             if (surface) surface->Release();
             return r;
         }},
    };
    for (Row& r : rows) {
        // Without a count the very next call of this kind fails. The failure is cleared before the
        // second run, which shows that the error came from the setting and not from the arguments.
        Platform_D3D_Fail(r.call);
        EXPECT_TRUE(FAILED(r.run())) << static_cast<int>(r.call);
        Platform_D3D_Fail_None();
        EXPECT_TRUE(SUCCEEDED(r.run())) << static_cast<int>(r.call);
    }
    // The second run of the BeginScene row succeeded and left a scene open, in which the later
    // rows ran. It is closed before the device goes.
    first->EndScene();
    first->Release();
    target->Release();
}
