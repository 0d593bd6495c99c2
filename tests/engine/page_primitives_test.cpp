/*
 * Tests the drawing helpers that sit above the driver: clipped and keyed puts, direct 8-bit and
 * 16-bit page copies, lines and outlines. The fixture replaces the driver's put with one that
 * notes the call in g_puts and then draws it, so a test can check both how the driver was called
 * and what reached the page. Helpers that write into a locked page themselves leave g_puts empty.
 */
#include <gtest/gtest.h>

#include "engine/display/primitives.h"
#include "tests/engine/display_fixture.h"

namespace {
// One put as the driver received it. The first row is copied during the call, so it shows where in
// the source image the put began without keeping the caller's pointer.
struct PutCall {
    i32 page;
    i16 x, y;
    std::vector<u16> row0;  // the first row handed over
    u16 w, h;
};
// A global because Recording_Put is a plain function in the driver table and has no access to the
// fixture.
std::vector<PutCall> g_puts;

// Calls DD_Put_Image directly. Going through Driver_Table would lead back into this function.
void Recording_Put(i32 page, i16 x, i16 y, const u16* pixels, u16 w, u16 h) {
    g_puts.push_back(PutCall{page, x, y, std::vector<u16>(pixels, pixels + w), w, h});
    DD_Put_Image(page, x, y, pixels, w, h);
}

class Primitives : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_NE(Create(5), nullptr);
        Driver_Table.Drv_Put_Image = Recording_Put;
        // The list outlives the fixture, so the calls of an earlier test must be removed here.
        g_puts.clear();
    }
    // The value gives the position: column 9 of row 3 is 100 * 3 + 9 + 1 = 310. Values stay
    // distinct up to a width of 100, and none is 0.
    static std::vector<u16> Image(u16 width, u16 height) {
        std::vector<u16> image;
        for (u16 y = 0; y < height; ++y)
            for (u16 x = 0; x < width; ++x) image.push_back(static_cast<u16>(100 * y + x + 1));
        return image;
    }
    size_t Count(const std::vector<u16>& page, u16 value) {
        return static_cast<size_t>(std::count(page.begin(), page.end(), value));
    }
};
}  // namespace

TEST_F(Primitives, ClippedPutKeepsTheSourceRowLength) {
    const std::vector<u16> image = Image(10, 4);
    EXPECT_EQ(Put_Image_Clipped(1, 0, 0, 799, 599, -3, 5, image.data(), 10, 4), 1);
    // A driver put takes its width as the row length of the source. A part 7 wide out of rows of
    // 10 therefore goes out one row at a time, giving 4 calls.
    ASSERT_EQ(g_puts.size(), 4u);
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(g_puts[r].x, 0);
        EXPECT_EQ(g_puts[r].y, 5 + static_cast<i16>(r));
        EXPECT_EQ(g_puts[r].w, 7);
        EXPECT_EQ(g_puts[r].h, 1);
        EXPECT_EQ(g_puts[r].row0[0], image[r * 10 + 3]);  // from column 3 of each row
    }
    std::vector<u16> page = Page(1);
    EXPECT_EQ(At(page, 0, 5), 4);
    // Page (6, 8) shows image column 6 + 3 and row 8 - 5, which is 310.
    EXPECT_EQ(At(page, 6, 8), 310);
    EXPECT_EQ(At(page, 7, 8), 0);
}

TEST_F(Primitives, ClippedPutAtEachClipEdge) {
    const std::vector<u16> image = Image(6, 5);
    struct Row {
        i16 x, y;
        // right and bottom are one past the last visible cell, while the clip rectangle includes
        // its last column and row. At x = 102 the columns 102 to 105 fit, so right is 4.
        i32 left, top, right, bottom;  // visible part of the image
    } rows[] = {
        {100, 100, 0, 0, 6, 5},  // wholly inside: one call
        {97, 100, 3, 0, 6, 5},  {102, 100, 0, 0, 4, 5}, {100, 98, 0, 2, 6, 5},
        {100, 103, 0, 0, 6, 2}, {97, 98, 3, 2, 6, 5},   {102, 103, 0, 0, 4, 2},
    };
    // Clip rectangle (100, 100) .. (105, 104), inclusive.
    for (const Row& r : rows) {
        g_puts.clear();
        Driver_Table.Drv_Fill_Rect(1, 0, 0, 0, 800, 600);
        EXPECT_EQ(Put_Image_Clipped(1, 100, 100, 105, 104, r.x, r.y, image.data(), 6, 5), 1);
        bool whole = r.left == 0 && r.top == 0 && r.right == 6 && r.bottom == 5;
        // A cut at the top or bottom alone also goes row by row: at (100, 98) rows 2 to 4 are
        // shown and 3 calls are expected.
        EXPECT_EQ(g_puts.size(), whole ? 1u : static_cast<size_t>(r.bottom - r.top));
        std::vector<u16> page = Page(1);
        // Looks at least 4 pixels past the clip rectangle on each side, to catch drawing outside
        // it.
        for (i32 y = 95; y < 110; ++y)
            for (i32 x = 95; x < 110; ++x) {
                i32 cx = x - r.x, cy = y - r.y;
                bool shown = cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom;
                ASSERT_EQ(At(page, x, y), shown ? image[static_cast<size_t>(cy) * 6 + cx] : 0)
                    << r.x << "," << r.y << " at " << x << "," << y;
            }
    }
}

