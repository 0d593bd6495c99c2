// Detecting, starting and setting a mode under Direct3D over configured
// machines: which modes are listed, when the selection falls back, and the
// text each failing step of the mode set leaves.
#include <string>

#include "d3d_fixture.h"

namespace {

// Starts from the default configuration and changes the first display driver alone. The hardware
// flag is set on each of its devices, so passing false leaves that driver no hardware device at
// all.
D3DConfig Config_With(const std::vector<D3DConfigMode>& modes, bool has3D = true,
                      bool hardware = true) {
    D3DConfig config = Platform_D3D_Default_Config();
    config.drivers[0].modes = modes;
    config.drivers[0].has3D = has3D;
    for (D3DConfigDevice& d : config.drivers[0].devices) d.hardware = hardware;
    return config;
}

// Stands in for the software renderer's detection and reports two modes, which gives the selection
// something to fall back to.
i32 Software_Detect(i32* modes, i32* count) {
    modes[0] = 2;
    modes[1] = 5;
    *count = 2;
    return 1;
}

}  // namespace

TEST_F(D3DTest, DetectionListsTheSixteenBitModesOfTheFirstHardwareDevice) {
    struct Case {
        const char* what;
        D3DConfig config;
        i32 available;
        std::vector<i32> modes;
    } cases[] = {
        {"default", Platform_D3D_Default_Config(), 1, {2, 5}},
        {"640 x 480 only", Config_With({{640, 480, 16}, {800, 600, 32}}), 1, {2}},
        {"other sizes", Config_With({{1024, 768, 16}}), 1, {}},
        {"no 16-bit mode", Config_With({{640, 480, 32}, {800, 600, 8}}), 0, {}},
        {"no 3D", Config_With({{640, 480, 16}}, false), 0, {}},
        {"no hardware device", Config_With({{640, 480, 16}}, true, false), 0, {}},
    };
    // Availability and the list are decided separately. A lone 1024 x 768 x 16 mode makes Direct3D
    // available because it has 16 bits, but its size has no mode number here, so the list is
    // empty. In the second case 800 x 600 is dropped for its 32 bits and mode 2, 640 x 480 x 16,
    // remains.
    for (const Case& c : cases) {
        // Each case has to detect from nothing, without the driver state the previous case left.
        D3D_State = D3DDriverState{};
        Platform_D3D_Configure(c.config);
        i32 modes[D3D_MODE_LIST_SIZE] = {};
        i32 count = -1;
        EXPECT_EQ(D3D_Detect(modes, &count), c.available) << c.what;
        // When Direct3D is not available, neither the list nor the count is part of the check.
        if (!c.available) continue;
        EXPECT_EQ(std::vector<i32>(modes, modes + count), c.modes) << c.what;
    }
    Platform_D3D_Configure(Platform_D3D_Default_Config());
    D3D_State = D3DDriverState{};
    // The configuration is the default one, which lists two modes above, so the 0 comes from the
    // failed enumeration alone.
    Platform_D3D_Fail(D3DCall::Enumerate);
    i32 modes[D3D_MODE_LIST_SIZE], count = 0;
    EXPECT_EQ(D3D_Detect(modes, &count), 0);
}

// A second display driver carries the 3D device: the driver opens DirectDraw
// for that driver's identity.
TEST_F(D3DTest, TheDeviceOfASecondDisplayDriverIsUsed) {
    D3DConfig config = Platform_D3D_Default_Config();
    // The copy must be taken before has3D is cleared on the first driver, or the second would have
    // no 3D device either.
    D3DConfigDriver second = config.drivers[0];
    second.primary = false;
    // A value of its own in the identity lets the check on driverGuid below tell which display
    // driver was opened.
    second.guid.data1 = 0x3df0;
    config.drivers[0].has3D = false;
    config.drivers.push_back(second);
    Platform_D3D_Configure(config);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Get_Driver_Type(), DRIVER_DIRECT3D);
    EXPECT_FALSE(D3D_State.primaryDriver);
    EXPECT_EQ(D3D_State.driverGuid.data1, 0x3df0u);
    EXPECT_NE(Back(), nullptr);
}

TEST_F(D3DTest, SelectionFallsBackWhenDirect3DIsNotThere) {
    // Only the detect entry is filled in: this test selects a renderer but never opens a display
    // with it.
    Renderers_3D[DRIVER_SOFTWARE] = Renderer3D{Software_Detect, nullptr, nullptr, nullptr, nullptr};
    Platform_D3D_Configure(Config_With({{640, 480, 32}}));
    DriverModeList lists[3] = {};
    EXPECT_EQ(Select_Renderer(lists), DRIVER_SOFTWARE);
    // The lists are indexed by driver number less one.
    EXPECT_EQ(lists[DRIVER_DIRECT3D - 1].available, 0);
    setenv("RENDER3D", "direct3d", 1);
    D3D_State = D3DDriverState{};
    // Asking for Direct3D by the environment variable does not override a detection that found no
    // 16-bit mode.
    EXPECT_EQ(Select_Renderer(lists), DRIVER_SOFTWARE);

    Platform_D3D_Configure(Platform_D3D_Default_Config());
    D3D_State = D3DDriverState{};
    EXPECT_EQ(Select_Renderer(lists), DRIVER_DIRECT3D);
    EXPECT_EQ(lists[DRIVER_DIRECT3D - 1].count, 2);
    // The environment belongs to the whole process, so the request would otherwise outlast this
    // test.
    unsetenv("RENDER3D");
}

