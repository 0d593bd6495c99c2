// The map a battle starts on, as the outer loop asks for it after the front
// end: a network game's is the room's set-up block's, a skirmish's its own
// set-up room's, and a game of no such type has none.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/shell/game_info.h"
#include "core/shell/shell_hooks.h"
#include "netgame/setup/local_setup.h"
#include "netgame/setup/net_setup_block.h"
#include "screens/campaign/campaign_state.h"
#include "screens/start/start_teams.h"

namespace {

TEST(BattleMapFile, EachGameTypeStartsOnTheMapOfItsOwnSetUp) {
    const GameSettingsHooks kept = Game_Settings_Hooks;
    Install_Game_Start();
    CreateGameInfoManager();
    std::snprintf(Get_Net_Game_Settings()->mapPath, sizeof Get_Net_Game_Settings()->mapPath, "%s",
                  ".\\Map\\NET4.MAP");
    std::snprintf(Get_Local_Game_Settings()->mapPath, sizeof Get_Local_Game_Settings()->mapPath,
                  "%s", ".\\Map\\DEMO.MAP");
    const struct {
        i32 type;
        const char* map;
    } cases[] = {
        {GAME_NETWORK, ".\\Map\\NET4.MAP"},
        {GAME_SKIRMISH, ".\\Map\\DEMO.MAP"},
        {GAME_NONE, nullptr},
    };
    for (const auto& c : cases) {
        GetGameInfoManager()->gameType = c.type;
        const char* map = Get_Current_Game_Settings();
        if (c.map)
            EXPECT_STREQ(map, c.map) << c.type;
        else
            EXPECT_EQ(map, nullptr) << c.type;
    }
    Game_Settings_Hooks = kept;
}

}  // namespace