TEST_F(Primitives, ClippedPutRefusals) {
    const std::vector<u16> image = Image(4, 4);
    // The clip rectangle itself must lie on the page: 799 and 599 are the last valid edges.
    EXPECT_EQ(Put_Image_Clipped(1, 0, 0, 800, 100, 0, 0, image.data(), 4, 4), 0);
    EXPECT_EQ(Put_Image_Clipped(1, 0, 0, 799, 600, 0, 0, image.data(), 4, 4), 0);
    EXPECT_EQ(Put_Image_Clipped(1, -1, 0, 799, 599, 0, 0, image.data(), 4, 4), 0);
    EXPECT_EQ(Put_Image_Clipped(1, 10, 10, 20, 20, 21, 10, image.data(), 4, 4), 0);
    // Columns 6 to 9 end just before the clip edge at 10. From x = 7 the last column is 10, so the
    // final case below draws one pixel.
    EXPECT_EQ(Put_Image_Clipped(1, 10, 10, 20, 20, 6, 10, image.data(), 4, 4), 0);
    EXPECT_EQ(Put_Image_Clipped(1, 10, 10, 20, 20, 10, 6, image.data(), 4, 4), 0);
    EXPECT_EQ(Put_Image_Clipped(1, 10, 10, 20, 20, 10, 21, image.data(), 4, 4), 0);
    EXPECT_TRUE(g_puts.empty());
    EXPECT_EQ(Put_Image_Clipped(1, 10, 10, 20, 20, 7, 7, image.data(), 4, 4), 1);
}

TEST_F(Primitives, SoftPutSkipsTheTransparentValue) {
    std::vector<u16> image = Image(4, 4);
    image[5] = TRANSPARENT_PIXEL_16;
    // A background other than 0 shows that skipped pixels were left alone, not written as black.
    Driver_Table.Drv_Fill_Rect(1, 0, 0, 0x0ABC, 800, 600);
    EXPECT_EQ(Put_Image_Clipped_Soft(1, 0, 0, 799, 599, -1, 10, image.data(), 4, 4), 1);
    EXPECT_TRUE(g_puts.empty());  // straight into the page
    std::vector<u16> page = Page(1);
    EXPECT_EQ(At(page, 0, 10), 2);
    EXPECT_EQ(At(page, 0, 11), 0x0ABC);  // image (1, 1) is transparent
    // The image starts at x = -1, so page column 1 shows image column 2, which in row 1 is 103.
    EXPECT_EQ(At(page, 1, 11), 103);
    EXPECT_EQ(At(page, 3, 10), 0x0ABC);
    // A keyed put that reaches past the page is cut to it.
    Put_Image_Keyed(1, 797, 598, image.data(), 4, 4);
    page = Page(1);
    EXPECT_EQ(At(page, 799, 599), 103);
    // The keyed put locks the page by itself and has to release it again.
    EXPECT_EQ(Page_Table[1], nullptr);
}

TEST_F(Primitives, TransparentValueIsTheSameInEveryFormat) {
    for (DDLayout layout : {DDLayout::RGB565, DDLayout::RGB555, DDLayout::BGR565}) {
        TearDown();
        SetUp();
        // SetUp has already made a display, so that display, its window and its window class are
        // taken down before Create runs under the chosen layout.
        Platform_DD_Set_Layout(layout);
        Destroy_Display();
        DestroyWindow(Main_Window);
        UnregisterClassA(DEFAULT_WINDOW_CLASS, nullptr);
        Main_Window = nullptr;
        ASSERT_NE(Create(5), nullptr);
        Driver_Table.Drv_Fill_Rect(1, 0, 0, 0x1357, 800, 600);
        const u16 image[3] = {TRANSPARENT_PIXEL_16, 0x7C1E, TRANSPARENT_PIXEL_16};
        i32 pitch = 0;
        // Page_Put_Transparent_16 writes through Page_Table, so the page must be locked around the
        // call.
        ASSERT_EQ(Driver_Table.Drv_Lock_Page(1, &pitch), 1);
        Page_Put_Transparent_16(1, 5, 5, image, 3, 1);
        Driver_Table.Drv_Unlock_Page(1);
        std::vector<u16> page = Page(1);
        EXPECT_EQ(At(page, 5, 5), 0x1357);
        EXPECT_EQ(At(page, 6, 5), 0x7C1E);
        EXPECT_EQ(At(page, 7, 5), 0x1357);
    }
}

