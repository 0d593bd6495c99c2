// The front end played with the pointer, headless, under the default
// renderer (Direct3D, flipped pages) and under the software one: the main
// menu's commands swept over and clicked, the skirmish room's row 1 made
// "COM" through its drop-down list after the pointer left the list and came
// back, the battle won, the pointer swept over the game-over box and the
// battle under it, the score screen's tabs clicked, then the campaign window
// and the load window over it. Whenever the game has caught up with a step, the
// screen must show exactly what a full repaint of the same screen shows:
// no strip of an older picture, no erased part of the new one.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "control/repaint/refresh_regions.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_hooks.h"
#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "netgame/room/room_controls.h"
#include "netgame/setup/local_setup.h"
#include "platform/screen_capture.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/soft/raster.h"
#include "screens/campaign/campaign_screens.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/room/local_room_screen.h"
#include "screens/score/score_results.h"
#include "screens/score/score_screen.h"
#include "sim/play_script.h"
#include "tests/app/torv_play_runs.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

namespace pointer_run {

constexpr i32 PICK_COM = 1;
constexpr i32 COMPUTER_TEAM = 1;
constexpr u32 DEFEAT_TICK = 20;
// The pause of a person between two steps (the next step also waits until
// the screen has been compared since the last).
constexpr u16 STEP_MS = 1500;

ShellHookFn realRun = nullptr;
// The steps left and the screen when the screen was last compared.
std::pair<std::size_t, i32> compared{~std::size_t{0}, 0};
bool listSwept = false;

i32 Shown_Screen() {
    return Panel_Open() ? PanelManager.currentId : -1;
}

// The whole screen repainted, on every page, from a viewport on the whole
// screen: through the menus' update, or through the battle's frame while a
// battle is on the screen.
void Repaint_Whole_Screen() {
    if (Driver_Table.Drv_Set_Viewport) Clear_Screen();
    Run_Hook(Shell_Hooks.Mark_Whole_Screen);
    for (int page = 0; page < 2; ++page)
        Run_Hook(battleRunning ? Shell_Hooks.RepaintFrame : Shell_Hooks.Update_Menu_Screen);
}

// Both pages, the refresh lists and the drivers' viewports, put back after
// the full repaint: the game goes on from the pictures and the state it made
// itself, stale parts included.
struct DrawnState {
    DrawnState() {
        for (int p = 0; p < 2; ++p) {
            pages[p].resize(static_cast<std::size_t>(Screen_Width) * Screen_Height);
            Driver_Table.Drv_Get_Image(p, 0, 0, pages[p].data(), static_cast<u16>(Screen_Width),
                                       static_cast<u16>(Screen_Height));
        }
    }
    ~DrawnState() {
        for (int p = 0; p < 2; ++p)
            Driver_Table.Drv_Put_Image(p, 0, 0, pages[p].data(), static_cast<u16>(Screen_Width),
                                       static_cast<u16>(Screen_Height));
        RefreshLists[0] = lists[0];
        RefreshLists[1] = lists[1];
        RefreshPage = page;
        AddList = add;
        RepaintList = repaint;
        TicksSinceDraw = requests;
        Raster_Viewport = softViewport;
        D3D_State.viewport = d3dViewport;
        D3D_State.clearRect = d3dClear;
        D3D_State.viewportDirty = true;
    }
    DrawnState(const DrawnState&) = delete;
    DrawnState& operator=(const DrawnState&) = delete;

    std::vector<u16> pages[2];
    RefreshList lists[2] = {RefreshLists[0], RefreshLists[1]};
    i32 page = RefreshPage;
    RefreshList* add = AddList;
    RefreshList* repaint = RepaintList;
    i32 requests = TicksSinceDraw;
    RasterViewport softViewport = Raster_Viewport;
    D3DVIEWPORT2 d3dViewport = D3D_State.viewport;
    D3DRECT d3dClear = D3D_State.clearRect;
};

// The screen against a full repaint of it: the pixels that differ and the
// box around them.
void Compare_With_Full_Repaint() {
    ScreenPicture shown, full;
    if (!Platform_Screen_Capture(&shown)) return;
    {
        const DrawnState drawn;
        Repaint_Whole_Screen();
        if (!Platform_Screen_Capture(&full)) return;
    }
    int differ = 0, x0 = shown.width, y0 = shown.height, x1 = -1, y1 = -1;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * shown.width + x) * 3;
            if (shown.rgb[i] == full.rgb[i] && shown.rgb[i + 1] == full.rgb[i + 1] &&
                shown.rgb[i + 2] == full.rgb[i + 2])
                continue;
            ++differ;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    std::printf("compared %d %d (%d,%d)-(%d,%d)\n", Shown_Screen(), differ, x0, y0, x1, y1);
}

