/*
 * Checks how the map view scrolls from the screen edge and from held arrow keys, how far a step
 * goes, where the view stops and which hooks a move calls. Screen size, mouse position and clock
 * are globals that ScrollEnv sets up, so a test can pick exact pixels and milliseconds.
 * CheckScrollStart begins or ends a scroll, and ProcessScroll, also reached through
 * Map_ScrollTask, moves the view. The clock must be advanced between the two, because the distance
 * depends on the time passed; ScrollBy, Map_ScrollTo and the SetView calls move the view directly.
 */
#include "world/map/map_scroll.h"

#include "engine/input/keyboard_api.h"
#include "engine/input/mouse_status.h"
#include "platform/clock.h"
#include "platform/input_feed.h"
#include "tests/world/view_fixture.h"

namespace world_test {
namespace {

// Global because the hook is a lambda without captures and could not reach a member of the
// fixture.
std::vector<i32> g_shapes;

// A 640 x 480 screen, the driven clock at 1000 ms and the default speed.
class ScrollEnv : public ViewEnv {
  protected:
    void SetUp() override {
        ViewEnv::SetUp();
        saved = {Screen_Width, Screen_Height};
        Screen_Width = 640;
        Screen_Height = 480;
        Map_Scroll = {};
        Game_Mouse_Shape = 0;
        g_shapes.clear();
        Map_View_Hooks.SetMouseShape = [](i32 shape) { g_shapes.push_back(shape); };
        Platform_Clock_Drive(1000);
    }
    void TearDown() override {
        // Runs after each test, though only the held-key test calls Keyboard_Init.
        Keyboard_Shutdown();
        Platform_Input_Reset();
        Platform_Clock_Release();
        Map_Scroll = {};
        Screen_Width = saved.first;
        Screen_Height = saved.second;
        ViewEnv::TearDown();
    }
    static void Mouse(i32 x, i32 y) {
        MouseStatus.x = static_cast<u16>(x);
        MouseStatus.y = static_cast<u16>(y);
    }
    static u32 Origin() { return Pack_XY(CurrentMap->viewLeft, CurrentMap->viewTop); }
    std::pair<i32, i32> saved;
};

struct EdgeCase {
    i32 x, y, shape;
};

TEST_F(ScrollEnv, EdgeCursorTable) {
    // Only the outermost pixel row or column is an edge, so (1, 1) gives nothing. Corners take 31
    // pixels at the left and top (0..30) and the last 30 at the right and bottom (610..639,
    // 450..479); the plain edges lie between.
    const EdgeCase cases[] = {
        {320, 240, 0}, {1, 1, 0},     {638, 478, 0},  {10, 0, 9},     {0, 10, 9},
        {30, 0, 9},    {0, 30, 9},    {31, 0, 15},    {609, 0, 15},   {610, 0, 12},
        {639, 30, 12}, {639, 31, 14}, {0, 31, 11},    {0, 449, 11},   {0, 450, 10},
        {30, 479, 10}, {31, 479, 16}, {609, 479, 16}, {610, 479, 13}, {639, 449, 14},
    };
    for (const EdgeCase& c : cases) {
        // No edge has shape 77, so a cursor that was left alone shows.
        Game_Mouse_Shape = 77;
        Mouse(c.x, c.y);
        EXPECT_EQ(Map_EdgeScrollCursor(), c.shape ? 1 : 0) << c.x << "," << c.y;
        // Off the edge the cursor is left as it is.
        EXPECT_EQ(Game_Mouse_Shape, c.shape ? c.shape : 77) << c.x << "," << c.y;
    }
}

TEST_F(ScrollEnv, EdgeCursorIsSetOnlyWhenItChangesAndKeepsItsFirstCorners) {
    Mouse(10, 0);
    Map_EdgeScrollCursor();
    Map_EdgeScrollCursor();
    EXPECT_EQ(g_shapes, (std::vector<i32>{9}));
    // The corners came from the 640-pixel screen.
    Screen_Width = 800;
    // On an 800-pixel screen x 700 would be the plain top edge, as the corner would begin at 770.
    // The kept corner begins at 610, so the shape is up and right.
    Mouse(700, 0);
    Map_EdgeScrollCursor();
    EXPECT_EQ(Game_Mouse_Shape, EDGE_UP_RIGHT);
}

TEST_F(ScrollEnv, TopEdgeNearTheLeftScrollsUpAndLeft) {
    Make_View_Map(20, 12);
    CurrentMap->ScrollBy(320, 320);
    Mouse(10, 0);
    EXPECT_EQ(CurrentMap->CheckScrollStart(), 1);
    EXPECT_EQ(CurrentMap->scrolling, 1u);
    // 300 ms at factor 4 would be 1200 pixels; the cap makes it 36, on both axes.
    Platform_Clock_Set(1300);
    EXPECT_EQ(Map_ScrollTask(nullptr), 1);
    EXPECT_EQ(Origin(), Pack_XY(320 - 36, 320 - 36));
    // Stopped by the map's corner: the scroll ends.
    CurrentMap->ScrollBy(-1000, -1000);
    Platform_Clock_Set(1400);
    EXPECT_EQ(CurrentMap->ProcessScroll(), 0);
    EXPECT_EQ(CurrentMap->scrolling, 0u);
}

TEST_F(ScrollEnv, LeavingTheEdgeStopsTheScroll) {
    Make_View_Map(20, 12);
    Mouse(639, 240);
    CurrentMap->CheckScrollStart();
    Mouse(320, 240);
    EXPECT_EQ(CurrentMap->CheckScrollStart(), 0);
    EXPECT_EQ(CurrentMap->scrolling, 0u);
    EXPECT_EQ(Game_Mouse_Shape, EDGE_RIGHT);
    Platform_Clock_Set(1500);
    EXPECT_EQ(CurrentMap->ProcessScroll(), 0);
    EXPECT_EQ(Origin(), Pack_XY(0, 0));
}

TEST_F(ScrollEnv, HeldArrowKeyScrollsOneWayAtATime) {
    Make_View_Map(20, 12);
    CurrentMap->ScrollBy(320, 320);
    Platform_Input_Reset();
    ASSERT_EQ(Keyboard_Init(nullptr, nullptr), 1);
    // Down and left held: down comes first in the keys' order.
    for (i32 key : {SCAN_LEFT, SCAN_DOWN}) {
        Platform_Input_Inject_Key(static_cast<u8>(key), true);
        // The injected key must have been handled before the scroll code looks at the key state.
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }
    Map_Scroll.keyScroll = 1;
    Mouse(320, 240);
    EXPECT_EQ(CurrentMap->CheckScrollStart(), 1);
    Platform_Clock_Set(1300);
    EXPECT_EQ(CurrentMap->ProcessScroll(), 1);
    EXPECT_EQ(Origin(), Pack_XY(320, 320 + 36));
    Platform_Input_Inject_Key(SCAN_DOWN, false);
    ASSERT_TRUE(Platform_Input_Wait_Handled());
    // 10 ms at factor 4 is 40 pixels, capped to 36. With down released, left takes over and the
    // vertical position stays.
    Platform_Clock_Set(1310);
    EXPECT_EQ(CurrentMap->ProcessScroll(), 1);
    EXPECT_EQ(Origin(), Pack_XY(320 - 36, 320 + 36));
}

TEST_F(ScrollEnv, ReleasedKeysEndAKeyboardScroll) {
    Make_View_Map(20, 12);
    Map_Scroll.keyScroll = 1;
    Mouse(320, 240);
    // The keyScroll flag alone starts the scroll; that no key is held is noticed in ProcessScroll,
    // which clears the flag as well.
    EXPECT_EQ(CurrentMap->CheckScrollStart(), 1);
    Platform_Clock_Set(1300);
    EXPECT_EQ(CurrentMap->ProcessScroll(), 0);
    EXPECT_EQ(Map_Scroll.keyScroll, 0);
    EXPECT_EQ(CurrentMap->scrolling, 0u);
}

TEST_F(ScrollEnv, StepsRampOverTheFirst200MsThenFollowTheFactorCapped) {
    Make_View_Map(40, 12);
    Mouse(639, 240);
    CurrentMap->CheckScrollStart();
    // left is the view's position after the step, not its length. Steps are whole pixels: 4.5
    // moves 4, then 16.28 moves 16 and gives 20.
    struct Step {
        u32 at;
        i32 left;
    };
    // Speed 170: factor 4, steps up to 36.
    const Step steps[] = {
        {1015, 4},    // 15 x (4 / 200) x 15 = 4.5
        {1037, 20},   // 22 x 0.02 x 37 = 16.28
        {1100, 56},   // 63 x 0.02 x 100 = 126, capped
        {1300, 92},   // capped
        {1305, 112},  // 5 x 4
        {1305, 112},  // no time, no step
        {1306, 116},  // 1 x 4
    };
    for (const Step& s : steps) {
        Platform_Clock_Set(s.at);
        CurrentMap->ProcessScroll();
        EXPECT_EQ(CurrentMap->viewLeft, s.left) << s.at;
    }
}

TEST_F(ScrollEnv, ScrollSpeedGivesStepAndFactor) {
    struct Speed {
        i32 set, kept, step;
        float factor;
    };
    // Settings are clamped to 0..255, and the values lie on straight lines: 12 + 36 x set / 255
    // and 2 + 3 x set / 255. For 170 that is 12 + 24 = 36 and 2 + 2 = 4.
    const Speed speeds[] = {
        {0, 0, 12, 2.0f},  {170, 170, 36, 4.0f}, {255, 255, 48, 5.0f},
        {-9, 0, 12, 2.0f}, {999, 255, 48, 5.0f},
    };
    for (const Speed& s : speeds) {
        EXPECT_EQ(Map_SetScrollSpeed(s.set), s.kept);
        EXPECT_EQ(Map_Scroll.largestStep, s.step) << s.set;
        EXPECT_FLOAT_EQ(Map_Scroll.factor, s.factor) << s.set;
        EXPECT_EQ(Map_GetScrollSpeed(), s.kept) << s.set;
    }
    EXPECT_EQ(MapScrollState{}.largestStep, 36);
    EXPECT_FLOAT_EQ(MapScrollState{}.factor, 4.0f);
    // Every setting reads back as itself, so a stored speed does not creep.
    for (i32 set = 0; set <= 255; ++set) {
        Map_SetScrollSpeed(set);
        EXPECT_EQ(Map_GetScrollSpeed(), set);
    }
}

TEST_F(ScrollEnv, ScrollByReachesTheLastPixelAndScrollToStopsACellShort) {
    Make_View_Map(20, 12);  // 1280 x 768 pixels, a view of 10 x 6 cells
    EXPECT_EQ(CurrentMap->ScrollBy(0, 0), 0);
    EXPECT_EQ(CurrentMap->ScrollBy(5000, 5000), 1);
    EXPECT_EQ(Origin(), Pack_XY(640, 384));
    EXPECT_EQ(CurrentMap->viewRight, 1279);
    EXPECT_EQ(CurrentMap->viewBottom, 767);
    EXPECT_EQ(CurrentMap->viewBottomRightCell, Pack_XY(19, 11));
    EXPECT_EQ(CurrentMap->drawOffsetX, -640);
    EXPECT_EQ(CurrentMap->ScrollBy(64, 64), 0);
    Map_ScrollTo(Pack_XY(5000, 5000));
    // Map_ScrollTo lets the view's last pixel reach only the first pixel of the last cell: 19 x 64
    // = 1216, and 1216 - 639 = 577. ScrollBy got to 640.
    EXPECT_EQ(Origin(), Pack_XY(577, 321));
    EXPECT_EQ(CurrentMap->viewRight, 19 * 64);
    EXPECT_EQ(CurrentMap->viewBottom, 11 * 64);
    EXPECT_EQ(CurrentMap->ScrollBy(-5000, -5000), 1);
    EXPECT_EQ(Origin(), Pack_XY(0, 0));
}

TEST_F(ScrollEnv, MovingTheViewHidesTheCursorAroundTheRefresh) {
    Make_View_Map(20, 12);
    static std::vector<std::string> calls;
    calls.clear();
    Map_View_Hooks.HideGameMouse = [] { calls.push_back("hide"); };
    Map_View_Hooks.RefreshView = [] { calls.push_back("refresh"); };
    Map_View_Hooks.MiniMap_UpdateViewFrame = [] { calls.push_back("minimap"); };
    Map_View_Hooks.ShowGameMouse = [] { calls.push_back("show"); };
    EXPECT_EQ(CurrentMap->SetViewCell(Pack_XY(2, 1), Pack_XY(11, 6)), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"hide", "refresh", "minimap", "show"}));
    EXPECT_EQ(Origin(), Pack_XY(128, 64));
    EXPECT_EQ(CurrentMap->viewRight, 11 * 64 + 63);
    // The view already starts at this pixel, so nothing is refreshed, although the other corner
    // differs.
    EXPECT_EQ(CurrentMap->SetViewPixel(Pack_XY(128, 64), Pack_XY(0, 0)), 0);
    EXPECT_EQ(calls.size(), 4u);
}

