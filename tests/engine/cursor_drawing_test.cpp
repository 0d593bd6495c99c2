/*
 * Checks how the mouse saves, draws and restores a cursor by reading whole display pages before
 * and after each step. The first tests let the mouse keep the covered pixels itself, through
 * Show_Cursor, Hide_Cursor and Back_Image; later ones hand a CursorSaveRecord to Draw_Into and
 * Erase_From, first with a pixel buffer and then with a surface. Custom cursors are followed
 * through a recording callback that leaves the page alone. The last tests cover refused arguments
 * and the fatal exit when there is no cursor to draw.
 */
#include "engine/display/dd_pages.h"
#include "platform/process.h"
#include "tests/engine/cursor_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

// The default arrow, row by row ('#' colour 100, '.' colour 0).
const char* const kArrow[10] = {"######....", "#####.....", "####......", "#####.....",
                                "##.###....", "#...###...", ".....###..", "......###.",
                                ".......###", "........##"};

// A 10 x 10 two-frame cursor with its hot spot in the middle: frame f has
// pixel value 0x20 * (f + 1) + column, and a transparent top row.
std::vector<u16> Two_Frames() {
    std::vector<u16> pixels(2 * 100);
    // Row 0 holds the colour that drawing skips, so pixel checks look at row 1 or lower: column 3
    // is 0x23 in frame 0 and 0x43 in frame 1.
    for (int f = 0; f < 2; ++f)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                pixels[f * 100 + y * 10 + x] =
                    y == 0 ? 0x7C1F : static_cast<u16>(0x20 * (f + 1) + x);
    return pixels;
}

struct DrawCall {
    i32 mode, x, y, index, frame;
    void* user;
};
// The draw callback is a plain function and can report only through this global, so a test must
// clear it before it counts calls.
std::vector<DrawCall> g_draws;
void Record_Draw(i32 mode, i32 x, i32 y, i32 index, void* user, i32 frame) {
    g_draws.push_back({mode, x, y, index, frame, user});
}

}  // namespace

