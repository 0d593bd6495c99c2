/*
 * Checks the page drawing calls in Driver_Table by drawing on an 800 x 600 page of 16-bit pixels
 * and reading it back. Most tests draw on page 1 and compare the copy that Page returns, pixel by
 * pixel where edges matter. Others take surfaces or video memory away and check the results and
 * error texts. A page's pointer in Page_Table is set while the page is locked and null otherwise,
 * and a lock must be released before the same page is locked again.
 */
#include <gtest/gtest.h>

#include "engine/display/primitives.h"
#include "platform/process.h"
#include "tests/engine/display_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {
// Starts each test with a display made by Create(5), after the base fixture's own setup. It has
// pages 0 and 1, so the tests use page 2 as one that does not exist.
class PageDriver : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_NE(Create(5), nullptr);
    }
    // A 4 x 3 image whose pixels name their column and row.
    static std::vector<u16> Image() {
        // Column 2 of row 1 becomes 0x0203. No pixel is 0, so the image can be told from a cleared
        // page.
        std::vector<u16> image;
        for (u16 y = 0; y < 3; ++y)
            for (u16 x = 0; x < 4; ++x) image.push_back(static_cast<u16>(0x100 * (y + 1) + x + 1));
        return image;
    }
};
}  // namespace

TEST_F(PageDriver, PutImageAtEveryEdge) {
    const std::vector<u16> image = Image();
    // The edges are not treated alike. At x = -2 the whole image shifts to column 0 and loses
    // nothing, while at x = 798 it stays in place and keeps the 2 columns that fit.
    struct Row {
        i16 x, y;
        i32 drawnX, drawnY, columns, rows;
    } rows[] = {
        {10, 10, 10, 10, 4, 3},                             // inside
        {-2, 20, 0, 20, 4, 3},                              // left: moved to the edge, whole
        {30, -5, 30, 0, 4, 3},                              // top: moved to the edge, whole
        {798, 40, 798, 40, 2, 3},                           // right: cut to 2 columns
        {50, 599, 50, 599, 4, 1},                           // bottom: cut to 1 row
        {797, 598, 797, 598, 3, 2}, {800, 60, 0, 0, 0, 0},  // off the page: nothing
        {60, 600, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        // Clears the page so that pixels of the previous case are not taken for this one's.
        Driver_Table.Drv_Fill_Rect(1, 0, 0, 0, 800, 600);
        Driver_Table.Drv_Put_Image(1, r.x, r.y, image.data(), 4, 3);
        std::vector<u16> page = Page(1);
        size_t drawn = 0;
        for (i32 y = 0; y < 600; ++y)
            for (i32 x = 0; x < 800; ++x) {
                u16 got = At(page, x, y);
                // Turns the page position into an image position. For the put at (798, 40), page
                // pixel (799, 41) gives cx = 1 and cy = 1, so it must hold image[1 * 4 + 1], which
                // is 0x0202.
                i32 cx = x - r.drawnX, cy = y - r.drawnY;
                bool inside = cx >= 0 && cy >= 0 && cx < r.columns && cy < r.rows;
                // Rows keep the image's own width even when the image is cut.
                u16 want = inside ? image[static_cast<size_t>(cy) * 4 + cx] : 0;
                ASSERT_EQ(got, want)
                    << "put at " << r.x << "," << r.y << " pixel " << x << "," << y;
                drawn += inside;
            }
        // Counts the expected pixels that were really compared. A drawn area in the table that
        // reached off the page would make this fall short.
        EXPECT_EQ(drawn, static_cast<size_t>(r.columns * r.rows));
    }
}

TEST_F(PageDriver, GetImageAtEveryEdge) {
    // Page pixel (x, y) holds x + 1000 * (y % 8), so every read is traceable.
    std::vector<u16> picture(800 * 600);
    for (i32 y = 0; y < 600; ++y)
        for (i32 x = 0; x < 800; ++x)
            picture[static_cast<size_t>(y) * 800 + x] = static_cast<u16>(x + 1000 * (y % 8));
    // The reads below are judged against picture, so the page must first be shown to hold exactly
    // that.
    Driver_Table.Drv_Put_Image(1, 0, 0, picture.data(), 800, 600);
    ASSERT_EQ(Page(1), picture);
    struct Row {
        i16 x, y;
        i32 fromX, fromY, columns, rows;
    } rows[] = {
        {5, 6, 5, 6, 4, 3},     {-3, 6, 0, 6, 4, 3},  {797, 6, 797, 6, 3, 3},
        {5, 598, 5, 598, 4, 2}, {800, 6, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        // The picture's largest value is 799 + 7000 = 7799, so 0xEEEE cannot come from the page.
        // Cells that still hold it were not written.
        std::vector<u16> buffer(12, 0xEEEE);
        Driver_Table.Drv_Get_Image(1, r.x, r.y, buffer.data(), 4, 3);
        for (i32 cy = 0; cy < 3; ++cy)
            for (i32 cx = 0; cx < 4; ++cx) {
                // A cut read still steps through the buffer in rows of 4. At x = 797 three cells
                // of each row are filled and the fourth keeps its filler.
                bool read = cx < r.columns && cy < r.rows;
                u16 want =
                    read ? picture[static_cast<size_t>(r.fromY + cy) * 800 + r.fromX + cx] : 0xEEEE;
                EXPECT_EQ(buffer[static_cast<size_t>(cy) * 4 + cx], want)
                    << r.x << "," << r.y << " cell " << cx << "," << cy;
            }
    }
}

TEST_F(PageDriver, FillsAreCutToThePage) {
    // The colour stands before the width and height. Unlike a put, a fill is cut at the left and
    // top too: 10 x 10 at (-5, -5) covers columns and rows 0 to 4.
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(1, -5, -5, 0x1111, 10, 10), 0);
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(1, 795, 595, 0x2222, 100, 100), 0);
    // A fill wholly off the page draws nothing but still counts as success. A page that does not
    // exist gives an error, as shown below.
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(1, 900, 10, 0x3333, 10, 10), 0);
    std::vector<u16> page = Page(1);
    EXPECT_EQ(At(page, 0, 0), 0x1111);
    EXPECT_EQ(At(page, 4, 4), 0x1111);
    EXPECT_EQ(At(page, 5, 5), 0);
    EXPECT_EQ(At(page, 799, 599), 0x2222);
    EXPECT_EQ(At(page, 794, 599), 0);
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(7, 0, 0, 1, 1, 1), DDERR_INVALIDPARAMS);  // no page 7

    // Half fills read and write only pixels on the page, even when the
    // rectangle reaches past it.
    Driver_Table.Drv_Fill_Rect_Half(1, 790, 590, 0, 50, 50);
    page = Page(1);
    // The half fill with colour 0 halves what was there. Shifting the whole pixel moves the lowest
    // bit of one component into the next, and the mask removes those bits.
    EXPECT_EQ(At(page, 799, 599), (0x2222 >> 1) & (Half_Mask >> 1));
}

