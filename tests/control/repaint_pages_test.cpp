// The frame repaint on real pages, with the work page copied to the screen
// and with flipped pages: after every frame the visible page shows what a
// full redraw shows, the pixels that changed lie in the repainted entries,
// a reported rectangle is repainted as long as either page lacks it, and a
// display with lost surfaces keeps every report for later.
#include <gtest/gtest.h>

#include <random>

#include "control/repaint/repaint.h"
#include "control/repaint/repaint_layers.h"
#include "control/repaint/repaint_shell_hooks.h"
#include "core/shell/frame_loop.h"
#include "core/shell/frame_timer.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "platform/clock.h"
#include "tests/control/refresh_fixture.h"
#include "tests/render3d/d3d_fixture.h"

using namespace refresh_test;

namespace {

constexpr u16 VIEW_GROUND = 0x0841;
constexpr u16 PANEL_GROUND = 0x4208;

// A picture of coloured rectangles anywhere on the screen. The map view
// draws the part above the view's bottom, the panel the part below it;
// both only inside the box they are given.
struct Scene {
    struct Item {
        Box box;
        u16 pixel;
    };
    std::vector<Item> items;

    u16 At(i32 x, i32 y) const {
        u16 p = y <= ViewBottom ? VIEW_GROUND : PANEL_GROUND;
        for (const Item& i : items)
            if (x >= i.box.x0 && x <= i.box.x1 && y >= i.box.y0 && y <= i.box.y1) p = i.pixel;
        return p;
    }

    void Draw(Box area, u16 ground) const {
        Fill(area, ground);
        for (const Item& i : items) {
            const Box b{std::max(area.x0, i.box.x0), std::max(area.y0, i.box.y0),
                        std::min(area.x1, i.box.x1), std::min(area.y1, i.box.y1)};
            if (b.x0 <= b.x1 && b.y0 <= b.y1) Fill(b, i.pixel);
        }
    }

    static void Fill(Box b, u16 pixel) {
        DD_Fill_Rect(1, static_cast<i16>(b.x0), static_cast<i16>(b.y0), pixel,
                     static_cast<u16>(b.x1 - b.x0 + 1), static_cast<u16>(b.y1 - b.y0 + 1));
    }
};

Scene scene;
std::vector<Box> viewBoxes;    // the box of each frame's map view
std::vector<Box> entriesSeen;  // the repaint list while the last frame drew

void Draw_View_Part(u32 min, u32 max) {
    viewBoxes.push_back(Box_Of(min, max));
    entriesSeen.clear();
    for (i32 i = 0; i < GetRefreshRectCount(); ++i)
        entriesSeen.push_back(Box_Of(GetRefreshRect(i)->topLeft, GetRefreshRect(i)->bottomRight));
    const Box b = Box_Of(min, max);
    if (b.y0 > ViewBottom) return;
    scene.Draw({b.x0, b.y0, std::min(b.x1, ViewRight), std::min(b.y1, ViewBottom)}, VIEW_GROUND);
}

void Draw_Panel_Part(u32 min, u32 max) {
    const Box b = Box_Of(min, max);
    if (b.y1 <= ViewBottom) return;
    scene.Draw({b.x0, std::max(b.y0, ViewBottom + 1), b.x1, b.y1}, PANEL_GROUND);
}

enum class PageMode { WorkPage, Flipped };

class RepaintPages : public D3DTest, public ::testing::WithParamInterface<PageMode> {
  protected:
    void SetUp() override {
        D3DTest::SetUp();
        const bool flipped = GetParam() == PageMode::Flipped;
        ASSERT_NE(Create(D3D_TEST_FULL_SCREEN, 2, flipped ? 1 : 0), nullptr);
        ASSERT_EQ(Is_3D_Driver(), flipped ? 1 : 0);
        displayUsable = 1;
        windowInactive = appliedInactive = 0;
        battleRunning = 1;
        Use_Screen(Screen_Width, Screen_Height, Is_3D_Driver());
        Repaint_Layers = RepaintLayers{};
        Repaint_Layers.Map_DrawView = Draw_View_Part;
        Repaint_Layers.Redraw_Panel = Draw_Panel_Part;
        scene = Scene{};
        viewBoxes.clear();
        // The first frames show the whole screen on both pages; after the
        // last one only the battle view is left to repaint.
        for (int i = 0; i < 2; ++i) {
            AddRefreshRect(Pack_Point(0, 0), Pack_Point(Screen_Width - 1, Screen_Height - 1));
            RepaintFrame();
        }
        RepaintFrame();
    }
    void TearDown() override {
        Repaint_Layers = RepaintLayers{};
        Shell_Hooks = ShellHooks{};
        displayUsable = 0;
        battleRunning = 0;
        Use_Screen(0, 0, 0);
        D3DTest::TearDown();
    }

