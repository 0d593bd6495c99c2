#include "netgame/setup/net_start.h"

#include "core/shell/game_info.h"
#include "core/shell/net_calls.h"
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

void Install_Net_Start() {
    Network_Hooks.netStartGame = NetStartGame;
    Game_Info_Hooks.showGameClock = [] { return Net_Session_Switches.gameClock != 0 ? 1 : 0; };
}