TEST_F(PageDriver, HalfFillAveragesEachComponent) {
    const u16 white = DD_Make_Color(255, 255, 255);
    const u16 colour = DD_Make_Color(200, 100, 50);
    Driver_Table.Drv_Fill_Rect(1, 0, 0, white, 4, 1);
    Driver_Table.Drv_Fill_Rect(1, 4, 0, colour, 4, 1);
    Driver_Table.Drv_Fill_Rect_Half(1, 0, 0, DD_Make_Color(0, 0, 0), 4, 1);
    Driver_Table.Drv_Fill_Rect_Half(1, 4, 0, colour, 4, 1);
    Driver_Table.Drv_Fill_Rect_Half(1, 8, 0, colour, 0, 5);  // nothing
    std::vector<u16> page = Page(1);
    auto components = [](u16 p) {
        return std::vector<i32>{(p & Red_Mask) >> Red_Shift, (p & Green_Mask) >> Green_Shift,
                                (p & Blue_Mask) >> Blue_Shift};
    };
    // A full component of 31 averaged with 0 gives 15, rounded down.
    EXPECT_EQ(components(At(page, 0, 0)), (std::vector<i32>{15, 15, 15}));
    EXPECT_EQ(At(page, 3, 0), At(page, 0, 0));
    EXPECT_EQ(At(page, 4, 0), colour & Half_Mask);  // with itself: lowest bits cleared
    EXPECT_EQ(At(page, 8, 0), 0);
}

