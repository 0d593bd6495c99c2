// The end of a real battle as the game shows it: MISSION.MAP played with
// MISSION.ORD until its script wins, and the demo map's battle in which the
// local team's last units die. The pump opens the game-over panel with the
// outcome's title; the frame loop runs no tick behind it; its OK ends the
// battle and leaves a result row for every team that is not neutral.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "control/text/text_tables.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "core/shell/frame_loop.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/display/display_state.h"
#include "platform/clock.h"
#include "screens/campaign/mission_lines.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/lists/setup_lists.h"
#include "screens/score/score_results.h"
#include "sim/sim_run.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_mission.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr u32 GAME_OVER_LAST_TICK = 30000;
constexpr u32 GAME_OVER_RELEASE_SITE = 7;
// The frame loop's calls for the player's commands before OK is pressed.
constexpr i32 GAME_OVER_WAIT_CALLS = 12;

i32 commandCalls = 0;
// The tick and the scheduler's pass count when the panel opened, and how
// far they had gone when OK was pressed.
u32 openTick = 0, openPasses = 0, ticksShown = 0, passesShown = 0;

// The game's panels over the battle: their art is the installation's loose
// files (no pack is open in a battle), the screens registered.
void Ready_Panels() {
    // The battle's screen mode; the headless battle has none of its own.
    Screen_Width = 640;
    Screen_Height = 480;
    if (!MenuFont) {
        std::snprintf(Menu_Font_Face, sizeof Menu_Font_Face, "%s", "NanumGothic");
        if (!MenuFonts_Create()) std::_Exit(5);
    }
    Install_Panel_Manager();
    Install_Ingame_Screens();
}

// The pump's panel, the frame loop behind it until OK, and what OK left.
void Show_The_End() {
    Ready_Panels();
    Step_Game_Screens();
    Control* root = Panel_Root_Of(Main_Board());
    if (!root) std::_Exit(6);
    std::printf(
        "panel %d title %d shown %d\n", PanelManager.currentId, Game_Over_Title(GameResult),
        root->label[0] && std::string(root->label) == GetErrorMsg(Game_Over_Title(GameResult)) ? 1
                                                                                               : 0);
    // As the frame loop leaves it after the battle's last pass.
    SchedulerLastTick = GameTick;
    openTick = GameTick;
    openPasses = MajorScheduler->uniq;
    commandCalls = 0;
    Shell_Hooks.RepaintFrame = [](i32) {
        TicksSinceDraw = 0;
        return 1;
    };
    // Time passes while the panel shows; then OK is pressed.
    Shell_Hooks.RunUserCommands = [](i32) {
        Platform_Clock_Advance(40);
        if (++commandCalls == GAME_OVER_WAIT_CALLS) {
            ticksShown = GameTick - openTick;
            passesShown = MajorScheduler->uniq - openPasses;
            Control* ok = Panel_Root_Of(Main_Board())->FindChildById(ID_PANEL_OK);
            Close_Board_With(ok, ID_PANEL_OK);
        }
        return 0;
    };
    Run_Frame_Loop(LOCAL_TICKS_PER_BURST);
    std::printf("ticks %u passes %u state %d open %d\n", ticksShown, passesShown, GameLoopState,
                Main_Board() ? 1 : 0);
    // A row per team that is not neutral, in team order, by its player.
    i32 rows = 0, named = 1;
    for (i32 i = 0; i < GetGameInfoManager()->teamCount; ++i) {
        const TeamRecord* team = Team_At(i);
        if (!team || team->Kind() == TEAM_KIND_NEUTRAL) continue;
        named = named && rows < ScoreResults.count &&
                std::string(ScoreResults.records[rows].playerName) == team->playerName;
        ++rows;
    }
    std::printf("rows %d of %d named %d tab %d\n", ScoreResults.count, rows, named,
                ScoreResults.tab);
}

SimOptions Battle_Options(const std::string& data, const char* map) {
    SimOptions options;
    options.data = data;
    options.map = map;
    return options;
}

class GameOverBattle : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    template <class F>
    std::string In_Battle(const char* map, F play) {
        const std::string data = dir.file("demo");
        ChildResult r = Run_In_Child([&] {
            Sim_Battle battle;
            if (!battle.Begin(Battle_Options(data, map), stderr)) std::_Exit(2);
            play(battle);
            Show_The_End();
            std::fflush(stdout);
            std::_Exit(0);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
        return r.out;
    }
    TempDir dir;
};

TEST_F(GameOverBattle, TheMissionsVictoryShowsItsPanelAndOkEndsTheBattle) {
    const std::string out = In_Battle("MISSION.MAP", [](Sim_Battle& battle) {
        const std::vector<Cmd> orders = Demo_Mission_Orders();
        std::size_t next = 0;
        while (GameTick < GAME_OVER_LAST_TICK && GameLoopState != LOOP_VICTORY)
            battle.Tick(orders, &next);
    });
    EXPECT_NE(out.find("panel 71 title 4927 shown 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ticks 0 passes 0 state 2 open 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("rows 2 of 2 named 1 tab 1425\n"), std::string::npos) << out;
}

TEST_F(GameOverBattle, TheLocalTeamsFallShowsTheDefeat) {
    const std::string out = In_Battle("DEMO.MAP", [](Sim_Battle& battle) {
        // Every object of the local team dies the way the game kills one.
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (o && o->GetTeam() == 0 && o->IsUnit()) {
                o->Destroy();
                o->Release(0, GAME_OVER_RELEASE_SITE);
            }
        }
        std::size_t next = 0;
        for (i32 t = 0; t < 200 && GameLoopState != LOOP_DEFEAT; ++t) battle.Tick({}, &next);
    });
    EXPECT_NE(out.find("panel 71 title 4928 shown 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ticks 0 passes 0 state 2 open 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("rows 2 of 2 named 1 tab 1425\n"), std::string::npos) << out;
}

}  // namespace
