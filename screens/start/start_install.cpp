/*
 * Plugs the start of a battle into the shell, team, settings and network hooks, and sets the
 * battle's speed. The hooks answer from the set-up room's slots and settings at the time they are
 * called, so nothing is copied at installation.
 */
#include "ai/team/team_hooks.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_hooks.h"
#include "netgame/setup/local_setup.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_start.h"
#include "netgame/setup/net_team_hooks.h"
#include "screens/campaign/campaign_state.h"
#include "screens/options/option_records.h"
#include "screens/rows/player_rows.h"
#include "screens/start/start_teams.h"

namespace {

// The name of the set-up room's human player with the id.
const char* Local_Player_Name(i32 playerId) {
    // Id 0 stands for no player; without this test it could match a human slot whose id is still
    // 0.
    if (playerId == 0) return nullptr;
    const NetSlot* slots = Get_Local_Slot_Table();
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i)
        if (slots[i].state == SLOT_HUMAN && slots[i].playerId == playerId) return slots[i].name;
    return nullptr;
}

// The skirmish's current settings record begins with its map path.
const char* Local_Settings() {
    return Get_Local_Game_Settings()->mapPath;
}

// A network game's map is the one of the room's set-up block.
const char* Net_Settings() {
    return Get_Net_Game_Settings()->mapPath;
}

}  // namespace

i32 Start_SetGameSpeed(i32 loading) {
    const GameInfoManager* gim = GetGameInfoManager();
    // A skirmish being loaded skips this and keeps the remembered speed. The speed is clamped
    // before the cast to a byte: 300 becomes 255, where the bare cast would give 44. As the result
    // is stored, later battles inherit it.
    if (!loading && gim && gim->gameType == GAME_SKIRMISH) {
        const i32 speed = Get_Local_Game_Settings()->gameSpeed;
        Remembered_Game_Speed = static_cast<u8>(speed < 0 ? 0 : speed > 255 ? 255 : speed);
    }
    return Options_SetGameSpeed(Remembered_Game_Speed);
}

void Install_Game_Start() {
    Shell_Hooks.StartGame_Teams = StartGame_Teams;
    Team_Hooks.localPlayerName = Local_Player_Name;
    Team_Hooks.allowedSideMask = [](i32 teamIndex) {
        const GameInfoManager* gim = GetGameInfoManager();
        // Outside a skirmish the answer is 0, so masks left from an earlier skirmish have no
        // effect on other games.
        return gim && gim->gameType == GAME_SKIRMISH ? Skirmish_Random_Sides(teamIndex) : 0;
    };
    Game_Settings_Hooks.localSettings = Local_Settings;
    Game_Settings_Hooks.networkSettings = Net_Settings;
    Install_Net_Start();
    Net_Team_Hooks.pickAllowedFaction = Pick_Allowed_Faction;
}