// The room's drop-down list is left by the pointer and come back to, on the
// way to its "COM" row. Should that close it, the run ends: its row could
// never be chosen.
bool Sweep_Out_Of_The_List() {
    static std::size_t sweptAt = 0;
    Control* list = PanelManager.openDropDown;
    const bool open = list && list->shown && PanelManager.currentId == SCREEN_LOCAL_ROOM;
    if (listSwept) {
        if (!open && Play_Script_Left() == sweptAt) {
            std::printf("the pointer closed the list\n");
            GameLoopState = LOOP_QUIT;
        }
        return false;
    }
    if (!open) return false;
    listSwept = true;
    sweptAt = Play_Script_Left();
    Play_Script_Move_Pointer(list->Right() + 120, list->Bottom() + 60);
    Play_Script_Move_Pointer((list->Left() + list->Right()) / 2, list->Bottom() - 4);
    compared = {~std::size_t{0}, 0};
    return true;
}

const std::vector<KeyScriptStep>& Steps() {
    static const std::vector<KeyScriptStep> steps = {
        // Over every command of the main menu, up and down; the skirmish's.
        Script_Click(SCREEN_MAIN_MENU, 166, 130, STEP_MS),
        Script_Click(SCREEN_MAIN_MENU, 166, 585, STEP_MS),
        Script_Control(SCREEN_MAIN_MENU, CMD_SKIRMISH, 0, STEP_MS),
        Script_Key(SCREEN_SKIRMISH, app_test::USB_ENTER, STEP_MS),
        Script_Control(SCREEN_LOCAL_ROOM, ID_ROW_PLAYER + 1, 0, STEP_MS),
        Script_Entry(SCREEN_LOCAL_ROOM, PICK_COM, STEP_MS),
        Script_Key(SCREEN_LOCAL_ROOM, app_test::USB_ENTER, STEP_MS),
        // Over the battle and the box, then the box's OK by its key.
        Script_Click(PANEL_GAME_OVER, 120, 120, STEP_MS),
        Script_Click(PANEL_GAME_OVER, 700, 420, STEP_MS),
        Script_Key(PANEL_GAME_OVER, app_test::USB_ENTER, STEP_MS),
        Script_Control(SCREEN_SCORE, ID_SCORE_TAB_UNITS, 0, STEP_MS),
        Script_Control(SCREEN_SCORE, SCORE_TAB_OVERVIEW, 0, STEP_MS),
        Script_Key(SCREEN_SCORE, app_test::USB_ESC, STEP_MS),
        Script_Control(SCREEN_MAIN_MENU, CMD_CAMPAIGN, 0, STEP_MS),
        Script_Control(SCREEN_CAMPAIGN, CMD_LOAD_GAME, 0, STEP_MS),
        Script_Click(SCREEN_LOAD_GAME, 400, 300, STEP_MS),
        Script_Key(SCREEN_LOAD_GAME, app_test::USB_ESC, STEP_MS),
        Script_Key(SCREEN_MAIN_MENU, app_test::USB_ESC, STEP_MS),
    };
    return steps;
}

