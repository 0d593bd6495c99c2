// The game menus over the demo battle, as the player walks them: Escape
// opens the single game's menu, every panel it leads to (briefing, leave
// confirmation, options and their second page, the save and load lists)
// keeps the game standing still, and the battle runs on once the menu is
// left. Leaving a network game ends the battle and leaves a result row for
// every team that is not neutral.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "control/command/user_cmd.h"
#include "control/command/user_cmd_exec.h"
#include "core/shell/frame_loop.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/display/display_state.h"
#include "platform/clock.h"
#include "screens/campaign/mission_lines.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/game_menus.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/lists/setup_lists.h"
#include "screens/saveload/saveload_screens.h"
#include "screens/score/score_results.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_orders.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr u32 WARM_UP_TICKS = 40;
constexpr i16 ESCAPE = -1;
constexpr i16 KEY_ENTER = 28;
constexpr i16 Digit(i32 n) {
    return static_cast<i16>(1 + n);
}
// The frame loop's calls between two steps of the walk, and after it.
constexpr i32 CALLS_PER_STEP = 3;
constexpr i32 CALLS_AFTER = 12;
// A walk that gets stuck ends the loop instead of hanging the test.
constexpr i32 CALLS_MAX = 400;

struct Step {
    i32 panel;
    i16 key;
};
// Through every panel the single game menu opens, and back to the battle.
constexpr Step WALK[] = {
    {SCREEN_SINGLE_GAME_MENU, Digit(5)}, {SCREEN_BRIEFING_TEXT, KEY_ENTER},
    {SCREEN_SINGLE_GAME_MENU, Digit(6)}, {SCREEN_LEAVE_SINGLE_GAME, ESCAPE},
    {SCREEN_SINGLE_GAME_MENU, Digit(4)}, {SCREEN_SINGLE_GAME_OPTIONS, Digit(2)},
    {SCREEN_MORE_GAME_OPTIONS, ESCAPE},  {SCREEN_SINGLE_GAME_OPTIONS, ESCAPE},
    {SCREEN_SINGLE_GAME_MENU, Digit(3)}, {SCREEN_SAVE_GAME, ESCAPE},
    {SCREEN_SINGLE_GAME_MENU, Digit(2)}, {SCREEN_LOAD_IN_GAME, ESCAPE},
    {SCREEN_SINGLE_GAME_MENU, ESCAPE},
};

void Ready_Menu_Panels() {
    Screen_Width = 640;
    Screen_Height = 480;
    if (!MenuFont) {
        std::snprintf(Menu_Font_Face, sizeof Menu_Font_Face, "%s", "NanumGothic");
        if (!MenuFonts_Create()) std::_Exit(5);
    }
    Install_Panel_Manager();
    Install_Ingame_Screens();
    Install_SaveLoad_Screens();
}

void Press_Menu_Key(i16 key) {
    Control* board = Main_Board();
    if (!board) return;
    if (key == ESCAPE) return Close_Board_With(board, RESULT_NO_CHOICE);
    InputEvent e;
    e.kind = IK_KEY;
    e.key = key;
    board->HandleEvent(&e, CODE_PASS);
}

u64 frozenHash = 0;
u32 frozenTick = 0;
std::size_t walked = 0;
i32 calls = 0, afterCalls = 0, mismatches = 0;
std::string seen;

// Each few calls of the frame loop: the game has not moved while a panel
// is open; the next step of the walk.
i32 Walk_Menus(i32) {
    Platform_Clock_Advance(40);
    if (calls > CALLS_MAX) GameLoopState = LOOP_BATTLE_OVER;
    if (walked == std::size(WALK)) {
        if (++afterCalls == CALLS_AFTER) GameLoopState = LOOP_BATTLE_OVER;
        return 0;
    }
    if (++calls % CALLS_PER_STEP) return 0;
    if (!Panel_Open()) return 0;
    if (GameTick != frozenTick || Hash_Game_State() != frozenHash) ++mismatches;
    seen += std::to_string(PanelManager.currentId) + " ";
    if (PanelManager.currentId != WALK[walked].panel) return 0;
    Press_Menu_Key(WALK[walked++].key);
    return 0;
}

