// Switching graphics modes on the headless display: a switch resizes the
// screen and the mouse range; a mode without an entry is fatal with its text.
#include "core/shell/graphics_mode.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/shell/startup.h"
#include "engine/display/display_state.h"
#include "tests/shell/shell_support.h"
#include "tests/support/child_process.h"

namespace {

TEST(GraphicsMode, SwitchesAndAnUnknownModeIsFatal) {
    ChildResult r = Run_In_Child([] {
        setenv("TORV_BACKEND", "headless", 1);
        shelltest::Fresh_Child();
        if (!Init_System(nullptr, &Game_Window)) std::_Exit(9);
        System_Error_Msg_Hook = shelltest::Print_Fatal;
        std::printf("mode %d %dx%d layout %dx%d\n", Get_Video_Mode(), Screen_Width, Screen_Height,
                    Layout_Width, Layout_Height);
        Change_Graphics_Mode(2);
        std::printf("mode %d %dx%d\n", Get_Video_Mode(), Screen_Width, Screen_Height);
        Set_Screen_Layout(5);
        std::printf("layout %dx%d\n", Layout_Width, Layout_Height);
        std::printf("same %d\n", Set_Game_Graphics_Mode(Game_Graphics_Mode));
        std::fflush(stdout);
        Change_Graphics_Mode(99);
    });
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.out,
              "mode 5 800x600 layout 640x480\nmode 2 640x480\nlayout 800x600\nsame 1\n"
              "FATAL 34726: Change_Graphics_Mode Error( 99 )\n\n")
        << r.err;
}

}  // namespace
