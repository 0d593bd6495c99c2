// A campaign stage whose goal is met before its first tick (its victory
// trigger holds from the start): the battle still ends on its game-over box
// at once instead of running on without a result.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "screens/install/torv_install.h"
#include "tests/app/torv_play_runs.h"
#include "tools/demo/demo_campaign.h"
#include "tools/demo/demo_trigger.h"
#include "ui/panel/panel_manager.h"

namespace early_result {

// Far more ticks than a result decided at the start needs.
constexpr u32 TICK_LIMIT = 300;

ShellHookFn realStart = nullptr;
ShellHookFn realTick = nullptr;

i32 Watch_Start(i32 id) {
    const i32 r = realStart ? realStart(id) : 1;
    std::printf("screen %d at tick %u\n", PanelManager.currentId, GameTick);
    return r;
}

i32 Stop_A_Battle_Without_Result(i32 arg) {
    const i32 r = realTick ? realTick(arg) : 1;
    if (GameTick >= TICK_LIMIT) {
        std::printf("no result by tick %u\n", GameTick);
        std::fflush(stdout);
        std::_Exit(3);
    }
    return r;
}

// A-1 with its victory trigger holding from the start.
void Won_At_Once_Stage() {
    using namespace demo_trigger;
    mapfile::MapFile m = Demo_Stage_Map_File(0, 0);
    for (mapfile::Trigger& t : m.triggers.triggers)
        if (t.action == PLAYER_WINS)
            t = Make_Trigger("victory", ONCE, {ALWAYS}, {PLAYER_WINS, PLAYER});
    const std::string path =
        std::string(DEMO_CAMPAIGN_FOLDER) + "/" + Demo_Stage_Name(0, 0) + ".map";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << mapfile::Str(m);
}

void Early_Result_Game() {
    Won_At_Once_Stage();
    Install_Torv_Hooks();
    app_test::Install_Fast_Game();
    realStart = Shell_Hooks.PanelManagerStartPanel;
    Shell_Hooks.PanelManagerStartPanel = Watch_Start;
    realTick = Shell_Hooks.Battle_Tick_Done;
    Shell_Hooks.Battle_Tick_Done = Stop_A_Battle_Without_Result;
}

TEST(TorvEarlyResult, AStageWonBeforeItsFirstTickEndsOnItsGameOverBox) {
    app_test::TorvRuns runs;
    Key_Script_File(app_test::First_Stage_Script()).save(runs.file("early.tvks"));
    const ChildResult r =
        runs.Run_Inside("early", Early_Result_Game, {{"TORV_SCRIPT", runs.file("early.tvks")}});
    ASSERT_TRUE(r.exited) << r.out << r.err;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("no result"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("screen 71 at tick"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("screen 78"), std::string::npos) << r.out;
}

}  // namespace early_result
