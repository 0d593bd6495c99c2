/*
 * Drives the mouse through the global Mouse_ functions with its input thread running, where the
 * base fixture processes the records itself. The fixture swaps the directly built mouse for the
 * one made by Mouse_Init, and Move injects motion and waits for the thread before a test looks at
 * the page. The tests then compare the page with the picture taken before Mouse_Init.
 */
#include <thread>

#include "tests/engine/cursor_fixture.h"

namespace {

void Draw_Nothing(i32, i32, i32, i32, void*, i32) {}

// The mouse through the game's interface, with its input thread, on a display.
class CursorThreads : public CursorTest {
  protected:
    void SetUp() override {
        CursorTest::SetUp();
        delete mouse;
        // The base TearDown deletes this pointer again, which is harmless only for null.
        mouse = nullptr;
        // Must be read before Mouse_Init, which draws the arrow on the page.
        initial = Read_Page(0);
        ASSERT_EQ(Mouse_Init(nullptr, nullptr, 0, 0, Screen_Width - 1, Screen_Height - 1), 1);
    }
    void Move(i32 dx, i32 dy) {
        Platform_Input_Inject_Mouse(DIMOFS_X, static_cast<DWORD>(dx));
        Platform_Input_Inject_Mouse(DIMOFS_Y, static_cast<DWORD>(dy));
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }
    std::vector<u16> initial;
};

}  // namespace

TEST_F(CursorThreads, InitShowsTheArrowAndHideTakesItAway) {
    EXPECT_EQ(MouseStatus.shown, 1);
    EXPECT_EQ(At(Read_Page(0), 0, 0), 100);
    EXPECT_EQ(Mouse_Hide_Cursor(), 1);
    EXPECT_EQ(Mouse_Hide_Cursor(), 0);
    EXPECT_EQ(Read_Page(0), initial);
}

TEST_F(CursorThreads, InvalidCursorNumberKeepsTheCurrentCursorDrawn) {
    Move(20, 20);  // 40, 40 after acceleration
    // Numbers here start at 1 while Current_Cursor counts from 0, so with only the arrow present
    // both 0 and 2 are out of range.
    EXPECT_EQ(Mouse_Set_Cursor(0), 0);
    EXPECT_EQ(Mouse_Set_Cursor(2), 0);
    EXPECT_EQ(Mouse_Device->Current_Cursor(), 0);
    auto page = Read_Page(0);
    EXPECT_EQ(At(page, 40, 40), 100);
    EXPECT_EQ(At(page, 0, 0), At(initial, 0, 0));
    Mouse_Hide_Cursor();
    EXPECT_EQ(Read_Page(0), initial);
}

TEST_F(CursorThreads, GameSetUpOfCustomCursors) {
    Mouse_Hide_Cursor();
    EXPECT_EQ(Mouse_Create_Cursors(21), 1);
    for (i32 n = 1; n <= 20; ++n)
        EXPECT_EQ(Mouse_Register_Custom_Cursor(n, nullptr, -n, -1, 15, 20, n, Draw_Nothing), 1);
    EXPECT_EQ(Mouse_Register_Custom_Cursor(22, nullptr, 0, 0, 1, 1, 1, Draw_Nothing), 0);
    EXPECT_EQ(Mouse_Set_Cursor(3), 1);
    // Cursor 3 spans -3 to 15 and -1 to 20 with both ends included: 19 columns and 22 rows.
    EXPECT_EQ(MouseStatus.cursorWidth, 19);
    EXPECT_EQ(MouseStatus.cursorHeight, 22);
    // Cursor 3 has three frames, so four steps give 1, 2, 0, 1.
    for (i32 i = 0; i < 4; ++i) EXPECT_EQ(Mouse_Animate(), 1);
    EXPECT_EQ(Mouse_Get_Anim_Frame(), 1);
    // Each page keeps its own save record.
    std::vector<u16> buffers[2] = {std::vector<u16>(32 * 32), std::vector<u16>(32 * 32)};
    CursorSaveRecord saves[2] = {{0, 0, 0, 0, buffers[0].data(), 32 * 32},
                                 {0, 0, 0, 0, buffers[1].data(), 32 * 32}};
    const auto page1 = Read_Page(1);
    Move(50, 50);
    for (i32 page = 0; page < 2; ++page) {
        EXPECT_EQ(Mouse_Set_Page(page), 1);
        EXPECT_EQ(Mouse_Draw_Cursor(&saves[page]), 1);
        EXPECT_EQ(saves[page].x, 100 - 3);
        EXPECT_EQ(saves[page].width, 19);
    }
    for (i32 page = 0; page < 2; ++page) {
        // A save record does not name its page, so the page it was taken from must be current
        // before the erase.
        Mouse_Set_Page(page);
        EXPECT_EQ(Mouse_Erase_Cursor(&saves[page]), 1);
    }
    EXPECT_EQ(Read_Page(0), initial);
    EXPECT_EQ(Read_Page(1), page1);
}

// The input thread moves the pointer while the main thread shows and hides
// the cursor: every picture goes back whole.
TEST_F(CursorThreads, DrawingWhileThePointerMovesRestoresThePage) {
    std::thread feeder([] {
        for (int i = 0; i < 200; ++i) {
            Platform_Input_Inject_Mouse(DIMOFS_X, static_cast<DWORD>(i % 40 < 20 ? 9 : -9));
            Platform_Input_Inject_Mouse(DIMOFS_Y, static_cast<DWORD>(i % 30 < 15 ? 5 : -5));
            if (i % 8 == 0) Platform_Input_Wait_Handled();
        }
    });
    for (int i = 0; i < 100; ++i) {
        Mouse_Device->Show_Cursor();
        Mouse_Hide_Cursor();
    }
    feeder.join();
    // Motion may still be queued after the feeder ends, so the page is compared only once the
    // input thread has handled it.
    ASSERT_TRUE(Platform_Input_Wait_Handled());
    EXPECT_EQ(Read_Page(0), initial);
}