class IngameMenusBattle : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    template <class F>
    std::string In_Battle(F play) {
        const std::string data = dir.file("demo");
        ChildResult r = Run_In_Child([&] {
            Sim_Battle battle;
            Begin_Demo_Battle(battle, data);
            const std::vector<Cmd> orders = Demo_Orders();
            std::size_t next = 0;
            while (GameTick < WARM_UP_TICKS) battle.Tick(orders, &next);
            Ready_Menu_Panels();
            play(battle);
            std::fflush(stdout);
            std::_Exit(0);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
        return r.out;
    }
    TempDir dir;
};

TEST_F(IngameMenusBattle, ASkirmishStandsStillUnderEveryPanelOfItsMenu) {
    const std::string out = In_Battle([](Sim_Battle&) {
        UserCmd escape{};
        escape.code = UC_ESCAPE;
        ExecUserCommand(&escape);
        std::printf("requested %d\n", NextPanelId);
        SchedulerLastTick = GameTick;
        frozenTick = GameTick;
        frozenHash = Hash_Game_State();
        Shell_Hooks.RepaintFrame = [](i32) {
            TicksSinceDraw = 0;
            return 1;
        };
        Shell_Hooks.RunUserCommands = Walk_Menus;
        Run_Frame_Loop(LOCAL_TICKS_PER_BURST);
        std::printf("walked %zu mismatches %d open %d\n", walked, mismatches, Panel_Open() ? 1 : 0);
        std::printf("seen %s\n", seen.c_str());
        std::printf("moved after %d\n", GameTick > frozenTick && Hash_Game_State() != frozenHash);
    });
    EXPECT_NE(out.find("requested 57\n"), std::string::npos) << out;
    EXPECT_NE(out.find("walked 13 mismatches 0 open 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("seen 57 56 57 59 57 58 55 58 57 9 57 82 57 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("moved after 1\n"), std::string::npos) << out;
}

i32 menuCalls = 0, netUpdates = 0;
void (*realNetUpdate)() = nullptr;

// A network game goes on behind its menu: the frame loop keeps running the
// network update (which drives its frame clock) and the machines' lists
// while the menu is open.
TEST_F(IngameMenusBattle, ANetworkGameRunsOnUnderItsMenu) {
    const std::string out = In_Battle([](Sim_Battle&) {
        GetGameInfoManager()->gameType = GAME_NETWORK;
        realNetUpdate = Network_Hooks.netFrameUpdate;
        Network_Hooks.netFrameUpdate = [] {
            netUpdates += Panel_Open() && PanelManager.currentId == SCREEN_NET_GAME_MENU;
            if (realNetUpdate) realNetUpdate();
        };
        UserCmd escape{};
        escape.code = UC_ESCAPE;
        ExecUserCommand(&escape);
        std::printf("requested %d\n", NextPanelId);
        SchedulerLastTick = GameTick;
        Shell_Hooks.RepaintFrame = [](i32) {
            TicksSinceDraw = 0;
            return 1;
        };
        Shell_Hooks.RunUserCommands = [](i32) {
            Platform_Clock_Advance(40);
            if (++menuCalls == CALLS_AFTER) GameLoopState = LOOP_BATTLE_OVER;
            return 0;
        };
        Run_Frame_Loop(LOCAL_TICKS_PER_BURST);
        std::printf("open %d updates %d\n", PanelManager.currentId, netUpdates > 0);
    });
    EXPECT_NE(out.find("requested 52\n"), std::string::npos) << out;
    EXPECT_NE(out.find("open 52 updates 1\n"), std::string::npos) << out;
}

TEST_F(IngameMenusBattle, LeavingANetworkGameEndsItWithARowPerTeam) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        GetGameInfoManager()->gameType = GAME_NETWORK;
        Net_Setup.connectionKind = CONNECT_ONLINE;
        Front_Frame_Hooks.sendLeaveGame = [] { std::printf("lobby told\n"); };
        SetNextPanel(SCREEN_LEAVE_NET_GAME, SCREEN_NET_GAME_MENU);
        Step_Game_Screens();
        std::printf("open %d\n", PanelManager.currentId);
        Press_Menu_Key(KEY_ENTER);
        Step_Game_Screens();
        i32 teams = 0;
        for (i32 i = 0; i < GetGameInfoManager()->teamCount; ++i)
            if (Team_At(i) && Team_At(i)->Kind() != TEAM_KIND_NEUTRAL) ++teams;
        std::printf("rows %d of %d tab %d lobby %d next %d\n", ScoreResults.count, teams,
                    ScoreResults.tab, ReturnToLobbyFlag, NextPanelId);
        std::size_t next = 0;
        for (i32 t = 0; t < 50 && GameLoopState != LOOP_BATTLE_OVER; ++t) battle.Tick({}, &next);
        std::printf("state %d\n", GameLoopState);
    });
    EXPECT_NE(out.find("open 53\n"), std::string::npos) << out;
    EXPECT_NE(out.find("lobby told\n"), std::string::npos) << out;
    EXPECT_NE(out.find("rows 2 of 2 tab 1425 lobby 1 next -1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("state 2\n"), std::string::npos) << out;
}

}  // namespace
