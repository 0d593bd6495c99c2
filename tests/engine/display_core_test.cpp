/*
 * Creates, changes and destroys displays on the emulated platform and checks the global state each
 * step leaves: screen size, format, page count, driver table and window. The fixture's Create
 * stands for a whole Create_Display call, and many tests depend on what an earlier call left
 * behind, since a window or mode number outlives a failed or destroyed display. Mode changes run
 * on a driven clock, and the 3D path uses a set of fake driver functions that count the calls of
 * interest.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/window_record.h"
#include "tests/engine/display_fixture.h"

namespace {
// Pairs a hardware pixel layout with the Screen_Format number that creation must derive from it.
struct LayoutCase {
    DDLayout layout;
    i32 format;
};

class DisplayCreate : public DisplayTest, public ::testing::WithParamInterface<LayoutCase> {};
}  // namespace

TEST_P(DisplayCreate, ModeFiveWithTwoPagesUnderThe2DDriver) {
    Platform_DD_Set_Layout(GetParam().layout);
    HWND window = Create(5, 2, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Get_Main_Window(), window);
    EXPECT_EQ(Screen_Width, 800);
    EXPECT_EQ(Screen_Height, 600);
    EXPECT_EQ(Screen_Format, GetParam().format);
    EXPECT_EQ(Page_Count, 2);
    EXPECT_EQ(Get_Video_Mode(), 5);
    EXPECT_EQ(Get_Driver_Type(), 0);
    EXPECT_EQ(Window_Rect.left, 0);
    EXPECT_EQ(Window_Rect.right, 800);
    EXPECT_EQ(Window_Rect.bottom, 600);
    EXPECT_EQ(window->showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(window->style, WS_POPUP);
    EXPECT_EQ(window->className, DEFAULT_WINDOW_CLASS);
    EXPECT_EQ(Page_Table[0], nullptr);
    EXPECT_EQ(Page_Table[1], nullptr);
    EXPECT_EQ(DD_Page_Count, 2);
    EXPECT_EQ(Display_Bits_Per_Pixel, 16);
    // The pixel tables follow the hardware layout.
    EXPECT_EQ(Half_Mask, GetParam().format == 3 ? 0x7BDE : 0xF7DE);
    // The colour key as the hardware stores RGB (66, 86, 76).
    const i32 key = GetParam().format == 2   ? (8 << 11) | (21 << 5) | 9
                    : GetParam().format == 3 ? (8 << 10) | (10 << 5) | 9
                                             : (9 << 11) | (21 << 5) | 8;
    EXPECT_EQ(Color_Key_Pixel, key);
    // The 2D-only driver fills the 2D part and nothing of the 3D part.
    EXPECT_NE(Driver_Table.Drv_Fill_Rect, nullptr);
    // These entries are null, not stubs, so code that may run under this driver must test them
    // before calling.
    EXPECT_EQ(Driver_Table.Drv_Release_Mode, nullptr);
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect_Alpha, nullptr);
    EXPECT_EQ(Driver_Table.Drv_Present, nullptr);
    EXPECT_EQ(Driver_Table.Drv_Suspend(), 1);
}

INSTANTIATE_TEST_SUITE_P(HardwareLayouts, DisplayCreate,
                         ::testing::Values(LayoutCase{DDLayout::RGB565, 2},
                                           LayoutCase{DDLayout::RGB555, 3},
                                           LayoutCase{DDLayout::BGR565, 4}));

TEST_F(DisplayTest, WindowedModeSitsInsideItsFrame) {
    ASSERT_NE(Create(11), nullptr);
    // Frame: 3-pixel borders and a 22-pixel caption; the adjusted left and
    // top are negative, so the window is placed at (0, 0).
    EXPECT_EQ(Main_Window->outer.left, 0);
    // 800 + 2 * 3 = 806 wide and 600 + 2 * 3 + 22 = 628 high; the client area starts at 3, 3 + 22
    // = 25.
    EXPECT_EQ(Main_Window->outer.right, 806);
    EXPECT_EQ(Main_Window->outer.bottom, 628);
    EXPECT_EQ(Window_Rect.left, 3);
    EXPECT_EQ(Window_Rect.top, 25);
    EXPECT_EQ(Window_Rect.right, 803);
    EXPECT_EQ(Window_Rect.bottom, 625);
    // Page 0 is the desktop; fills on it land at the client position.
    std::vector<u16> desktop = Page(0);
    ASSERT_EQ(desktop.size(), 1024u * 768u);
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(0, 0, 0, 0x1234, 2, 1), 0);
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(1, 0, 0, 0x4321, 2, 1), 0);
    // The vector is a copy, so the page must be read again after the fills. Position 0, 0 on page
    // 0 lands at 3, 25 of the desktop, while page 1 has no such offset.
    desktop = Page(0);
    EXPECT_EQ(At(desktop, 3, 25, 1024), 0x1234);
    EXPECT_EQ(At(desktop, 4, 25, 1024), 0x1234);
    EXPECT_EQ(At(desktop, 0, 0, 1024), 0);
    EXPECT_EQ(At(Page(1), 0, 0), 0x4321);
    // A fill reaching beyond the client area is cut by the clipper.
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(0, 790, 0, 0x0F0F, 50, 1), 0);
    desktop = Page(0);
    EXPECT_EQ(At(desktop, 802, 25, 1024), 0x0F0F);
    EXPECT_EQ(At(desktop, 803, 25, 1024), 0);
}

TEST_F(DisplayTest, PageCountUsesItsLowSixteenBits) {
    // 65536 has none of its low sixteen bits set and counts as zero pages, refused before a window
    // is made; 65538 counts as 2.
    EXPECT_EQ(Create(5, 65536), nullptr);
    EXPECT_EQ(Main_Window, nullptr);
    ASSERT_NE(Create(5, 65536 + 2), nullptr);
    EXPECT_EQ(Page_Count, 2);
    EXPECT_EQ(DD_Page_Count, 2);
}

TEST_F(DisplayTest, RefusalsAndFailures) {
    DisplayParams noApp{5, nullptr, nullptr, 2, 0};
    EXPECT_EQ(Create_Display(noApp), nullptr);
    EXPECT_EQ(Create(13), nullptr);
    EXPECT_EQ(Create(0), nullptr);
    EXPECT_EQ(Main_Window, nullptr);
    // No DirectDraw: the window exists, the display does not.
    Platform_DD_Fail_Create(true);
    EXPECT_EQ(Create(5), nullptr);
    EXPECT_NE(Main_Window, nullptr);
}

TEST_F(DisplayTest, OnlyOneDisplayPerProcess) {
    HWND window = Create(5);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Create(5), nullptr);
    Destroy_Display();
    EXPECT_EQ(Screen_Width, 0);
    EXPECT_EQ(Screen_Height, 0);
    EXPECT_EQ(Page_Count, 0);
    EXPECT_EQ(Page_Table, nullptr);
    EXPECT_EQ(Get_Main_Window(), window);
    EXPECT_EQ(Get_Video_Mode(), 5);
    EXPECT_EQ(Get_DirectDraw(), nullptr);
    EXPECT_EQ(Platform_DD_Live_Surfaces(), 0);
    // Destroy_Display leaves the window and the mode number behind, and a new creation is still
    // refused after it.
    EXPECT_EQ(Create(5), nullptr);
}

TEST_F(DisplayTest, TwentyFourBitModesAreRefusedAfterTheModeIsSet) {
    for (VideoMode mode : {3, 6, 9, 12}) {
        EXPECT_EQ(Create(mode), nullptr) << mode;
        EXPECT_NE(Main_Window, nullptr);
        EXPECT_EQ(Get_Video_Mode(), mode);
        // The refused creation leaves a window and a mode number behind, so the fixture is taken
        // down and set up again before the next mode.
        TearDown();
        SetUp();
    }
}

TEST_F(DisplayTest, EightBitModeKeepsTheScreenFormat) {
    ASSERT_NE(Create(4), nullptr);
    EXPECT_EQ(Screen_Format, 0);
    EXPECT_EQ(Display_Bits_Per_Pixel, 8);
    EXPECT_EQ(Page_Put_Routine, &Page_Put_8);
    const u8 image[4] = {1, 2, 3, 4};
    // The parameter has the type of 16-bit images, but in an 8-bit mode the put reads one byte per
    // pixel.
    Driver_Table.Drv_Put_Image(1, 10, 20, reinterpret_cast<const u16*>(image), 2, 2);
    IDirectDrawSurface4* page = DD_Pages[1];
    DDSURFACEDESC2 desc{};
    ASSERT_EQ(page->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    const u8* p = static_cast<const u8*>(desc.lpSurface);
    EXPECT_EQ(p[20 * desc.lPitch + 10], 1);
    EXPECT_EQ(p[20 * desc.lPitch + 11], 2);
    EXPECT_EQ(p[21 * desc.lPitch + 10], 3);
    EXPECT_EQ(p[21 * desc.lPitch + 11], 4);
    page->Unlock(nullptr);
    // Cut at the right edge, rows still step by the image's own width.
    const u8 wide[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Only columns 798 and 799 are visible. Row 1 must start at element 4 and show 5, 6; stepping
    // by the two visible columns would show 3, 4.
    Driver_Table.Drv_Put_Image(1, 798, 0, reinterpret_cast<const u16*>(wide), 4, 2);
    ASSERT_EQ(page->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    p = static_cast<const u8*>(desc.lpSurface);
    EXPECT_EQ(p[799], 2);
    EXPECT_EQ(p[desc.lPitch + 798], 5);
    EXPECT_EQ(p[desc.lPitch + 799], 6);
    page->Unlock(nullptr);
    Select_Mono_Expanders(16);
}

namespace {
int g_dispatched = 0;
u32 g_dispatchedAt = 0;
// Notes the clock at each WM_USER, so that a test can tell when during a wait the message was
// dispatched; every message still goes on to the default procedure.
LRESULT Counting_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        ++g_dispatched;
        g_dispatchedAt = timeGetTime();
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

TEST_F(DisplayTest, ModeChangeWaitsTwoSecondsWhileDispatching) {
    app.windowProc = Counting_Proc;
    ASSERT_NE(Create(5), nullptr);
    IDirectDrawSurface4* oldPage = DD_Pages[1];
    Platform_Clock_Drive(50000);
    g_dispatched = 0;

    // The current mode: at once, nothing released.
    PostMessageA(Main_Window, WM_USER, 0, 0);
    EXPECT_EQ(Set_Video_Mode(5), 1);
    EXPECT_EQ(timeGetTime(), 50000u);
    EXPECT_EQ(g_dispatched, 0);
    EXPECT_EQ(DD_Pages[1], oldPage);

    EXPECT_EQ(Set_Video_Mode(2), 1);
    EXPECT_GE(timeGetTime() - 50000u, 2000u);
    EXPECT_LT(timeGetTime() - 50000u, 2100u);
    EXPECT_EQ(g_dispatched, 1);
    EXPECT_EQ(g_dispatchedAt, 50000u);  // dispatched during the wait, before any pause
    EXPECT_EQ(Get_Video_Mode(), 2);
    EXPECT_EQ(Screen_Width, 640);
    EXPECT_EQ(Screen_Height, 480);
    EXPECT_EQ(Page_Count, 2);
    EXPECT_EQ(DD_Page_Width, 640);
    // The old pages went with the old mode.
    EXPECT_EQ(Platform_DD_Live_Surfaces(), 2);
    Platform_Clock_Release();
}

namespace {
i32 Failing_Set_Mode(VideoMode, i32) {
    std::snprintf(Display_Error_Text, sizeof Display_Error_Text, "driver says no");
    return 0;
}
i32 g_releases = 0;
i32 Counting_Release() {
    return ++g_releases;
}
}  // namespace

TEST_F(DisplayTest, ModeChangeFailures) {
    ASSERT_NE(Create(5), nullptr);
    Platform_Clock_Drive(0);
    EXPECT_EQ(Apply_Video_Mode(13, 2), 0);
    EXPECT_STREQ(Display_Error_Text, "Get_Mode_Info error, 13, 0, 0, 0");

    g_releases = 0;
    Driver_Table.Drv_Release_Mode = Counting_Release;
    Driver_Table.Drv_Set_Mode = Failing_Set_Mode;
    // The old mode has been released once and the new one cannot be set, so no mode is left: its
    // number, the screen size and the page count all become 0, and the driver's own error text is
    // kept.
    EXPECT_EQ(Set_Video_Mode(2), 0);
    EXPECT_EQ(g_releases, 1);
    EXPECT_EQ(Get_Video_Mode(), 0);
    EXPECT_EQ(Screen_Width, 0);
    EXPECT_EQ(Screen_Height, 0);
    EXPECT_EQ(Page_Count, 0);
    EXPECT_STREQ(Display_Error_Text, "driver says no");
    Platform_Clock_Release();
}

namespace {
i32 g_calls[4];
// Reports modes 2 and 5 through the array and the count; the test later finds this count in
// Driver_Mode_Lists and mode 5 as supported.
i32 Fake_Detect(i32* modes, i32* count) {
    modes[0] = 2;
    modes[1] = 5;
    *count = 2;
    return 1;
}
i32 Fake_Set_Viewport(i32, i32, i32, i32) {
    return 0;
}
i32 Fake_Scene() {
    return 0;
}
i32 Fake_Triangle(MeshVertex*, MeshVertex*, MeshVertex*) {
    return 1;
}
void Fake_Color(float, float, float, i32) {}
i32 Fake_Bind(DriverTexture*) {
    return 1;
}
void Fake_Clear_Z() {}
i32 Fake_Present() {
    return 0;
}
void Fake_Shutdown() {
    ++g_calls[0];
}
void Fake_Tex_Init() {
    ++g_calls[1];
}
i32 Fake_Tex_Load(Texture*) {
    return 1;
}
void Fake_Tex_Evict(Texture*) {}
i32 Fake_Init(HWND, i32) {
    // The 2D binding fills only its own part of the table, so the 3D entries are added after it.
    Bind_Driver_2D(Main_Window, 1);
    Driver_Table.Drv_Shutdown = Fake_Shutdown;
    Driver_Table.Drv_Clear_Z = Fake_Clear_Z;
    Driver_Table.Drv_Present = Fake_Present;
    Driver_Table.Drv_Set_Viewport = Fake_Set_Viewport;
    Driver_Table.Drv_Draw_Triangle = Fake_Triangle;
    Driver_Table.Drv_Set_Color = Fake_Color;
    Driver_Table.Drv_Begin_Scene = Fake_Scene;
    Driver_Table.Drv_End_Scene = Fake_Scene;
    Driver_Table.Drv_Bind_Texture = Fake_Bind;
    return 1;
}
}  // namespace

TEST_F(DisplayTest, ThreeDimensionalRendererIsChosenAndBound) {
    // With no 3D driver in the table there is nothing to bind.
    for (Renderer3D& r : Renderers_3D) r = Renderer3D{};
    EXPECT_EQ(Create(5, 2, 1), nullptr);
    TearDown();
    SetUp();
    Renderers_3D[DRIVER_SOFTWARE] =
        Renderer3D{Fake_Detect, Fake_Init, Fake_Tex_Load, Fake_Tex_Evict, Fake_Tex_Init};
    g_calls[0] = g_calls[1] = 0;
    ASSERT_NE(Create(5, 2, 1), nullptr);
    EXPECT_EQ(Get_Driver_Type(), DRIVER_SOFTWARE);
    // The software renderer draws in 3D but is not hardware, so both values stay 0 although the 3D
    // functions are bound.
    EXPECT_EQ(Hardware_3D, 0);
    EXPECT_EQ(Is_3D_Driver(), 0);
    EXPECT_EQ(g_calls[1], 1);
    EXPECT_EQ(Driver_Mode_Lists[2].available, 1);
    EXPECT_EQ(Driver_Mode_Lists[2].count, 2);
    EXPECT_EQ(Is_Mode_Supported(DRIVER_SOFTWARE, 5, 1), 1);
    Destroy_Display();
    EXPECT_EQ(g_calls[0], 1);
    EXPECT_EQ(Get_Driver_Type(), 0);
}