TEST_F(PageDriver, CopyRectAndSavedRectangles) {
    Driver_Table.Drv_Fill_Rect(1, 10, 10, 0x5555, 5, 5);
    EXPECT_EQ(Driver_Table.Drv_Copy_Rect(0, 1, 0, 0, 799, 599), 0);
    EXPECT_EQ(Page(0), Page(1));
    EXPECT_NE(Driver_Table.Drv_Copy_Rect(2, 1, 0, 0, 9, 9), 0);  // no page 2
    // Rectangles reaching off the page are cut on both pages alike.
    EXPECT_EQ(Driver_Table.Drv_Copy_Rect(1, 0, -20, -20, 12, 12), 0);

    // The 8 x 8 area saved from (8, 8) holds the square drawn at (10, 10), which therefore starts
    // at (2, 2) inside the surface.
    IDirectDrawSurface4* keep = DD_Create_Surface(8, 8);
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(DD_Save_Rect(keep, 1, 8, 8, 8, 8), 1);
    // With the page cleared, the colour found at (10, 10) can come only from the restore.
    Driver_Table.Drv_Fill_Rect(1, 0, 0, 0, 800, 600);
    EXPECT_EQ(DD_Restore_Rect(keep, 1, 8, 8, 8, 8), 1);
    std::vector<u16> page = Page(1);
    EXPECT_EQ(At(page, 10, 10), 0x5555);
    EXPECT_EQ(At(page, 9, 10), 0);
    // Restoring at the screen's corner puts back only the part on the screen.
    EXPECT_EQ(DD_Restore_Rect(keep, 1, -6, -6, 8, 8), 1);
    EXPECT_EQ(At(Page(1), 0, 0), 0x5555);  // saved (14, 14) lands on (0, 0)
    EXPECT_EQ(DD_Restore_Rect(keep, 1, 800, 10, 8, 8), 0);
    // At x = -8 the 8 columns end at -1, so nothing is visible and the restore reports 0.
    EXPECT_EQ(DD_Restore_Rect(keep, 1, -8, 10, 8, 8), 0);
    // Columns 796 to 803 would pass the right edge. A restore is cut there, but a save has to lie
    // wholly on the page.
    EXPECT_EQ(DD_Save_Rect(keep, 1, 796, 0, 8, 8), 0);  // not on the page: refused
    EXPECT_EQ(DD_Release_Surface(keep), 0u);
}

TEST_F(PageDriver, LostSurfacesAreRestored) {
    // The drawing call itself must bring page 1 back and then fill it. Page 0 is left for the lock
    // below.
    Platform_DD_Lose_Surfaces();
    EXPECT_EQ(Driver_Table.Drv_Fill_Rect(1, 0, 0, 0x1234, 1, 1), 0);
    EXPECT_EQ(At(Page(1), 0, 0), 0x1234);
    i32 pitch = 0;
    ASSERT_EQ(Driver_Table.Drv_Lock_Page(0, &pitch), 1);  // page 0 restored by the lock
    Driver_Table.Drv_Unlock_Page(0);
    EXPECT_EQ(Driver_Table.Drv_Restore(), 1);

    Platform_DD_Lose_Surfaces();
    // From here a lost surface cannot come back, so fills, locks and copies have to report
    // failure.
    Platform_DD_Fail_Restore(true);
    EXPECT_NE(Driver_Table.Drv_Fill_Rect(1, 0, 0, 0x1234, 1, 1), 0);
    EXPECT_EQ(Driver_Table.Drv_Lock_Page(1, &pitch), 0);
    EXPECT_EQ(Page_Table[1], nullptr);
    EXPECT_NE(Driver_Table.Drv_Copy_Rect(0, 1, 0, 0, 9, 9), 0);
    EXPECT_EQ(Driver_Table.Drv_Restore(), 0);
    // A failed lock draws nothing and leaves the page unlocked.
    Driver_Table.Drv_Fill_Rect_Half(1, 0, 0, 0, 4, 4);
    Driver_Table.Drv_Put_Image(1, 0, 0, std::vector<u16>(4).data(), 2, 2);
    Put_Image_Keyed(1, 0, 0, std::vector<u16>(4).data(), 2, 2);
    EXPECT_EQ(Page_Table[1], nullptr);
    Platform_DD_Fail_Restore(false);
    EXPECT_EQ(Driver_Table.Drv_Restore(), 1);
    // This lock succeeds only if the failed ones above left nothing locked, since a second lock on
    // a held page ends the program.
    EXPECT_EQ(Driver_Table.Drv_Lock_Page(1, &pitch), 1);
    Driver_Table.Drv_Unlock_Page(1);
}

TEST_F(PageDriver, LockGivesPixelAccess) {
    i32 pitch = 0;
    ASSERT_EQ(Driver_Table.Drv_Lock_Page(1, &pitch), 1);
    // The pitch is in bytes: 800 pixels of 2 bytes need at least 1600, and a row may be longer.
    EXPECT_GE(pitch, 1600);
    EXPECT_EQ(Page_Pitch, pitch);
    ASSERT_NE(Page_Table[1], nullptr);
    // Page_Table points to bytes, so two pitches lead to row 2, and the index after the cast
    // counts pixels: this is pixel (3, 2).
    reinterpret_cast<u16*>(Page_Table[1] + 2 * pitch)[3] = 0xBEEF;
    Driver_Table.Drv_Unlock_Page(1);
    EXPECT_EQ(Page_Table[1], nullptr);
    EXPECT_EQ(At(Page(1), 3, 2), 0xBEEF);
    ASSERT_EQ(Driver_Table.Drv_Lock_Page(1, &pitch), 1);  // lock, unlock, lock
    Driver_Table.Drv_Unlock_Page(1);
    EXPECT_EQ(Driver_Table.Drv_Lock_Page(2, &pitch), 0);  // no such page
}