TEST_F(D3DTest, BindingFillsTheTableAndTheTextureMemoryPair) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(Get_Driver_Type(), DRIVER_DIRECT3D);
    EXPECT_EQ(Hardware_3D, 1);
    EXPECT_EQ(Check_Driver_Table(), 1);
    // The pair comes from the Renderers_3D entry the fixture filled in, so these checks show that
    // the selected renderer's functions reached the driver table.
    EXPECT_EQ(Driver_Table.Tex_Mem_Load, D3D_Tex_Mem_Load);
    EXPECT_EQ(Driver_Table.Tex_Mem_Evict, D3D_Tex_Mem_Evict);
    EXPECT_NE(Driver_Table.Drv_Flush_Faces, nullptr);
    EXPECT_NE(Driver_Table.Drv_Draw_Quad, nullptr);
    EXPECT_NE(Driver_Table.Drv_Draw_Sprite_Part, nullptr);
    EXPECT_EQ(Driver_Table.Drv_Reset_Texture_State(), 1);
    // The mode set's default states on the back page.
    EXPECT_EQ(Render(D3DRENDERSTATE_SHADEMODE), D3DSHADE_FLAT);
    EXPECT_EQ(Render(D3DRENDERSTATE_ALPHABLENDENABLE), D3D_TRUE);
    EXPECT_EQ(Render(D3DRENDERSTATE_ZENABLE), D3D_TRUE);
    EXPECT_EQ(Render(D3DRENDERSTATE_ZWRITEENABLE), D3D_TRUE);
    EXPECT_EQ(Stage(D3DTSS_MAGFILTER), D3DTFG_LINEAR);
    EXPECT_EQ(Stage(D3DTSS_ADDRESS), D3DTADDRESS_CLAMP);
    EXPECT_EQ(Stage(D3DTSS_ALPHAOP), D3DTOP_SELECTARG1);
    EXPECT_EQ(Driver_Table.Drv_Flip_Swaps_Pages(), 0);
    Destroy_Display();
    // Taking the display down must release each object the mode set created; one forgotten
    // reference would keep the count above 0.
    EXPECT_EQ(Platform_D3D_Live_Objects(), 0);
}

TEST_F(D3DTest, OnePageIsRefusedWithoutAText) {
    ASSERT_TRUE(Open());
    // Emptied first, so that an empty text afterwards proves the refusal wrote none.
    Display_Error_Text[0] = 0;
    EXPECT_EQ(D3D_Set_Mode(D3D_TEST_WINDOWED, 1), 0);
    EXPECT_STREQ(Display_Error_Text, "");
    // No mode has the number 99, and the text carries zeros in place of the mode's details.
    EXPECT_EQ(D3D_Set_Mode(99, 2), 0);
    EXPECT_STREQ(Display_Error_Text, "D3D Get_Mode_Info error, 0, 0, 0, 0");
}

TEST_F(D3DTest, EachFailingStepOfTheModeSetLeavesItsText) {
    struct Case {
        D3DCall call;
        int after;
        const char* text;
    } cases[] = {
        {D3DCall::CreateZBuffer, 0, "CreateZBuffer error"},
        {D3DCall::CreateDevice, 0, "Create3DDevice error"},
        {D3DCall::CreateDevice, 1, "Create3DDevice error"},
        {D3DCall::CreateViewport, 0, "CreateViewportForScratchPage error"},
        {D3DCall::CreateViewport, 1, "CreateViewportForShowPage error"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Open());
        // Open has already set the mode. Releasing it makes the next mode set create its objects
        // anew, so that the planted failure is met there.
        D3D_Release_Mode();
        // The second argument is the number of calls that still succeed. With CreateViewport and
        // 1, the scratch page gets its viewport and the show page's call fails, which is why the
        // two texts differ.
        Platform_D3D_Fail(c.call, c.after);
        Display_Error_Text[0] = 0;
        EXPECT_EQ(D3D_Set_Mode(D3D_TEST_WINDOWED, 2), 0) << c.text;
        EXPECT_STREQ(Display_Error_Text, c.text);
        Platform_D3D_Fail_None();
        // Running the fixture by hand gives the next case a fresh display and driver. The final
        // SetUp is paired with the TearDown that the test framework runs, and the part after the
        // loop starts from it.
        TearDown();
        SetUp();
    }
    // A device without the 4-4-4-4 texture format.
    D3DConfig config = Platform_D3D_Default_Config();
    auto& formats = config.drivers[0].devices[0].textureFormats;
    // The format is recognised by its alpha mask alone, so any other format with the same mask
    // would go as well.
    std::erase_if(formats, [](const DDPIXELFORMAT& f) {
        return f.dwRGBAlphaBitMask == Platform_D3D_Format(D3DFormat::ARGB4444).dwRGBAlphaBitMask;
    });
    Platform_D3D_Configure(config);
    EXPECT_FALSE(Open());
    EXPECT_STREQ(Display_Error_Text, "PrepareTextureFormats");
}

TEST_F(D3DTest, APalettedFormatIsOptional) {
    D3DConfig config = Platform_D3D_Default_Config();
    auto& formats = config.drivers[0].devices[0].textureFormats;
    std::erase_if(formats, [](const DDPIXELFORMAT& f) { return f.dwFlags & DDPF_PALETTEINDEXED8; });
    // The ability to hold alpha in a palette is a capability bit apart from the format list, so it
    // is cleared separately.
    config.drivers[0].devices[0].caps.dpcTriCaps.dwTextureCaps &= ~D3DPTEXTURECAPS_ALPHAPALETTE;
    Platform_D3D_Configure(config);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Paletted_Textures_Available, 0);
    EXPECT_EQ(Palettes_Have_Alpha, 0);
    // Without palette alphas the colour key stands in for them.
    EXPECT_EQ(Render(D3DRENDERSTATE_COLORKEYENABLE), D3D_TRUE);
}