struct ViewSize {
    i32 w, h;
    u32 made, reset;
};

TEST_F(ScrollEnv, ViewSizeFollowsTheScreen) {
    const ViewSize sizes[] = {
        {640, 480, Pack_XY(10, 6), Pack_XY(11, 6)},
        {800, 600, Pack_XY(13, 8), Pack_XY(13, 8)},
    };
    for (const ViewSize& s : sizes) {
        Screen_Width = s.w;
        Screen_Height = s.h;
        // Built after the screen size is set, because the constructor takes the view size from it.
        // At 640 the constructor gives 10 columns and ResetView 11.
        Map m;
        EXPECT_EQ(m.viewSizeCells, s.made) << s.w;
        EXPECT_EQ(m.viewLeft, 0);
        EXPECT_EQ(m.viewRight, Packed_X(s.made) * 64 - 1);
        // A mode change keeps the top-left cell and ends a scroll.
        m.viewTopLeftCell = static_cast<i32>(Pack_XY(3, 2));
        m.scrolling = 1;
        m.ResetView();
        EXPECT_EQ(m.viewSizeCells, s.reset) << s.w;
        EXPECT_EQ(m.viewLeft, 192);
        EXPECT_EQ(m.viewTop, 128);
        EXPECT_EQ(m.viewBottomRightCell,
                  Pack_XY(3 + Packed_X(s.reset) - 1, 2 + Packed_Y(s.reset) - 1));
        EXPECT_EQ(m.drawOffsetY, -128);
        EXPECT_EQ(m.scrolling, 0u);
    }
}

}  // namespace
}  // namespace world_test
