#include "netgame/setup/net_start.h"

#include "core/shell/game_info.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_hooks.h"
#include "netgame/setup/local_setup.h"

NetSessionSwitches Net_Session_Switches;

i32 NetStartGame(const NetSession*, i32) {
    const GameInfoManager* gim = GetGameInfoManager();
    if (!gim || gim->gameType != GAME_SKIRMISH) return 1;
    const NetGameSettings* g = Get_Local_Game_Settings();
    Net_Session_Switches.gameType = g->gameType;
    Net_Session_Switches.gameClock = g->options[OPTION_SHOW_GAME_CLOCK];
    return 1;
}

// Between games the session forgets its switches, so a skirmish's clock
// does not show in the campaign played after it.
i32 NetReset_Switches(i32) {
    Net_Session_Switches = {};
    return 1;
}

void Install_Net_Start() {
    Network_Hooks.netStartGame = NetStartGame;
    Shell_Hooks.NetReset = NetReset_Switches;
    Game_Info_Hooks.showGameClock = [] { return Net_Session_Switches.gameClock != 0 ? 1 : 0; };
}
