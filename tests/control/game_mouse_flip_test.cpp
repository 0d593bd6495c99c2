// The game mouse under the Direct3D driver with flipped pages: the cursor
// is a sprite drawn onto the back page before each flip, its rectangle is
// what the frame repaints next, and the second copies of the shapes are
// released with the first. Shown between flips it goes straight onto the
// shown page; hidden over a board opened in a battle, the scene beneath is
// repainted.
#include <vector>

#include "control/repaint/refresh_regions.h"
#include "core/shape/shape.h"
#include "engine/display/dd_pages.h"
#include "tests/control/game_mouse_fixture.h"
#include "tests/render3d/d3d_fixture.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

namespace {

class GameMouseFlip : public D3DTest {
  protected:
    void SetUp() override {
        D3DTest::SetUp();
        ASSERT_NE(Create(D3D_TEST_FULL_SCREEN, 2, 1), nullptr);
        ASSERT_EQ(Is_3D_Driver(), 1);
        Game_3D_Active = 1;
        windowInactive = appliedInactive = 0;
        Install_Shape_Hooks();
        Copy_Demo_Installation(".");
        savedHook = System_Error_Msg_Hook;
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Platform_Input_Reset();
        ResetRefreshRegions();
        ASSERT_NE(Open_Pack("cursor"), 0);
        ASSERT_EQ(InitGameMouse(Main_Window, nullptr), 1);
        Close_Pack("cursor");
    }
    void TearDown() override {
        CloseGameMouse();
        Platform_Input_Reset();
        System_Error_Msg_Hook = savedHook;
        Shape_Class_Hooks = {};
        Game_Mouse = GameMouse{};
        Game_3D_Active = 0;
        D3DTest::TearDown();
    }
    TempDir dir{true};
    void (*savedHook)(i32) = nullptr;
};

}  // namespace

TEST_F(GameMouseFlip, TheSpriteIsDrawnBeforeTheFlipAndItsRectangleRepaintedAfter) {
    for (i32 i = GAME_MOUSE_FIRST_SLOT; i <= GAME_MOUSE_LAST_SLOT; ++i) {
        const GameMouseSlot& s = Game_Mouse.slots[i];
        ASSERT_NE(s.flipShape, nullptr) << i;
        EXPECT_NE(s.flipShape, s.shape) << i;
    }
    EXPECT_EQ(Game_Mouse.slots[4].flipShape, Game_Mouse.slots[3].flipShape);
    // The pointer in the screen's top-left corner.
    for (DWORD axis : {DIMOFS_X, DIMOFS_Y}) {
        Platform_Input_Inject_Mouse(axis, static_cast<DWORD>(-20000));
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }
    ASSERT_EQ(MouseStatus.x, 0);
    ASSERT_EQ(MouseStatus.y, 0);
    auto corner = [&] {
        const std::vector<u16> back = Page(1);
        return std::vector<u16>(back.begin(), back.begin() + 16);
    };
    const std::vector<u16> before = corner();
    GameMouse_PreFlip();
    EXPECT_NE(corner(), before);  // the arrow's tip at the pointer in the corner
    EXPECT_EQ(Game_Mouse.inFlip, 1);
    EXPECT_EQ(Mouse_Get_Page(), 1);
    u32 min = 0, max = 0;
    GetCursorRect(&min, &max);
    const Shape* shape = Game_Mouse.slots[1].shape;
    EXPECT_EQ(min, Pack_Point(0, 0));
    EXPECT_EQ(max, Pack_Point(shape->boxRight, shape->boxBottom));
    GameMouse_PostFlip();
    EXPECT_EQ(Game_Mouse.inFlip, 0);
    EXPECT_EQ(Mouse_Get_Page(), 0);
    AddList->Empty();
    Dirty_Mouse_Rect();
    ASSERT_EQ(AddList->count, 1);
    EXPECT_EQ(AddList->entries[0].topLeft, min);
    EXPECT_EQ(AddList->entries[0].bottomRight, max);
}

TEST_F(GameMouseFlip, ShownOutsideAFlipTheSpriteGoesOntoTheShownPageAndNothingFlips) {
    for (DWORD axis : {DIMOFS_X, DIMOFS_Y}) {
        Platform_Input_Inject_Mouse(axis, static_cast<DWORD>(-20000));
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }
    // Each page a colour of its own: a flip would bring the back page's up.
    constexpr u16 SHOWN = 0x1234, BACK = 0x4321;
    DD_Fill_Rect(0, 0, 0, SHOWN, static_cast<u16>(Screen_Width), static_cast<u16>(Screen_Height));
    DD_Fill_Rect(1, 0, 0, BACK, static_cast<u16>(Screen_Width), static_cast<u16>(Screen_Height));
    ShowGameMouse();
    const std::vector<u16> shown = Page(0), back = Page(1);
    EXPECT_NE(At(shown, 0, 0), SHOWN);  // the arrow's tip
    EXPECT_EQ(At(shown, Screen_Width - 1, Screen_Height - 1), SHOWN);
    for (u16 p : back) ASSERT_EQ(p, BACK);
}

TEST_F(GameMouseFlip, HiddenOverABoardInABattleTheSceneBeneathIsRepainted) {
    static std::vector<u32> viewBoxes;
    viewBoxes.clear();
    Repaint_Layers = RepaintLayers{};
    Repaint_Layers.Map_DrawView = [](u32 min, u32) { viewBoxes.push_back(min); };
    Repaint_Layers.GetCursorRect = GetCursorRect;
    Repaint_Layers.Dirty_Mouse_Rect = Dirty_Mouse_Rect;
    battleRunning = 1;
    // The game-over box, open over the battle.
    Container box;
    _mainPanel = &box;
    ShowGameMouse();
    u32 min = 0, max = 0;
    GetCursorRect(&min, &max);
    HideGameMouse();
    EXPECT_EQ(viewBoxes, std::vector<u32>{min});
    _mainPanel = nullptr;
    battleRunning = 0;
    Repaint_Layers = RepaintLayers{};
}