    // Where the visible page differs from a full redraw of the scene.
    ::testing::AssertionResult Shows_Scene() {
        const std::vector<u16> shown = Page(0);
        for (i32 y = 0; y < Screen_Height; ++y)
            for (i32 x = 0; x < Screen_Width; ++x)
                if (At(shown, x, y) != scene.At(x, y))
                    return ::testing::AssertionFailure()
                           << "(" << x << ", " << y << ") shows " << At(shown, x, y)
                           << " instead of " << scene.At(x, y);
        return ::testing::AssertionSuccess();
    }

    static void Report(Box b) { AddRefreshRect(Pack_Point(b.x0, b.y0), Pack_Point(b.x1, b.y1)); }
};

bool Inside_Any(const std::vector<Box>& boxes, i32 x, i32 y) {
    for (const Box& b : boxes)
        if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) return true;
    return false;
}

TEST_P(RepaintPages, EveryFrameShowsWhatAFullRedrawShows) {
    std::mt19937 random(7);
    auto below = [&](i32 n) { return static_cast<i32>(random() % static_cast<u32>(n)); };
    for (int i = 0; i < 6; ++i)
        scene.items.push_back({{below(600), below(440), 0, 0}, static_cast<u16>(0x1000 + i)});
    for (Scene::Item& item : scene.items) {
        item.box.x1 = item.box.x0 + 5 + below(60);
        item.box.y1 = item.box.y0 + 5 + below(40);
        Report(item.box);
    }
    for (int frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<u16> before = Page(0);
        // Move or recolour a few items, reporting where they were and are.
        for (int n = below(3); n >= 0; --n) {
            Scene::Item& item = scene.items[static_cast<size_t>(below(6))];
            Report(item.box);
            const i32 x = below(620), y = below(460);
            item.box = {x, y, std::min(x + 2 + below(80), 639), std::min(y + 2 + below(60), 479)};
            item.pixel = static_cast<u16>(item.pixel + 0x0123);
            Report(item.box);
        }
        RepaintFrame();
        ASSERT_TRUE(Shows_Scene());
        const std::vector<u16> after = Page(0);
        for (i32 y = 0; y < Screen_Height; ++y)
            for (i32 x = 0; x < Screen_Width; ++x)
                if (At(before, x, y) != At(after, x, y)) {
                    ASSERT_TRUE(Inside_Any(entriesSeen, x, y)) << x << ", " << y;
                }
        EXPECT_EQ(TicksSinceDraw, 0);
    }
}

TEST_P(RepaintPages, APanelRectangleIsRepaintedWhileEitherPageLacksIt) {
    const Box view{0, 0, 639, 355}, panel{100, 400, 140, 430};
    Report(panel);
    viewBoxes.clear();
    for (int frame = 0; frame < 3; ++frame) RepaintFrame();
    const Box withPanel{0, 0, 639, 430};
    if (GetParam() == PageMode::Flipped) {
        EXPECT_EQ(viewBoxes, (std::vector<Box>{withPanel, withPanel, view}));
    } else {
        EXPECT_EQ(viewBoxes, (std::vector<Box>{withPanel, view, view}));
    }
}

