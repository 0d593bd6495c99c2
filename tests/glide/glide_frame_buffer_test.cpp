// The 2D entries on the board's buffers give the same pages as the
// DirectDraw entries for the same calls, at every edge.
#include <vector>

#include "glide_fixture.h"
#include "platform/process.h"
#include "tests/engine/display_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr VideoMode MODE = 2;  // 640 x 480, 16 bits, full screen

// A DirectDraw display and a Glide window of the same mode side by side.
class GlideBesideDirectDraw : public DisplayTest {
  protected:
    // The Glide functions are called directly, so Driver_Table stays free for the DirectDraw
    // display. Glide_Set_Mode gets no screen size from here, unlike in GlideTest::Open; the last
    // assertion checks the width once the display exists.
    void SetUp() override {
        DisplayTest::SetUp();
        Reset_Glide_Driver();
        board = library.Use("whole");
        ASSERT_NE(board, nullptr);
        ASSERT_NE(Glide_Init(nullptr, 1), 0);
        ASSERT_EQ(Glide_Set_Mode(MODE, 2), 1);
        ASSERT_NE(Create(MODE, 2), nullptr);
        ASSERT_EQ(Screen_Width, 640);
    }
    void TearDown() override {
        Reset_Glide_Driver();
        DisplayTest::TearDown();
    }

    // Both sides' page and buffer agree pixel for pixel.
    void Expect_Same_Pages(const char* what) {
        EXPECT_TRUE(Page(1) == board->back) << what << ": page 1";
        EXPECT_TRUE(Page(0) == board->front) << what << ": page 0";
    }

