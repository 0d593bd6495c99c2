// The game mouse on a headless 640 x 480 display (work page and screen, no
// 3D driver) with the demo installation's cursor pack and the real mouse
// device, and the hooks of the mouse, the keys and the drag selection.
#pragma once

#include <gtest/gtest.h>

#include "control/command/command_queue.h"
#include "control/command/user_cmd_hooks.h"
#include "control/mouse/game_mouse.h"
#include "control/mouse/mouse_install.h"
#include "control/repaint/repaint_layers.h"
#include "core/save/save_hooks.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "effects/shapes/load_shape.h"
#include "engine/base/game_services.h"
#include "engine/files/pack.h"
#include "engine/input/mouse_api.h"
#include "engine/input/mouse_status.h"
#include "platform/input_feed.h"
#include "tests/engine/display_fixture.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "world/map/map_view_hooks.h"

// The fixture runs the game mouse against injected device input and lets tests compare the pixels
// that result. SetUp builds the display, installs the hooks, loads the cursors and opens the
// command queue; TearDown closes the mouse, checks that its memory came back and empties the
// global tables. Movement goes through Record, which returns once the input is handled, so a test
// may read the pointer or the page straight afterwards.
constexpr VideoMode GAME_MOUSE_TEST_MODE = 2;  // 640 x 480 x 16

class GameMouseTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_NE(Create(GAME_MOUSE_TEST_MODE, 2, 0), nullptr);
        Game_3D_Active = 0;
        windowInactive = appliedInactive = 0;
        battleRunning = 0;
        Install_Shape_Hooks();
        Install_Game_Mouse();
        Copy_Demo_Installation(".");
        // From here a fatal report is thrown as an exception, which a test can catch and compare
        // by code.
        savedHook = System_Error_Msg_Hook;
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Platform_Input_Reset();
        // Counted before the pack is opened and the mouse is built, so whatever those two allocate
        // must be released again by the time TearDown compares.
        blocks = Mem_Get_Used_Blocks();
        ASSERT_NE(Open_Pack("cursor"), 0);
        ASSERT_EQ(InitGameMouse(Main_Window, nullptr), 1);
        // The pack is needed only while InitGameMouse loads from it.
        Close_Pack("cursor");
        gCommandQueue.Reset(0);
        gCommandQueue.Open();
    }
    void TearDown() override {
        // Closing comes before the block count. A test may already have closed the mouse, since a
        // second close does nothing.
        CloseGameMouse();
        EXPECT_EQ(Mem_Get_Used_Blocks(), blocks);
        gCommandQueue.Reset(0);
        Platform_Input_Reset();
        System_Error_Msg_Hook = savedHook;
        // These tables are global and would otherwise carry their function pointers into the next
        // test.
        Shape_Class_Hooks = {};
        User_Cmd_Hooks = {};
        Repaint_Layers = {};
        Map_View_Hooks = {};
        Shell_Hooks = {};
        Save_Game_Hooks = {};
        Game_Mouse = GameMouse{};
        windowInactive = appliedInactive = 0;
        DisplayTest::TearDown();
    }

    // The cast to DWORD keeps the bits of a negative movement.
    static void Record(DWORD offset, i32 data) {
        Platform_Input_Inject_Mouse(offset, static_cast<DWORD>(data));
        ASSERT_TRUE(Platform_Input_Wait_Handled());
    }
    // Moves the pointer by exactly (dx, dy): steps the device passes on
    // unchanged (up to 3) or doubles (over 7).
    static void Move_By(i32 dx, i32 dy) {
        for (auto [offset, left] : {std::pair{DIMOFS_X, dx}, std::pair{DIMOFS_Y, dy}}) {
            while (left != 0) {
                const i32 size = left < 0 ? -left : left;
                // Sizes from 4 to 7 are never sent. For 40 the step is 20, doubled to 40; for 17
                // it is 8, doubled to 16, and then 1; for 10 the steps are 3, 3, 3 and 1. From 16
                // up, half the distance is at least 8 and so is doubled.
                const i32 step = size >= 16 ? left / 2 : (size >= 3 ? (left < 0 ? -3 : 3) : left);
                Record(offset, step);
                left -= size >= 16 ? 2 * step : step;
            }
        }
    }
    static void Move_To(i32 x, i32 y) {
        // A movement far larger than the screen pins the pointer at (0, 0), so the relative move
        // that follows ends at (x, y) wherever it stood before.
        Record(DIMOFS_X, -20000);
        Record(DIMOFS_Y, -20000);
        Move_By(x, y);
    }
    // The pixels of a box of page 0.
    std::vector<u16> Box(i32 x0, i32 y0, i32 x1, i32 y1) {
        // The page is fetched once for the whole box. Both corners are included: (90, 90) to (130,
        // 130) gives 41 * 41 = 1681 pixels.
        const std::vector<u16> page = Page(0);
        std::vector<u16> out;
        for (i32 y = y0; y <= y1; ++y)
            for (i32 x = x0; x <= x1; ++x) out.push_back(At(page, x, y));
        return out;
    }
    static void Fill_Page(i32 page, u16 pixel) {
        DD_Fill_Rect(page, 0, 0, pixel, static_cast<u16>(Screen_Width),
                     static_cast<u16>(Screen_Height));
    }

    TempDir dir{true};
    void (*savedHook)(i32) = nullptr;
    u32 blocks = 0;
};
