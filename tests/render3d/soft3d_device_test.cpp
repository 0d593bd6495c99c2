/*
 * Checks the device side of the software driver: detection, texture memory, render states, palette
 * calls, presenting and the clipped fills. Most tests call Open for a display of two pages, act
 * through Driver_Table, and then read a page back or look at the global Soft3D_State. Drawing is
 * checked on page 1, and presenting copies that page to page 0. Calls that end the program run in
 * a child process, so the test program survives them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/lib_error.h"
#include "engine/display/pixel_format.h"
#include "engine/textures/texture.h"
#include "platform/process.h"
#include "tests/render3d/soft3d_fixture.h"
#include "tests/support/child_process.h"

namespace {

using SoftDevice = SoftTest;

TEST_F(SoftDevice, DetectsModesTwoAndFiveAndNeedsAScratchPage) {
    i32 modes[10] = {};
    i32 count = 0;
    EXPECT_EQ(Soft3D_Detect(modes, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(modes[0], 2);
    EXPECT_EQ(modes[1], 5);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Get_Driver_Type(), DRIVER_SOFTWARE);
    EXPECT_EQ(Is_3D_Driver(), 0);
    EXPECT_EQ(Driver_Table.Drv_Flip_Swaps_Pages(), 0);
    // Open asks for two pages; the same mode with a single page has to give 0.
    EXPECT_EQ(Driver_Table.Drv_Set_Mode(SOFT_TEST_MODE, 1), 0);
    EXPECT_EQ(Raster_Flat_Page, 1);
}

// The manager's addresses are offsets into the driver's block: a texture's
// record points there and covers width x height texels, uploaded exactly.
TEST_F(SoftDevice, TexturesLiveInTheBlockAndCoverWidthByHeight) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(Soft3D_Tex_Mem.low, 0);
    EXPECT_EQ(Soft3D_Tex_Mem.high, SOFT3D_TEXTURE_MEMORY);
    u8* block = Soft3D_State.textureMemory;
    ASSERT_NE(block, nullptr);
    // Fills the block with a known byte, so a write past the end of the texture shows up below.
    std::memset(block, 0xEE, SOFT3D_TEXTURE_MEMORY);

    // 32 x 16 texels: the caller's pixels end at 1 KB.
    auto* pixels = static_cast<u16*>(New_Mem(32 * 16 * 2));
    // Texels 0 to 511 all differ, so a wrong offset or row length cannot pass the comparison
    // below.
    for (int i = 0; i < 32 * 16; ++i) pixels[i] = static_cast<u16>(i);
    Texture* t = Texture_Create_Owned(pixels, 32, 16, PIXEL_SCREEN, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->byteSize, 32 * 16 * 2);
    // The driver copy is looked at only after the bind, which must also leave it as the bound
    // texture.
    Texture_Bind(t);
    const auto* record = static_cast<const SoftTexture*>(t->driverCopy);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Soft3D_State.bound, record);
    EXPECT_EQ(record->width, 32);
    EXPECT_EQ(record->height, 16);
    EXPECT_EQ(record->byteSize, 32 * 16 * 2);
    ASSERT_GE(record->pixels, block);
    ASSERT_LE(record->pixels + record->byteSize, block + SOFT3D_TEXTURE_MEMORY);
    EXPECT_EQ(std::memcmp(record->pixels, pixels, 32 * 16 * 2), 0);
    // Nothing past the window the manager reserved.
    const u8* after = record->pixels + record->byteSize;
    // A texture that ends exactly at the end of the block has no next byte to read.
    if (after < block + SOFT3D_TEXTURE_MEMORY) {
        EXPECT_EQ(*after, 0xEE);
    }
    Texture_Release(t);
    // The reset must drop the bound pointer, so that no later draw reaches the released texture.
    EXPECT_EQ(Driver_Table.Drv_Reset_Texture_State(), 1);
    EXPECT_EQ(Soft3D_State.bound, nullptr);
}

// State 31 keeps the values 10 and 14 and turns 3 and 0 into 11. For state 33 only the low byte
// counts: 0x101 gives 1 and 0x100 gives 0. States 26 and 29 set the face kind, and state 4 is
// accepted without changing the three fields.
TEST_F(SoftDevice, RenderStatesKeepTheBlendModesTheRasterizerKnows) {
    struct Case {
        i32 state;
        u32 value;
        u8 blend;
        u8 translucent;
        i32 kind;
    } cases[] = {{31, 10, 10, 0, 0}, {31, 14, 14, 0, 0},   {31, 3, 11, 0, 0},
                 {31, 0, 11, 0, 0},  {33, 0x101, 0, 1, 0}, {33, 0x100, 0, 0, 0},
                 {26, 7, 0, 0, 7},   {29, 3, 0, 0, 3},     {4, 1, 0, 0, 0}};
    for (const Case& c : cases) {
        // A fresh state for each case, so that a value left by the case before cannot satisfy the
        // checks.
        Soft3D_State = Soft3DState{};
        EXPECT_EQ(Soft3D_Set_Render_State(c.state, c.value), 1);
        EXPECT_EQ(Soft3D_State.blendMode, c.blend) << c.state << " " << c.value;
        EXPECT_EQ(Soft3D_State.translucent, c.translucent) << c.state << " " << c.value;
        EXPECT_EQ(Soft3D_State.faceKind, c.kind) << c.state << " " << c.value;
    }
}

TEST_F(SoftDevice, PalettesEndTheProgram) {
    struct Case {
        void (*call)();
        const char* code;
    } cases[] = {{[] { Soft3D_Set_Palette(nullptr); }, "#2000080"},
                 {[] { Soft3D_Set_Palette_Range(nullptr, 0, 255); }, "#2000081"}};
    for (const Case& c : cases) {
        ChildResult r = Run_In_Child([&] {
            // If Open fails, the child returns without the error text, and the checks below fail
            // instead of passing by accident.
            if (!Open()) return;
            c.call();
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
        EXPECT_NE(r.out.find(std::string("Lib System error: ") + c.code), std::string::npos)
            << r.out;
    }
}

TEST_F(SoftDevice, PresentCopiesTheWholeScratchPageEvenAfterAnEmptyScene) {
    ASSERT_TRUE(Open());
    Paint(0, 0);
    // The pages start out different and no face is queued, so all 640 x 480 = 307200 pixels of
    // this value on page 0 must come from the copy. A copy limited to the drawn area would leave
    // zeros.
    Paint(1, 0x1234);
    Driver_Table.Drv_Begin_Scene();
    EXPECT_EQ(Driver_Table.Drv_End_Scene(), 1);
    EXPECT_EQ(Driver_Table.Drv_Present(), DD_OK);
    const std::vector<u16> shown = Page(0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0x1234),
              static_cast<long>(Screen_Width) * Screen_Height);
}

// The fills clip to the viewport, and the viewport to the page.
TEST_F(SoftDevice, FillsClipToTheViewportAndThePage) {
    ASSERT_TRUE(Open());
    Paint(1, 0);
    Driver_Table.Drv_Set_Viewport(100, 100, 199, 199);
    const u16 red = Pixel(255, 0, 0);
    // The rectangle covers x 90 to 109 and the viewport starts at 100, so the ten pixels 100 to
    // 109 remain.
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(1, 90, 150, red, 20, 1), DD_OK);
    std::vector<u16> page = Page(1);
    EXPECT_EQ(At(page, 99, 150), 0);
    EXPECT_EQ(At(page, 100, 150), red);
    EXPECT_EQ(At(page, 109, 150), red);
    EXPECT_EQ(At(page, 110, 150), 0);
    // Both rectangles miss the viewport: one starts at x 300, the other ends at 99, one pixel
    // short of it. The count of ten below proves that they added nothing.
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(1, 300, 150, red, 20, 1), 0);
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(1, 0, 0, red, 100, 100), 0);
    page = Page(1);
    EXPECT_EQ(std::count(page.begin(), page.end(), red), 10);

    // A viewport far beyond the page: the last row and column are filled,
    // nothing past them is touched.
    Driver_Table.Drv_Set_Viewport(-50, -50, 5000, 5000);
    Paint(1, 0xFFFF);
    // Halving white with colour 0 takes the components 31, 63, 31 to 15, 31, 15, which is 0x7BEF.
    // The red fill then covers the corner from 630, 470, so pixel 629, 479 still shows the half
    // fill in the last row.
    Driver_Table.Drv_Fill_Rect_Half(1, 600, 440, 0, 1000, 1000);
    Driver_Table.Drv_Fill_Rect(1, 630, 470, red, 500, 500);
    page = Page(1);
    EXPECT_EQ(At(page, 599, 440), 0xFFFF);
    EXPECT_EQ(At(page, 600, 440), 0x7BEF);
    EXPECT_EQ(At(page, 639, 479), red);
    EXPECT_EQ(At(page, 629, 479), 0x7BEF);
}

// Each component halved and the colour's halves added; the alpha fill is
// the same whatever its alpha; empty and oversized rectangles do nothing.
TEST_F(SoftDevice, HalfFillAveragesAndAlphaFillEqualsIt) {
    ASSERT_TRUE(Open());
    const u16 base = Pixel(200, 100, 50);
    const u16 colour = Pixel(20, 240, 90);
    Paint(1, base);
    Driver_Table.Drv_Fill_Rect_Half(1, 10, 10, colour, 8, 4);
    const std::vector<u16> half = Page(1);
    // The mask removes the bit that each component's shift would push into its neighbour. Each
    // side is halved before the sum, so components 25 and 2 give 12 + 1 = 13.
    const u16 h = static_cast<u16>(Half_Mask >> 1);
    const u16 mixed = static_cast<u16>(((base >> 1) & h) + ((colour >> 1) & h));
    EXPECT_EQ(At(half, 10, 10), mixed);
    EXPECT_EQ(At(half, 17, 13), mixed);
    EXPECT_EQ(At(half, 18, 13), base);
    // 8 x 4 pixels, the columns 10 to 17 and the rows 10 to 13.
    EXPECT_EQ(std::count(half.begin(), half.end(), mixed), 32);
    for (i32 alpha : {0, 100, 255}) {
        Paint(1, base);
        Driver_Table.Drv_Fill_Rect_Alpha(1, 10, 10, alpha, colour, 8, 4);
        EXPECT_EQ(Page(1), half) << alpha;
    }
    Paint(1, base);
    // Colour 0 adds nothing, which leaves the page's own half alone.
    Driver_Table.Drv_Fill_Rect_Half(1, 10, 10, 0, 2, 1);
    EXPECT_EQ(At(Page(1), 11, 10), static_cast<u16>((base >> 1) & h));
    Paint(1, base);
    // A width of 2001 is refused as a whole, not clipped, unlike the width of 1000 in the clipping
    // test.
    for (u16 w : {0, 2001}) Driver_Table.Drv_Fill_Rect_Half(1, 0, 0, 0, w, 10);
    const std::vector<u16> untouched = Page(1);
    EXPECT_EQ(std::count(untouched.begin(), untouched.end(), base),
              static_cast<long>(Screen_Width) * Screen_Height);
}

}  // namespace