    // Neighbouring pixels differ by 3 and values wrap at 16 bits, so none repeats within 65536
    // pixels and a shifted column or wrong row length shows up. With seed 1001 and width 12, row 1
    // starts at 1001 + 3 * 12 = 1037.
    static std::vector<u16> Image(u16 w, u16 h, u16 seed) {
        std::vector<u16> image(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<u16>(seed + 3 * i);
        return image;
    }

    StandinLibrary library;
    GlideStandin* board = nullptr;
};

struct Rect {
    i16 x, y;
    u16 w, h;
};

// Inside, across every edge and corner, wholly off the page, empty, and
// wider than the page (a cut image keeps its own row length).
const Rect kRects[] = {
    {100, 50, 12, 9},  {-5, 50, 12, 9},   {100, -4, 12, 9}, {-5, -4, 12, 9},     {634, 50, 12, 9},
    {100, 475, 12, 9}, {634, 475, 12, 9}, {640, 50, 12, 9}, {100, 480, 12, 9},   {-20, 60, 12, 9},
    {200, 200, 0, 9},  {200, 200, 12, 0}, {0, 10, 700, 3},  {-30, 470, 700, 20},
};

TEST_F(GlideBesideDirectDraw, PutAndGetImagesMatchTheDirectDrawPagesAtEveryEdge) {
    u16 seed = 1;
    for (const Rect& r : kRects) {
        // Every rectangle gets a new seed, so an image laid over an earlier one still changes the
        // page. For {-30, 470, 700, 20}, image columns 30 to 669 and the first 10 rows fall on the
        // page.
        const std::vector<u16> image = Image(r.w, r.h, seed += 1000);
        Driver_Table.Drv_Put_Image(1, r.x, r.y, image.data(), r.w, r.h);
        Glide_Put_Image(1, r.x, r.y, image.data(), r.w, r.h);
        Expect_Same_Pages("put");
    }
    // Page 0 too.
    const std::vector<u16> image = Image(20, 20, 7);
    // Only the top left 10 x 10 pixels of this image fit on the page.
    Driver_Table.Drv_Put_Image(0, 630, 470, image.data(), 20, 20);
    Glide_Put_Image(0, 630, 470, image.data(), 20, 20);
    Expect_Same_Pages("put on page 0");

    for (const Rect& r : kRects) {
        // Both buffers start with the same filler, so the comparison also covers pixels off the
        // page: a side that wrote there while the other did not would differ.
        std::vector<u16> fromPage(static_cast<size_t>(r.w) * r.h, 0xAAAA);
        std::vector<u16> fromBoard = fromPage;
        Driver_Table.Drv_Get_Image(1, r.x, r.y, fromPage.data(), r.w, r.h);
        Glide_Get_Image(1, r.x, r.y, fromBoard.data(), r.w, r.h);
        EXPECT_EQ(fromPage, fromBoard)
            << "get at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST_F(GlideBesideDirectDraw, CopiesMatchTheDirectDrawPagesAndSucceedWithZero) {
    const std::vector<u16> image = Image(640, 480, 11);
    Driver_Table.Drv_Put_Image(1, 0, 0, image.data(), 640, 480);
    Glide_Put_Image(1, 0, 0, image.data(), 640, 480);
    struct Corners {
        i16 x0, y0, x1, y1;
    };
    // The corners are inclusive, so {-3, -3, 20, 20} covers 21 x 21 pixels of the page, and the
    // last entry, with x1 one less than x0, is empty.
    const Corners partial[] = {{-3, -3, 20, 20}, {630, 470, 700, 500}, {50, 60, 49, 70}};
    for (const Corners& c : partial) {
        EXPECT_EQ(Driver_Table.Drv_Copy_Rect(0, 1, c.x0, c.y0, c.x1, c.y1), 0);
        EXPECT_EQ(Glide_Copy_Rect(0, 1, c.x0, c.y0, c.x1, c.y1), 0);
        Expect_Same_Pages("partial copy");
    }
    EXPECT_EQ(Driver_Table.Drv_Copy_Rect(0, 1, 0, 0, 639, 479), 0);
    EXPECT_EQ(Glide_Copy_Rect(0, 1, 0, 0, 639, 479), 0);
    Expect_Same_Pages("whole copy");
    // Equal pages could both be wrong, so the front buffer is also checked against the image
    // itself. It was put on page 1, which makes the first argument of the copy the destination.
    EXPECT_TRUE(board->front == image);
    // The copy's buffer is given back.
    u32 freeBefore = 0, sum = 0, largest = 0;
    Mem_Get_Stats(&freeBefore, &sum, &largest);
    Glide_Copy_Rect(0, 1, 0, 0, 639, 479);
    u32 freeAfter = 0;
    Mem_Get_Stats(&freeAfter, &sum, &largest);
    EXPECT_EQ(freeAfter, freeBefore);
}

TEST_F(GlideBesideDirectDraw, PagesBeyondTheTwoBuffersAreLeftAlone) {
    const std::vector<u16> before = board->front;
    board->log.clear();
    EXPECT_NE(Glide_Copy_Rect(0, 2, 0, 0, 639, 479), 0);
    EXPECT_NE(Glide_Copy_Rect(2, 1, 0, 0, 639, 479), 0);
    std::vector<u16> buffer(16, 0xAAAA);
    Glide_Get_Image(2, 0, 0, buffer.data(), 4, 4);
    Glide_Put_Image(-1, 0, 0, buffer.data(), 4, 4);
    i32 pitch = 0;
    EXPECT_EQ(Glide_Lock_Page(2, &pitch), 0);
    // The empty log shows that page numbers 2 and -1 are turned down before any logged library
    // call, locks included.
    EXPECT_TRUE(board->log.empty());
    EXPECT_TRUE(board->front == before);
    EXPECT_EQ(buffer, std::vector<u16>(16, 0xAAAA));
}

TEST_F(GlideTest, AlphaFillOnThePageShownDrawsNothing) {
    ASSERT_TRUE(Open());
    board->log.clear();
    Glide_Fill_Rect_Alpha(0, 10, 10, 64, 0xff123456u, 20, 20);
    EXPECT_TRUE(board->log.empty());
    Glide_Fill_Rect_Alpha(1, 10, 10, 64, 0xff123456u, 20, 20);
    ASSERT_EQ(board->triangles.size(), 2u);
    // The alpha argument replaces the colour's top byte: 64 is 0x40, so 0xff123456 becomes
    // 0x40123456.
    EXPECT_EQ(board->triangles[0].constant, 0x40123456u);
    // The two triangles cover the rectangle.
    const GrVertex* a = board->triangles[0].v;
    const GrVertex* b = board->triangles[1].v;
    // The far edges are position plus size, 10 + 20 = 30, and the triangles share the diagonal
    // from (30, 10) to (10, 30).
    EXPECT_EQ((std::vector<float>{a[0].x, a[0].y, a[1].x, a[1].y, a[2].x, a[2].y}),
              (std::vector<float>{10, 10, 30, 10, 10, 30}));
    EXPECT_EQ((std::vector<float>{b[0].x, b[0].y, b[1].x, b[1].y, b[2].x, b[2].y}),
              (std::vector<float>{10, 30, 30, 10, 30, 30}));
    // A half fill: alpha 0x7f, the alpha taken from the constant colour.
    board->triangles.clear();
    // Both lists are emptied so that the first triangle and the first log line belong to the half
    // fill.
    board->log.clear();
    Glide_Fill_Rect_Half(0, 0, 0, 0x00abcdefu, 4, 4);
    EXPECT_EQ(board->triangles[0].constant, 0x7fabcdefu);
    EXPECT_EQ(board->log.front(),
              Call("grAlphaCombine", {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO,
                                      GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT, 0}));
}

TEST_F(GlideTest, LockedPagesReachTheBuffersAndASecondLockEndsTheProgram) {
    ASSERT_TRUE(Open());
    i32 pitch = 0;
    ASSERT_EQ(Glide_Lock_Page(1, &pitch), 1);
    // The pitch is in bytes: 640 pixels of 2 bytes.
    EXPECT_EQ(pitch, 1280);
    EXPECT_EQ(Page_Pitch, 1280);
    ASSERT_NE(Page_Table[1], nullptr);
    // The row offset is added in bytes before the cast and the column in pixels after it, which
    // lands on back[3 * 640 + 5], pixel 1925.
    reinterpret_cast<u16*>(Page_Table[1] + 3 * pitch)[5] = 0xBEEF;
    Glide_Unlock_Page(1);
    EXPECT_EQ(Page_Table[1], nullptr);
    EXPECT_EQ(board->back[3 * 640 + 5], 0xBEEF);
    EXPECT_EQ(board->locks, 0);

    TempDir dir(true);
    // The second lock ends the process, so both are made in a child whose exit code and output can
    // be checked.
    ChildResult r = Run_In_Child([] {
        i32 p = 0;
        Glide_Lock_Page(1, &p);
        Glide_Lock_Page(1, &p);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(r.out, "Abort_With_Lib(), Lib System error: #50601\n");
}

}  // namespace
