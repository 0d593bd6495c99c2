// The outer loop in a child on the demo installation: a quick load that
// cannot be read tells the player why and comes back to the front end; a
// campaign continued after its battle opens its next screen instead of the
// main menu, once; the light effects switch.
#include "core/shell/outer_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/shell/game_state.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "tests/shell/shell_support.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"

namespace {

// In the child: the headless game started in the installation folder.
void Start_Headless_Game(const TempDir& install) {
    setenv("TORV_BACKEND", "headless", 1);
    if (chdir(install.path().c_str()) != 0) std::_Exit(90);
    shelltest::Fresh_Child();
    if (!Init_System(nullptr, &Game_Window) || !InitGameData()) std::_Exit(91);
}

// The stand-in front end: the first visit asks for the quick load, the
// second quits.
struct FrontEnd : Panel {
    int visits = 0;
    void Step() override {
        GameLoopState = ++visits == 1 ? LOOP_QUICK_LOAD : LOOP_QUIT;
        state = PANEL_FINISHED;
    }
} frontEnd;

TEST(OuterLoop, AFailedQuickLoadReturnsToTheFrontEnd) {
    TempDir install;
    Copy_Demo_Installation(install.path());
    ChildResult r = Run_In_Child([&] {
        Start_Headless_Game(install);
        CreateGameInfoManager();
        Shell_Hooks.PanelManagerStartPanel = [](i32 id) {
            std::printf("front end %d\n", id);
            _mainPanel = &frontEnd;
            return 1;
        };
        Shell_Hooks.PanelManagerEndPanel = [](i32) {
            _mainPanel = nullptr;
            return 1;
        };
        Shell_Hooks.NetReset = [](i32) {
            std::printf("reset\n");
            return 1;
        };
        Shell_Hooks.PathMap_Destroy = [](i32) {
            std::printf("end game\n");
            return 1;
        };
        const OuterLoopEnd end = Run_Outer_Loop();
        std::printf("end %d state %d\n", end, GameLoopState);
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.out,
              "reset\nfront end 1\nend game\n"  // the load is chosen: the pass ends
              "reset\nend game\n"               // the file is not there: back
              "reset\nfront end 1\nend game\nend 0 state 3\n")
        << r.err;
    EXPECT_NE(r.err.find("MessageBox [TORV]: Can't load the saved game.\n"), std::string::npos)
        << r.err;
}

// A stand-in screen that ends at its first step.
struct OneStepScreen : Panel {
    void Step() override { state = PANEL_FINISHED; }
} oneStep;

// Every screen the front end starts is the stand-in, its number printed.
void Use_One_Step_Screens() {
    Shell_Hooks.PanelManagerStartPanel = [](i32 id) {
        std::printf("screen %d\n", id);
        oneStep.state = 0;
        _mainPanel = &oneStep;
        return 1;
    };
    Shell_Hooks.PanelManagerEndPanel = [](i32) {
        _mainPanel = nullptr;
        return 1;
    };
}

TEST(OuterLoop, AContinuedCampaignOpensItsNextScreenOnce) {
    TempDir install;
    Copy_Demo_Installation(install.path());
    ChildResult r = Run_In_Child([&] {
        Start_Headless_Game(install);
        Use_One_Step_Screens();
        static i32 continues = 1;
        Front_End_Hooks.continueCampaign = [] { return continues-- > 0 ? 10 : 0; };
        MenuEntry();
        MenuEntry();
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.out, "screen 10\nscreen 1\n") << r.err;
}

// The front end after a battle, on stand-in screens: the score screen comes
// first when 1 to 8 rows wait for it, and the rows are gone after it.
TEST(OuterLoop, APendingScoreScreenComesBeforeTheMainMenu) {
    TempDir install;
    Copy_Demo_Installation(install.path());
    for (const i32 rows : {2, 8, 0, 9}) {
        SCOPED_TRACE(rows);
        ChildResult r = Run_In_Child([&] {
            Start_Headless_Game(install);
            Use_One_Step_Screens();
            static i32 pending;
            pending = rows;
            Front_End_Hooks.pendingScoreCount = [] { return pending; };
            Front_End_Hooks.clearScoreCount = [] { pending = 0; };
            MenuEntry();
            std::printf("rows %d\n", pending);
            std::fflush(stdout);
            std::_Exit(0);
        });
        ASSERT_TRUE(r.exited) << r.err;
        const bool shown = rows >= 1 && rows <= 8;
        EXPECT_EQ(r.out, shown ? "screen 78\nscreen 1\nrows 0\n"
                               : "screen 1\nrows " + std::to_string(rows) + "\n")
            << r.err;
    }
}

TEST(OuterLoop, AScoreScreenThatCannotStartIsFatal) {
    TempDir install;
    Copy_Demo_Installation(install.path());
    ChildResult r = Run_In_Child([&] {
        Start_Headless_Game(install);
        Shell_Hooks.PanelManagerStartPanel = [](i32) { return 0; };
        Front_End_Hooks.pendingScoreCount = [] { return 2; };
        MenuEntry();
        std::printf("returned\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_EQ(r.out.find("returned"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Library Error# 53984573"), std::string::npos) << r.err;
}

TEST(LightEffects, OnAndOff) {
    EXPECT_EQ(Set_Light_Effects(7), 1);
    EXPECT_FLOAT_EQ(Light_Ambient, 0.3f);
    EXPECT_EQ(Light_Flag_Shading + Light_Flag_Dynamic, 2);
    EXPECT_EQ(Set_Light_Effects(0), 0);
    EXPECT_FLOAT_EQ(Light_Ambient, 0.5f);
    EXPECT_EQ(Light_Flag_Shading + Light_Flag_Dynamic, 0);
}

}  // namespace

// After a lobby game's battle the lobby window opens, with the ignore list
// cleared first, and a campaign waiting to continue is not asked about; the
// next front end is the main menu again.
TEST(OuterLoop, ALobbyGamesBattleReturnsToTheLobbyWindow) {
    TempDir install;
    Copy_Demo_Installation(install.path());
    ChildResult r = Run_In_Child([&] {
        Start_Headless_Game(install);
        Use_One_Step_Screens();
        static i32 lobbyGames = 1;
        Front_End_Hooks.returnToLobby = [] { return lobbyGames-- > 0 ? 48 : 0; };
        Front_End_Hooks.continueCampaign = [] {
            std::printf("campaign asked\n");
            return 0;
        };
        Shell_Hooks.Clear_Ignore_List = [](i32) {
            std::printf("ignore list cleared\n");
            return 1;
        };
        MenuEntry();
        MenuEntry();
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.out,
              "ignore list cleared\nscreen 48\nignore list cleared\n"
              "campaign asked\nscreen 1\nignore list cleared\n")
        << r.err;
}
