// The menu screen's update under the 2D, software and Direct3D drivers:
// after random changes to the board's controls the visible page shows what
// a full redraw shows, and the pending refresh list is empty.
#include "ui/panel/menu_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "control/menu/ui_install.h"
#include "control/repaint/refresh_regions.h"
#include "core/shell/startup.h"
#include "render3d/soft/soft3d_driver.h"
#include "tests/render3d/d3d_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/pictures/picture.h"

using namespace uitest;

namespace {

enum class Driver { TwoD, Software, Direct3D };

class MenuScreen : public D3DTest, public ::testing::WithParamInterface<Driver> {
  protected:
    void SetUp() override {
        D3DTest::SetUp();
        const Driver d = GetParam();
        if (d == Driver::Software) {
            setenv("RENDER3D", "SOFTWARE", 1);
            Renderers_3D[DRIVER_SOFTWARE] =
                Renderer3D{Soft3D_Detect, Soft3D_Init, Soft3D_Tex_Mem_Load, Soft3D_Tex_Mem_Evict,
                           Soft3D_Tex_Mem_Start};
            Soft3D_State = Soft3DState{};
        }
        ASSERT_NE(Create(D3D_TEST_FULL_SCREEN, 2, d == Driver::TwoD ? 0 : 1), nullptr);
        // The software driver draws on pages like the 2D one; Direct3D flips.
        const i32 bound[] = {DRIVER_NONE, DRIVER_SOFTWARE, DRIVER_DIRECT3D};
        ASSERT_EQ(Get_Driver_Type(), bound[static_cast<int>(d)]);
        ASSERT_EQ(Is_3D_Driver(), d == Driver::Direct3D ? 1 : 0);
        // As a mode change leaves it: the viewport on the whole screen.
        if (Driver_Table.Drv_Set_Viewport) Clear_Screen();
        Game_3D_Active = Is_3D_Driver();
        ResetRefreshRegions();
        Install_Ui_Hooks();
        Build_Board();
    }
    void TearDown() override {
        _mainPanel = nullptr;
        board.reset();
        Ui_Hooks = UiHooks{};
        Game_3D_Active = 0;
        unsetenv("RENDER3D");
        Soft3D_State = Soft3DState{};
        D3DTest::TearDown();
    }

    void Build_Board() {
        for (i32 i = 0; i < COLOR_COUNT; ++i)
            colours[i] = UI_Color(30 * i, 255 - 20 * i, (70 * i) & 255);
        std::vector<ControlDesc> kids;
        for (i32 i = 0; i < 12; ++i) {
            ControlDesc d = Desc(static_cast<u16>(i + 2), CT_CONTROL, 40 * i, 30 * i, 60, 40);
            d.colours = colours;
            kids.push_back(d);
        }
        ControlDesc root = Box_Of(1, 0, 0, 640, 480, kids.data(), static_cast<i32>(kids.size()));
        root.colours = colours;
        root.callback = nullptr;
        board.reset(root.CreateControl(0));
        _mainPanel = board.get();
        // What each colour looks like on the screen, from the board's own
        // background in a corner no child covers.
        for (i32 k = 0; k < 6; ++k) {
            board->frame = k;
            Full_Redraw();
            shades[k] = At(Page(0), 639, 0);
        }
        board->frame = 0;
        Full_Redraw();
    }
    // Where the visible page differs from the board as its controls stand.
    ::testing::AssertionResult Shows_Board() {
        std::vector<u16> expected(static_cast<size_t>(640 * 480), shades[0]);
        for (Control* c = board->FirstChild(); c; c = c->next)
            for (i32 y = std::max(c->Top(), 0); y <= std::min(c->Bottom(), 479); ++y)
                for (i32 x = std::max(c->Left(), 0); x <= std::min(c->Right(), 639); ++x)
                    expected[static_cast<size_t>(y * 640 + x)] = shades[c->frame];
        const std::vector<u16> shown = Page(0);
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != expected[i])
                return ::testing::AssertionFailure()
                       << "(" << i % 640 << ", " << i / 640 << ") shows " << shown[i]
                       << " instead of " << expected[i];
        return ::testing::AssertionSuccess();
    }
    // The whole screen on both pages.
    static void Full_Redraw() {
        for (int i = 0; i < 2; ++i) {
            AddRefreshRect(Pack_Point(0, 0), Pack_Point(Screen_Width - 1, Screen_Height - 1));
            Update_Menu_Screen();
        }
    }

    u32 colours[COLOR_COUNT] = {};
    u16 shades[6] = {};
    std::unique_ptr<Control> board;
};

TEST_P(MenuScreen, AfterRandomChangesTheScreenShowsTheBoard) {
    std::set<u16> distinct(std::begin(shades), std::end(shades));
    ASSERT_EQ(distinct.size(), 6u);
    std::mt19937 random(11);
    auto below = [&](i32 n) { return static_cast<i32>(random() % static_cast<u32>(n)); };
    for (int pass = 0; pass < 12; ++pass) {
        SCOPED_TRACE(pass);
        for (int n = below(3); n >= 0; --n) {
            Control* c = board->FindChildById(static_cast<u16>(2 + below(12)));
            if (below(2)) {
                c->SetFrame(below(6));
            } else {
                c->Invalidate();
                c->MoveTo(Pack_Point(below(600), below(440)));
                c->Invalidate();
            }
        }
        Update_Menu_Screen();
        EXPECT_EQ(AddList->count, 0);
        ASSERT_TRUE(Shows_Board());
    }
}

TEST_P(MenuScreen, AnUpdateWithNothingChangedCopiesNothing) {
    const std::vector<u16> before = Page(0);
    Update_Menu_Screen();
    EXPECT_TRUE(Page(0) == before);
    EXPECT_EQ(AddList->count, 0);
}

// Drawing of another kind (a sprite, a text box) may leave the driver's
// viewport on a small part of the screen; the board is drawn whole anyway.
TEST_P(MenuScreen, AViewportLeftSmallDoesNotCutTheBoard) {
    for (Control* c = board->FirstChild(); c; c = c->next) c->SetFrame(3);
    if (Driver_Table.Drv_Set_Viewport) Driver_Table.Drv_Set_Viewport(0, 0, 9, 9);
    Update_Menu_Screen();
    EXPECT_TRUE(Shows_Board());
}

INSTANTIATE_TEST_SUITE_P(Drivers, MenuScreen,
                         ::testing::Values(Driver::TwoD, Driver::Software, Driver::Direct3D));

}  // namespace
