// Drag selection through the real mouse device, the ring and the battle
// executor: the threshold, the frame on the visible page, the pointer's
// confinement and the window losing its focus.
#include "control/mouse/drag_select.h"

#include "control/command/user_cmd_exec.h"
#include "engine/base/rect.h"
#include "tests/control/game_mouse_fixture.h"

namespace {

constexpr u16 DRAG_GROUND = 0x1084;
// The lowest row the pointer reaches while dragging: 31 rows into the panel.
constexpr i32 DRAG_LOWEST_ROW = 480 - 156 + 31;

class DragSelectTest : public GameMouseTest {
  protected:
    void SetUp() override {
        GameMouseTest::SetUp();
        DragSelect_Reset();
        Fill_Page(0, DRAG_GROUND);
        Fill_Page(1, DRAG_GROUND);
        Move_To(100, 100);
        Run();
    }
    void TearDown() override {
        Left(false);  // a button left down would stay down for the next test
        Drag_Select = DragSelectState{};
        GameMouseTest::TearDown();
    }
    static void Run() { RunUserCommands(); }
    static void Left(bool down) {
        Record(DIMOFS_BUTTON0, down ? 0x80 : 0);
        Run();
    }
    static void Drag_By(i32 dx, i32 dy) {
        Move_By(dx, dy);
        Run();
    }
    u16 Visible(i32 x, i32 y) { return At(Page(0), x, y); }
};

}  // namespace

TEST_F(DragSelectTest, AFrameStartsOnlyPastThirtyPixels) {
    Left(true);
    Drag_By(1, 0);  // the first movement arms at the point it reached
    ASSERT_EQ(Drag_Select.armed, 1);
    EXPECT_EQ(Drag_Select.press, Pack_Point(101, 100));
    Drag_By(20, 10);
    EXPECT_EQ(Drag_Select.active, 0);
    Drag_By(-1, 1);  // still 30 in all
    EXPECT_EQ(Drag_Select.active, 0);
    Drag_By(0, 1);
    EXPECT_EQ(Drag_Select.active, 1);
    EXPECT_EQ(Drag_Select.start, Pack_Point(101, 100));
    EXPECT_EQ(Drag_Select.current, Pack_Point(120, 112));
    EXPECT_EQ(Game_Mouse.current, 1);
}

TEST_F(DragSelectTest, TheFrameIsDrawnOnTheScreenAndTakenAwayOnRelease) {
    Left(true);
    Drag_By(1, 0);
    Drag_By(40, 40);
    ASSERT_EQ(Drag_Select.active, 1);
    Drag_By(20, 10);
    EXPECT_EQ(Drag_Select.current, Pack_Point(161, 150));
    // The edges, away from the cursor at the far corner.
    EXPECT_EQ(Visible(130, 100), DRAG_FRAME_PIXEL);
    EXPECT_EQ(Visible(101, 120), DRAG_FRAME_PIXEL);
    EXPECT_EQ(Visible(130, 150), DRAG_FRAME_PIXEL);
    EXPECT_EQ(Visible(161, 120), DRAG_FRAME_PIXEL);
    EXPECT_EQ(Visible(130, 120), DRAG_GROUND);
    // The earlier, smaller frame was erased.
    EXPECT_EQ(Visible(120, 141), DRAG_GROUND);
    Left(false);
    EXPECT_EQ(Drag_Select.active, 0);
    EXPECT_EQ(Drag_Select.armed, 0);
    for (auto [x, y] : {std::pair{130, 100}, {101, 120}, {130, 150}})
        EXPECT_EQ(Visible(x, y), DRAG_GROUND) << x << ", " << y;
}

TEST_F(DragSelectTest, WhileDraggingThePointerReachesOnly31RowsIntoThePanel) {
    Left(true);
    Drag_By(1, 0);
    Drag_By(0, 40);
    ASSERT_EQ(Drag_Select.active, 1);
    Drag_By(0, 2000);
    EXPECT_EQ(MouseStatus.y, DRAG_LOWEST_ROW);
    Drag_By(2000, 0);
    EXPECT_EQ(MouseStatus.x, 639);
    Left(false);
    Drag_By(0, 2000);
    EXPECT_EQ(MouseStatus.y, 479);
}

TEST_F(DragSelectTest, LosingTheFocusEndsTheDragAndFreesThePointer) {
    Left(true);
    Drag_By(1, 0);
    Drag_By(0, 40);
    ASSERT_EQ(Drag_Select.active, 1);
    windowInactive = 1;
    Apply_Focus_Change();
    EXPECT_EQ(Drag_Select.active, 0);
    windowInactive = 0;
    Apply_Focus_Change();
    Drag_By(0, 2000);
    EXPECT_EQ(MouseStatus.y, 479);
}

TEST_F(DragSelectTest, AClickWithoutMovingStartsNothing) {
    Left(true);
    Left(false);
    EXPECT_EQ(Drag_Select.active, 0);
    EXPECT_EQ(Drag_Select.armed, 0);
    Drag_By(40, 0);  // the button is up: no frame
    EXPECT_EQ(Drag_Select.armed, 0);
}