TEST_F(Primitives, EightBitRowsAtAnyAlignment) {
    std::vector<u8> page(64, 0xEE);
    u8* table[1] = {page.data()};
    u8** savedTable = Page_Table;
    i32 savedPitch = Page_Pitch;
    // Points the page globals at a small buffer of 4 rows of 16 bytes, so no 8-bit display is
    // needed. The checks up to the restore are EXPECTs, because a failed ASSERT would return and
    // leave the globals on a dead buffer.
    Page_Table = table;
    Page_Pitch = 16;
    const u8 bytes[6] = {1, 2, 3, 0, 5, 6};
    Page_Put_8(0, 2, 0, bytes, 3, 1);  // two bytes past a multiple of four
    EXPECT_EQ(page[1], 0xEE);
    EXPECT_EQ(page[2], 1);
    EXPECT_EQ(page[4], 3);
    EXPECT_EQ(page[5], 0xEE);
    Page_Put_Transparent_8(0, 1, 1, bytes, 3, 2);
    EXPECT_EQ(page[16 + 1], 1);
    EXPECT_EQ(page[32 + 1], 0xEE);  // 0 is transparent
    EXPECT_EQ(page[32 + 2], 5);
    u8 back[6] = {};
    // Reading back copies each byte, 0 or not, so back[3] is the filler that the transparent byte
    // left in place.
    Page_Get_8(0, 1, 1, back, 3, 2);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[3], 0xEE);
    Page_Table = savedTable;
    Page_Pitch = savedPitch;
}

TEST_F(Primitives, LinesAndOutlines) {
    const u32 red = DD_Make_Color(255, 0, 0);
    EXPECT_EQ(Draw_HLine(1, 5, 5, 0, red), 0);
    EXPECT_EQ(Draw_VLine(1, 5, 5, -2, red), 0);
    EXPECT_EQ(Draw_HLine_Half(1, 5, 5, 0, red), 0);
    EXPECT_EQ(Draw_VLine_Half(1, 5, 5, 0, red), 0);
    EXPECT_EQ(Count(Page(1), static_cast<u16>(red)), 0u);
    EXPECT_EQ(Draw_HLine(1, 5, 5, 3, red), 1);
    // Starts one row below the horizontal line, so the two share no pixel and the count is 3 + 2.
    EXPECT_EQ(Draw_VLine(1, 5, 6, 2, red), 1);
    std::vector<u16> page = Page(1);
    EXPECT_EQ(Count(page, static_cast<u16>(red)), 5u);
    EXPECT_EQ(At(page, 7, 5), red);
    EXPECT_EQ(At(page, 5, 7), red);

    Driver_Table.Drv_Fill_Rect(1, 0, 0, 0, 800, 600);
    EXPECT_EQ(Draw_Rect_Outline(1, 0, 0, 9, 9, red), 1);
    // Both corners belong to the box, so it is 10 x 10 and its outline has 4 * 10 - 4 pixels.
    EXPECT_EQ(Count(Page(1), static_cast<u16>(red)), 36u);
}

TEST_F(Primitives, HalfOutlineTouchesEachPixelOnce) {
    const u16 white = DD_Make_Color(255, 255, 255);
    const u16 once = static_cast<u16>((white >> 1) & (Half_Mask >> 1));  // half with black
    struct Box {
        i16 x0, y0, x1, y1;
        // The count is 2 * width + 2 * height - 4. The 3 x 2 box has no inside, so its 6 pixels
        // are all outline, and 800 x 600 gives 2796.
        size_t pixels;
    } boxes[] = {
        {20, 30, 29, 39, 36}, {50, 50, 52, 51, 6}, {60, 60, 64, 62, 12}, {0, 0, 799, 599, 2796}};
    for (const Box& b : boxes) {
        Driver_Table.Drv_Fill_Rect(1, 0, 0, white, 800, 600);
        EXPECT_EQ(Draw_Rect_Outline_Half(1, b.x0, b.y0, b.x1, b.y1, 0), 1);
        std::vector<u16> page = Page(1);
        // Every outline pixel was halved exactly once; nothing else changed.
        EXPECT_EQ(Count(page, once), b.pixels) << b.x0 << "," << b.y0;
        // Together the two counts cover the whole page. A corner halved twice would have a third
        // value and make them fall short.
        EXPECT_EQ(Count(page, white), 800u * 600u - b.pixels);
        EXPECT_EQ(At(page, b.x0, b.y0), once);
        EXPECT_EQ(At(page, b.x1, b.y1), once);
    }
}