TEST_P(RepaintPages, LostSurfacesKeepTheReportsForLater) {
    const Box panel{100, 400, 140, 430};
    scene.items.push_back({panel, 0x7777});
    Report(panel);
    CountRefresh();
    const std::vector<Box> pending = Entries(*AddList);
    viewBoxes.clear();

    displayUsable = 0;
    Platform_DD_Lose_Surfaces();
    Platform_DD_Fail_Restore(true);
    RepaintFrame();
    EXPECT_EQ(viewBoxes, std::vector<Box>{});
    EXPECT_EQ(Entries(*AddList), pending);
    EXPECT_EQ(TicksSinceDraw, 2);

    // The calls that restore the surfaces (one, or two with a depth buffer)
    // draw nothing yet; the next one draws everything reported meanwhile.
    Platform_DD_Fail_Restore(false);
    int calls = 0;
    while (viewBoxes.empty() && calls < 4) {
        EXPECT_EQ(TicksSinceDraw, 2);
        RepaintFrame();
        ++calls;
    }
    EXPECT_GE(calls, 2);
    ASSERT_EQ(viewBoxes.size(), 1u);
    EXPECT_EQ(viewBoxes[0], (Box{0, 0, 639, 430}));
    EXPECT_EQ(TicksSinceDraw, 0);
    if (GetParam() == PageMode::WorkPage) {
        EXPECT_TRUE(Shows_Scene());
    }
}

// A sprite cursor is hidden by repainting its rectangle through every
// layer straight onto the visible page, nothing else of the screen.
// The cursor is a sprite only under a 3D driver.
class CursorRepaintPages : public RepaintPages {};

TEST_P(CursorRepaintPages, RedrawsOnlyItsRectangleOnTheVisiblePage) {
    static const Box cursor{200, 150, 215, 171};
    Repaint_Layers.Dirty_Mouse_Rect = [] {
        AddRefreshRect(Pack_Point(cursor.x0, cursor.y0), Pack_Point(cursor.x1, cursor.y1));
    };
    const std::vector<u16> before = Page(0);
    scene.items.push_back({{190, 160, 400, 300}, 0x5555});
    RepaintRect();
    const std::vector<u16> after = Page(0);
    for (i32 y = 0; y < Screen_Height; ++y)
        for (i32 x = 0; x < Screen_Width; ++x) {
            const bool inside = Inside_Any({cursor}, x, y);
            ASSERT_EQ(At(after, x, y), inside ? scene.At(x, y) : At(before, x, y))
                << x << ", " << y;
        }
}

// The frame loop draws only on a refresh request; a single CountRefresh is
// one.
TEST_P(RepaintPages, TheFrameLoopDrawsOnlyWhenSomethingWasReported) {
    Install_Repaint_Shell_Hooks();
    static int passes = 0;
    passes = 0;
    Shell_Hooks.RunUserCommands = [](i32) {
        ++passes;
        if (passes == 4) CountRefresh();
        if (passes == 8) GameLoopState = LOOP_BATTLE_OVER;
        return 0;
    };
    // The clock stands still, so no logic tick runs.
    Platform_Clock_Drive(10000);
    Reset_Local_Frame_Timer();
    GameLoopState = LOOP_NEW_GAME;
    SchedulerLastTick = GameTick;
    viewBoxes.clear();
    Run_Frame_Loop(4);
    Platform_Clock_Release();
    EXPECT_EQ(passes, 8);
    EXPECT_EQ(viewBoxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothPageModes, RepaintPages,
                         ::testing::Values(PageMode::WorkPage, PageMode::Flipped),
                         [](const auto& info) {
                             return info.param == PageMode::Flipped ? "Flipped" : "WorkPage";
                         });

INSTANTIATE_TEST_SUITE_P(Flipped, CursorRepaintPages, ::testing::Values(PageMode::Flipped));

}  // namespace