// Before a control is clicked the pointer rests on it a while, as a
// person's does: the button lights up, its help balloon shows. (The ring
// keeps one move record for a run of moves, with the first move's point:
// a last small move, once the game has taken the run, tells where the
// pointer came to rest.)
bool Rest_On_The_Next_Control() {
    static std::size_t restedAt = 0, settledAt = 0;
    const std::size_t left = Play_Script_Left();
    if (left == 0 || left == settledAt) return false;
    const KeyScriptStep& next = Steps()[Steps().size() - left];
    if (next.action != SCRIPT_CONTROL || next.screen != Shown_Screen()) return false;
    const Control* c = FindCtrl(Main_Board(), next.key);
    if (!c) return false;
    const i32 x = (c->Left() + c->Right()) / 2, y = (c->Top() + c->Bottom()) / 2;
    if (left == restedAt) {
        settledAt = left;
        Play_Script_Move_Pointer(x + 1, y);
    } else {
        restedAt = left;
        Play_Script_Move_Pointer(x, y);
    }
    compared = {~std::size_t{0}, 0};
    return true;
}

// Once the game has drained the input of a step and drawn what it changed.
i32 Watch_Run(i32 arg) {
    const i32 more = realRun ? realRun(arg) : 0;
    // The pointer moved here is compared once the game has followed it.
    if (more || Sweep_Out_Of_The_List() || Rest_On_The_Next_Control()) return more;
    const bool pending = battleRunning
                             ? TicksSinceDraw != 0
                             : Shell_Hooks.Refresh_Pending && Shell_Hooks.Refresh_Pending(0);
    // A board's screen, each time a step was taken or another screen opened
    // (the running battle repaints its whole view every frame anyway).
    const std::pair<std::size_t, i32> now{Play_Script_Left(), Shown_Screen()};
    if (pending || !Panel_Open() || now == compared) return more;
    compared = now;
    Compare_With_Full_Repaint();
    return more;
}

// The next step waits until the screen it is taken on has been compared
// since the last step, however long a loaded machine takes to draw it.
bool Screen_Compared() {
    const std::size_t left = Play_Script_Left();
    if (left == 0) return true;
    const i32 screen = Shown_Screen();
    return Steps()[Steps().size() - left].screen != screen ||
           compared == std::pair<std::size_t, i32>{left, screen};
}

void Install_Watches() {
    Install_Torv_Hooks();
    realRun = Shell_Hooks.RunUserCommands;
    Shell_Hooks.RunUserCommands = Watch_Run;
    // The computer team's units die at an early tick: the battle is won.
    app_test::Defeat_Team_At(COMPUTER_TEAM, DEFEAT_TICK, [] {
        std::printf("row 1 %s\n",
                    Get_Local_Slot_Table()[1].state == SLOT_COMPUTER ? "COM" : "not COM");
    });
    Play_Script_Begin(Steps());
    Play_Script_Wait_For(Screen_Compared);
}

// Per screen compared, the most pixels that differed from the full repaint.
std::map<i32, int> Worst_Per_Screen(const std::string& out) {
    std::map<i32, int> worst;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        int screen = 0, differ = 0;
        if (std::sscanf(line.c_str(), "compared %d %d", &screen, &differ) != 2) continue;
        worst[screen] = std::max(worst[screen], differ);
    }
    return worst;
}

class PointerScreens : public ::testing::TestWithParam<const char*> {};

TEST_P(PointerScreens, EveryScreenShowsWhatItsFullRepaintShows) {
    app_test::TorvRuns runs;
    const std::string renderer = GetParam();
    const ChildResult r = runs.Run_Inside("play", Install_Watches, {{"RENDER3D", renderer}});
    ASSERT_TRUE(r.exited) << r.out << r.err;
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("row 1 COM\n"), std::string::npos) << r.out;
    const std::map<i32, int> worst = Worst_Per_Screen(r.out);
    for (i32 screen : {SCREEN_MAIN_MENU, SCREEN_SKIRMISH, SCREEN_LOCAL_ROOM, PANEL_GAME_OVER,
                       SCREEN_SCORE, SCREEN_CAMPAIGN, SCREEN_LOAD_GAME}) {
        ASSERT_EQ(worst.count(screen), 1u) << "screen " << screen << " was never compared\n"
                                           << r.out;
        EXPECT_EQ(worst.at(screen), 0) << "screen " << screen << "\n" << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, PointerScreens, ::testing::Values("DIRECT3D", "SOFTWARE"));

}  // namespace pointer_run
