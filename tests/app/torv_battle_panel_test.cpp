// The game's own battle, headless, reached through the front end (a
// skirmish on DEMO.MAP against a computer player): its battle panel is drawn
// where torv-sim's view draws it, and it stays there. The front end runs at
// 800 x 600 and a new user's battle at 640 x 480, so the panel must be
// placed for the battle's layout, not for the screen that is set while it
// loads; and the frames after the first, which redraw only what changed,
// must not wipe the panel's buttons and minimap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/shell/shell_hooks.h"
#include "platform/screen_capture.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/room/local_room_screen.h"
#include "tests/app/app_support.h"
#include "tests/app/torv_play_runs.h"
#include "tests/support/demo_install.h"

namespace battle_panel {

constexpr u16 PICK_COM = 1;
// The 640 x 480 battle shows the 800-pixel panel 80 pixels to the left, and
// 120 rows higher, than the 800 x 600 view does. The view shows through the
// panel's top rows: from the upper panel's top down, the panel is its own.
constexpr int UPPER_PANEL_TOP_640 = 480 - 156 + 32;
constexpr int SHIFT_X = 80;
constexpr int SHIFT_Y = 120;

// A second of the battle: many frames after the first, which drew the whole
// screen, the panel must still be there.
constexpr int KEPT_TICK = 24;

std::string g_picture;
ShellHookFn g_realTick = nullptr;

// The frame on the screen at the kept tick is kept, and the run ends.
i32 Keep_A_Frame(i32 arg) {
    static int ticks = 0;
    if (g_realTick) g_realTick(arg);
    if (++ticks < KEPT_TICK) return 1;
    ScreenPicture page;
    const bool kept = Platform_Screen_Capture(&page) && Platform_Write_Png(g_picture, page);
    std::printf("battle frame %dx%d %s\n", page.width, page.height, kept ? "kept" : "lost");
    std::fflush(nullptr);
    std::_Exit(kept ? 0 : 1);
}

void Game_Keeping_The_Battle_Frame() {
    Install_Torv_Hooks();
    g_realTick = Shell_Hooks.Battle_Tick_Done;
    Shell_Hooks.Battle_Tick_Done = Keep_A_Frame;
}

TEST(TorvBattlePanel, TheGamesBattleDrawsThePanelWhereTorvSimsViewDrawsIt) {
    app_test::TorvRuns runs;
    Key_Script_File({Script_Key(SCREEN_MAIN_MENU, app_test::USB_F4, 300),
                     Script_Key(SCREEN_SKIRMISH, app_test::USB_ENTER, 300),
                     Script_Control(SCREEN_LOCAL_ROOM, ID_ROW_PLAYER + 1, 0, 300),
                     Script_Entry(SCREEN_LOCAL_ROOM, PICK_COM, 300),
                     Script_Key(SCREEN_LOCAL_ROOM, app_test::USB_ENTER, 300)})
        .save(runs.file("skirmish.tvks"));
    g_picture = runs.file("torv.png");
    const ChildResult game = runs.Run_Inside("game", Game_Keeping_The_Battle_Frame,
                                             {{"TORV_SCRIPT", runs.file("skirmish.tvks")}});
    ASSERT_TRUE(game.exited) << game.out << game.err;
    ASSERT_EQ(game.status, 0) << game.out << game.err;
    ScreenPicture battle;
    ASSERT_TRUE(app_test::Read_Png(g_picture, &battle));
    ASSERT_EQ(battle.width, 640);
    ASSERT_EQ(battle.height, 480);

    const std::string data = runs.file("sim");
    Copy_Demo_Installation(data);
    const std::string simPicture = runs.file("sim.png");
    const ChildResult sim =
        app_test::Run_Program("torv-sim", {"--data", data, "--map", "DEMO.MAP", "--skirmish",
                                           "--ticks", "1", "--view", "--png-at", "1", simPicture});
    ASSERT_EQ(sim.status, 0) << sim.out << sim.err;
    ScreenPicture view;
    ASSERT_TRUE(app_test::Read_Png(simPicture, &view));
    ASSERT_EQ(view.width, 800);

    // The panel's own pictures are the same in both; what the panel shows
    // of the battle (the minimap's picture, the selection) may differ.
    int same = 0, black = 0, all = 0;
    for (int y = UPPER_PANEL_TOP_640; y < battle.height; ++y)
        for (int x = 0; x < battle.width; ++x) {
            const u32 shown = app_test::Pixel_At(battle, x, y);
            same += shown == app_test::Pixel_At(view, x + SHIFT_X, y + SHIFT_Y);
            black += shown == 0;
            ++all;
        }
    EXPECT_GT(same, all * 9 / 10) << same << " of " << all << " pixels as torv-sim draws them";
    EXPECT_LT(black, all / 10) << black << " black pixels where the panel belongs";
}

}  // namespace battle_panel