TEST_F(CursorTest, DefaultCursorIsTheArrow) {
    const CursorRecord* arrow = mouse->Cursor(0);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(mouse->Cursor_Count(), 1);
    EXPECT_EQ(arrow->width, 10);
    EXPECT_EQ(arrow->height, 10);
    EXPECT_EQ(arrow->frameCount, 1);
    EXPECT_EQ(arrow->hotX, 0);
    EXPECT_EQ(arrow->hotY, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(arrow->frames[y * 10 + x], kArrow[y][x] == '#' ? 100 : 0) << x << "," << y;
}

TEST_F(CursorTest, ShowDrawsTheCursorAndHideRestoresThePageBitForBit) {
    const auto before = Read_Page(0);
    const auto otherPage = Read_Page(1);
    Move_To(100, 50);
    EXPECT_EQ(mouse->Show_Cursor(), 1);
    EXPECT_EQ(MouseStatus.shown, 1);
    const auto shown = Read_Page(0);
    // The arrow's '.' pixels are expected as 0, not as the page's colour, so this cursor is
    // opaque. The fixture's pattern starts at 0x1000 and never equals 0 or 100, so all 100 pixels
    // count as changed below.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(At(shown, 100 + x, 50 + y), kArrow[y][x] == '#' ? 100 : 0);
    EXPECT_EQ(Diff(before, shown).size(), 100u);  // only the cursor's square changed
    EXPECT_EQ(Read_Page(1), otherPage);

    // Showing again at a new place first puts back the old picture.
    Move_To(300, 200);
    mouse->Show_Cursor();
    auto moved = Read_Page(0);
    for (const auto& at : Diff(before, moved)) {
        // For text such as "305,207" the first stoi stops at the comma and yields x. A pixel left
        // over from 100, 50 would fail the range check.
        int x = std::stoi(at), y = std::stoi(at.substr(at.find(',') + 1));
        EXPECT_TRUE(x >= 300 && x < 310 && y >= 200 && y < 210) << at;
    }
    EXPECT_EQ(mouse->Hide_Cursor(), 1);
    EXPECT_EQ(MouseStatus.shown, 0);
    EXPECT_EQ(Read_Page(0), before);
    EXPECT_EQ(mouse->Back_Image(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(CursorTest, CursorAtTheEdgesIsClippedAndItsBackImageCoversOnlyTheVisiblePart) {
    const auto before = Read_Page(0);
    ASSERT_EQ(mouse->Register_Cursor(0, Two_Frames().data(), 2, 5, 5, 10, 10), 1);
    // Each case gives the pointer and the rectangle left after clipping a 10 x 10 image placed at
    // the pointer minus 5. For 639, 479 the image starts at 634, 474 and keeps 640 - 634 = 6
    // columns and 480 - 474 = 6 rows; for x = 2 it starts at -3 and keeps 7 columns.
    struct Case {
        i32 x, y;
        i32 backX, backY, backWidth, backHeight;
    } cases[] = {{0, 0, 0, 0, 5, 5}, {639, 479, 634, 474, 6, 6}, {2, 300, 0, 295, 7, 10}};
    for (const Case& c : cases) {
        Move_To(c.x, c.y);
        mouse->Show_Cursor();
        i32 x = -1, y = -1, width = -1, height = -1;
        ASSERT_NE(mouse->Back_Image(&x, &y, &width, &height), nullptr);
        EXPECT_EQ(x, c.backX);
        EXPECT_EQ(y, c.backY);
        EXPECT_EQ(width, c.backWidth);
        EXPECT_EQ(height, c.backHeight);
        // Column 0 of the image lies at x - 5; below the transparent top row.
        auto shown = Read_Page(0);
        // Reads the left end of the lowest visible row. With x = 2 the first three columns are
        // cut, so the pixel is column 3, 0x20 + 3.
        EXPECT_EQ(At(shown, c.backX, c.backY + c.backHeight - 1), 0x20 + (c.backX - (c.x - 5)));
        // The transparent top row changes nothing, so it is subtracted unless clipping has already
        // cut it: 5 * 5 = 25, 6 * 5 = 30 and 7 * 9 = 63 pixels for the three cases.
        EXPECT_EQ(Diff(before, shown).size(),
                  static_cast<size_t>(width * (height - (c.y - 5 >= 0 ? 1 : 0))));
        mouse->Hide_Cursor();
        EXPECT_EQ(Read_Page(0), before);
    }
}

TEST_F(CursorTest, MovementRectangleBeyondTheScreenNeverReachesOffThePage) {
    const auto before = Read_Page(0);
    // The range must include 700, 600, because Move_To loops until the pointer is exactly at its
    // target and would not end if the range stopped it short.
    mouse->Set_Range(0, 0, 2000, 2000);
    Move_To(636, 10);
    mouse->Show_Cursor();  // the clipped put refuses a rectangle off the screen
    i32 width = 0;
    ASSERT_NE(mouse->Back_Image(nullptr, nullptr, &width, nullptr), nullptr);
    EXPECT_EQ(width, 4);
    mouse->Hide_Cursor();
    Move_To(700, 600);
    mouse->Show_Cursor();
    EXPECT_EQ(mouse->Back_Image(nullptr, nullptr, nullptr, nullptr), nullptr);
    mouse->Hide_Cursor();
    EXPECT_EQ(Read_Page(0), before);
}

TEST_F(CursorTest, AnimationWalksTheFramesAndRedrawsASoftwareCursor) {
    ASSERT_EQ(mouse->Register_Cursor(0, Two_Frames().data(), 2, 0, 0, 10, 10), 1);
    Move_To(20, 20);
    mouse->Show_Cursor();
    EXPECT_EQ(At(Read_Page(0), 23, 21), 0x20 + 3);
    mouse->Animate();
    EXPECT_EQ(mouse->Anim_Frame(), 1);
    EXPECT_EQ(At(Read_Page(0), 23, 21), 0x40 + 3);
    mouse->Animate();
    EXPECT_EQ(mouse->Anim_Frame(), 0);
    EXPECT_EQ(At(Read_Page(0), 23, 21), 0x20 + 3);
}

TEST_F(CursorTest, CustomCursorIsDrawnByItsFunctionAndNeverRedrawnBySelectOrAnimate) {
    int user = 0;
    g_draws.clear();
    ASSERT_EQ(mouse->Create_Cursor(2), 1);
    // The four bounds are offsets from the pointer and include both ends: width 12 - (-3) + 1 = 16
    // and height 13 - (-2) + 1 = 16. The hot spot is the negated left and top, 3, 2.
    ASSERT_EQ(mouse->RegisterCustomCursor(0, &user, -3, -2, 12, 13, 4, Record_Draw), 1);
    ASSERT_EQ(mouse->Register_Cursor(1, Two_Frames().data(), 1, 0, 0, 10, 10), 1);
    const CursorRecord* custom = mouse->Cursor(0);
    EXPECT_EQ(custom->width, 16);
    EXPECT_EQ(custom->height, 16);
    EXPECT_EQ(custom->hotX, 3);
    EXPECT_EQ(custom->hotY, 2);
    EXPECT_EQ(custom->frames, nullptr);
    Move_To(40, 30);
    mouse->Show_Cursor();
    ASSERT_EQ(g_draws.size(), 1u);
    EXPECT_EQ(g_draws[0].mode, 1);
    // The callback gets the pointer position itself, while the saved rectangle below starts at the
    // pointer minus the hot spot, 40 - 3 = 37 and 30 - 2 = 28.
    EXPECT_EQ(g_draws[0].x, 40);
    EXPECT_EQ(g_draws[0].y, 30);
    EXPECT_EQ(g_draws[0].index, 0);
    EXPECT_EQ(g_draws[0].user, &user);
    i32 x, y, width, height;
    ASSERT_NE(mouse->Back_Image(&x, &y, &width, &height), nullptr);
    EXPECT_EQ(x, 37);
    EXPECT_EQ(y, 28);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    // Four frames: 0, 1, 2, 3, 0, with no drawing.
    std::vector<i32> frames;
    for (int i = 0; i < 5; ++i) {
        mouse->Animate();
        frames.push_back(mouse->Anim_Frame());
    }
    EXPECT_EQ(frames, (std::vector<i32>{1, 2, 3, 0, 1}));
    // Selecting rewinds the animation from frame 1 to 0 but does not draw the custom cursor, so
    // the call count stays at one.
    EXPECT_EQ(mouse->Select_Cursor(0), 1);
    EXPECT_EQ(mouse->Anim_Frame(), 0);
    EXPECT_EQ(g_draws.size(), 1u);
    // Selecting the software cursor while shown draws it at once.
    const auto before = Read_Page(0);
    EXPECT_EQ(mouse->Select_Cursor(1), 1);
    EXPECT_EQ(At(Read_Page(0), 40, 31), 0x20);
    EXPECT_NE(Read_Page(0), before);
    EXPECT_EQ(g_draws.size(), 1u);
}

TEST_F(CursorTest, SaveRecordTakesAndGivesBackThePageBitForBit) {
    const auto before = Read_Page(1);
    const auto otherPage = Read_Page(0);
    std::vector<u16> buffer(16 * 16);
    // The last field is the buffer's capacity in pixels, not bytes: 256 here, against the 100 that
    // the arrow needs.
    CursorSaveRecord save{0, 0, 0, 0, buffer.data(), static_cast<i32>(buffer.size())};
    mouse->Set_Page(1);
    Move_To(630, 100);
    EXPECT_EQ(mouse->Draw_Into(&save), 1);
    EXPECT_EQ(MouseStatus.shown, 1);
    EXPECT_EQ(save.x, 630);
    EXPECT_EQ(save.y, 100);
    EXPECT_EQ(save.width, 10);
    EXPECT_EQ(save.height, 10);
    EXPECT_EQ(At(Read_Page(1), 630, 100), 100);
    EXPECT_EQ(Read_Page(0), otherPage);
    EXPECT_EQ(mouse->Erase_From(&save), 1);
    EXPECT_EQ(MouseStatus.shown, 0);
    EXPECT_EQ(Read_Page(1), before);
    // Cut to the screen at the right edge.
    Move_To(635, 100);
    mouse->Draw_Into(&save);
    EXPECT_EQ(save.width, 5);
    mouse->Erase_From(&save);
    EXPECT_EQ(Read_Page(1), before);
}

TEST_F(CursorTest, CursorLargerThanTheSaveBufferIsNeitherSavedNorDrawn) {
    g_draws.clear();
    ASSERT_EQ(mouse->RegisterCustomCursor(0, nullptr, 0, 0, 15, 15, 1, Record_Draw), 1);
    const auto before = Read_Page(0);
    std::vector<u16> buffer(16 * 16, 0xABCD);
    // 240 pixels are one row short of the 16 x 16 = 256 this cursor needs. The refusal must come
    // before any drawing or saving: the size is zeroed, the callback is not called and the buffer
    // keeps its fill.
    CursorSaveRecord save{1, 2, 3, 4, buffer.data(), 16 * 15};
    Move_To(100, 100);
    EXPECT_EQ(mouse->Draw_Into(&save), 0);
    EXPECT_EQ(save.width, 0);
    EXPECT_EQ(save.height, 0);
    EXPECT_TRUE(g_draws.empty());
    EXPECT_EQ(buffer[0], 0xABCD);
    mouse->Erase_From(&save);
    EXPECT_EQ(Read_Page(0), before);
    // Near the edge only the visible part must fit.
    Move_To(630, 100);
    // Cut to 640 - 630 = 10 columns, the cursor needs 10 * 16 = 160 pixels, which the same buffer
    // can hold.
    EXPECT_EQ(mouse->Draw_Into(&save), 1);
    EXPECT_EQ(save.width, 10);
    EXPECT_EQ(g_draws.size(), 1u);
    mouse->Erase_From(&save);
    EXPECT_EQ(Read_Page(0), before);
}

TEST_F(CursorTest, CursorOffTheScreenLeavesNothingToRestore) {
    const auto before = Read_Page(0);
    std::vector<u16> buffer(100);
    CursorSaveRecord save{0, 0, 0, 0, buffer.data(), 100};
    Move_To(50, 50);
    mouse->Draw_Into(&save);
    mouse->Erase_From(&save);
    // Hot spot far to the right: the image lies wholly left of the screen.
    ASSERT_EQ(mouse->Register_Cursor(0, Two_Frames().data(), 1, 200, 0, 10, 10), 1);
    // With the hot spot at 200 the image spans x = -150 to -141. That still counts as success, but
    // the width must become 0 so that the earlier 10 x 10 save is not put back.
    EXPECT_EQ(mouse->Draw_Into(&save), 1);
    EXPECT_EQ(save.width, 0);
    Fill_Page(0);
    mouse->Erase_From(&save);  // no stale picture from the earlier save
    EXPECT_EQ(Read_Page(0), before);
}

TEST_F(CursorTest, UnderDirect3DTheSaveRecordIsAPageSurface) {
    IDirectDrawSurface4* surface = DD_Create_Surface(10, 10);
    IDirectDrawSurface4* small = DD_Create_Surface(8, 10);
    ASSERT_NE(surface, nullptr);
    const auto before = Read_Page(0);
    Driver_Type = DRIVER_DIRECT3D;
    // Here the buffer field carries a surface, whose own size decides whether the cursor fits:
    // this one is accepted with a capacity of 0, and the 8-pixel-wide one below is refused in
    // spite of its 1000.
    CursorSaveRecord save{0, 0, 0, 0, surface, 0};
    Move_To(200, 100);
    EXPECT_EQ(mouse->Draw_Into(&save), 1);
    EXPECT_EQ(At(Read_Page(0), 200, 100), 100);
    mouse->Erase_From(&save);
    EXPECT_EQ(Read_Page(0), before);
    CursorSaveRecord tooSmall{0, 0, 0, 0, small, 1000};
    EXPECT_EQ(mouse->Draw_Into(&tooSmall), 0);
    EXPECT_EQ(Read_Page(0), before);
    Driver_Type = DRIVER_NONE;
    DD_Release_Surface(surface);
    DD_Release_Surface(small);
}

TEST_F(CursorTest, CursorTableRefusesBadArguments) {
    u16 pixel = 1;
    EXPECT_EQ(mouse->Create_Cursor(0), 0);
    EXPECT_EQ(mouse->Cursor_Count(), 1);
    EXPECT_EQ(mouse->Register_Cursor(0, &pixel, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(mouse->Register_Cursor(0, &pixel, 1, 0, 0, -1, -1), 0);
    EXPECT_EQ(mouse->Register_Cursor(1, &pixel, 1, 0, 0, 1, 1), 0);
    EXPECT_EQ(mouse->Register_Cursor(-1, &pixel, 1, 0, 0, 1, 1), 0);
    EXPECT_EQ(mouse->RegisterCustomCursor(1, nullptr, 0, 0, 1, 1, 1, Record_Draw), 0);
    CursorRecord copy{};
    EXPECT_EQ(mouse->SetCursorSet(1, &copy), 0);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"HVMouse::Create_Cursor( input parameter <= 0 )!",
                                        "HVMouse::Register_Cursor invalid input parameter!",
                                        "HVMouse::Register_Cursor invalid input parameter!",
                                        "HVMouse::Register_Cursor invalid input parameter!",
                                        "HVMouse::Register_Cursor invalid input parameter!",
                                        "HVMouse::RegisterCustomCursor invalid input parameter!",
                                        "HVMouse::SetCursorSet invalid input parameter!\n"}));
    // The arrow is untouched.
    EXPECT_EQ(mouse->SetCursorSet(0, &copy), 1);
    EXPECT_EQ(copy.width, 10);
    EXPECT_EQ(copy.frames[0], 100);
    EXPECT_EQ(mouse->Select_Cursor(1), 0);
    EXPECT_EQ(mouse->Current_Cursor(), 0);
}

TEST_F(CursorTest, NoValidCursorToDrawIsFatal) {
    TempDir dir(true);
    ChildResult child = Run_In_Child([this] {
        // The count is positive, so it passes the <= 0 check and fails at the allocation instead,
        // which leaves no cursor for Show_Cursor. That ends the process, hence the child.
        mouse->Create_Cursor(0x7FFFFFFF);  // the table cannot be allocated
        mouse->Show_Cursor();
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.status, FATAL_EXIT_CODE);
    EXPECT_NE(child.err.find("HVMouse::Create_Cursor Memory Allocation Error!"), std::string::npos);
    EXPECT_NE(child.err.find("MessageBox [DirectInput Sample]: HVMouse::Draw_Cursor"),
              std::string::npos);
    EXPECT_NE(child.err.find("MessageBox [TORV LIBRARY ERROR]: Library Error# 02000100"),
              std::string::npos);
}