TEST_F(PageDriver, SecondLockEndsTheProgram) {
    // Must exist before the child starts, because the child's error file is read back from it.
    TempDir dir(true);
    // The second lock ends the process, so it runs in a child and the test program lives on to
    // examine the exit code and the output.
    ChildResult r = Run_In_Child([] {
        i32 pitch = 0;
        Driver_Table.Drv_Lock_Page(1, &pitch);
        Driver_Table.Drv_Lock_Page(1, &pitch);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(r.out, "Abort_With_Lib(), Lib System error: #50501\n");
    EXPECT_NE(r.err.find("MessageBox [TORV LIBRARY ERROR]: Library Error# 00050501\n"),
              std::string::npos);
    EXPECT_EQ(dir.read("ORLA0000.TXT"), "Lib System error: #50501\n");
}

TEST_F(PageDriver, PageCreationFailuresLeaveTheirText) {
    // Page counts of 0 and 1 are refused, and the text names the count. Counts of 2 and 3 are used
    // with success in these tests.
    EXPECT_EQ(DD_Create_Pages(1, 800, 600, 1, 0, 1), 0);
    EXPECT_STREQ(Display_Error_Text, "pageCount = 1");
    EXPECT_EQ(DD_Create_Pages(0, 800, 600, 1, 0, 0), 0);
    EXPECT_STREQ(Display_Error_Text, "pageCount = 0");
    EXPECT_EQ(DD_SetDisplayMode(13, 2, 0, 0), 0);
    EXPECT_STREQ(Display_Error_Text, "DD_SetDisplayMode(..),Get_Mode_Info(13,0,0,0,0)");

    // Drops the fixture's pages first, so that the surface count below shows just what the failed
    // attempt left behind.
    DD_Release_Pages();
    Platform_DD_Video_Memory(0);
    EXPECT_EQ(DD_SetDisplayMode(5, 2, 0, 0), 0);
    // rfind with position 0 can match only at the start, so this checks the beginning of the text
    // and leaves the rest open.
    EXPECT_EQ(std::string(Display_Error_Text).rfind("PrimarySurfaceA, OutofMemory(", 0), 0u)
        << Display_Error_Text;
    EXPECT_EQ(Platform_DD_Live_Surfaces(), 0);  // nothing half-made is kept
    Platform_DD_Video_Memory(-1);
    ASSERT_EQ(DD_SetDisplayMode(5, 3, 0, 0), 1);
    EXPECT_EQ(DD_Page_Count, 3);
    EXPECT_EQ(Platform_DD_Live_Surfaces(), 3);

    // Releases the DirectDraw object as well as the pages, so a later mode change has nothing to
    // work on and fails with its own text.
    DD_Release();
    EXPECT_EQ(Get_DirectDraw(), nullptr);
    EXPECT_EQ(Platform_DD_Live_Surfaces(), 0);
    EXPECT_EQ(DD_SetDisplayMode(5, 2, 0, 0), 0);
    EXPECT_STREQ(Display_Error_Text, "Error DD_SetDisplayMode(..)");
}

TEST_F(PageDriver, ColourMatchLeavesThePixelAsItWas) {
    Driver_Table.Drv_Fill_Rect(1, 0, 0, 0x0841, 1, 1);
    i32 white = DD_Color_Match(DD_Pages[1], RGB(255, 255, 255));
    EXPECT_EQ(white, 0xFFFF);  // the hardware's own 5-6-5 white
    EXPECT_EQ(At(Page(1), 0, 0), 0x0841);
    // CLR_INVALID sets no colour: the call just returns the value the pixel already has.
    EXPECT_EQ(DD_Color_Match(DD_Pages[1], CLR_INVALID), 0x0841);
    i32 pitch = 0;
    Driver_Table.Drv_Lock_Page(1, &pitch);
    EXPECT_EQ(DD_Color_Match(DD_Pages[1], RGB(1, 2, 3)), -1);  // locked
    Driver_Table.Drv_Unlock_Page(1);
}
