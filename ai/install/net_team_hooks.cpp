#include "ai/install/net_team_hooks.h"

#include "ai/team/team_hooks.h"
#include "ai/team/team_slots.h"
#include "netgame/setup/net_setup_records.h"
#include "netgame/setup/net_start.h"
#include "netgame/setup/net_team_hooks.h"

void Install_Net_Team_Hooks() {
    Net_Team_Hooks.registerTeamSlot = RegisterTeamSlot;
    Net_Team_Hooks.registerNeutralTeamSlot = RegisterNeutralTeamSlot;
    Net_Team_Hooks.createTeams = CreateTeams;
    Net_Team_Hooks.setStartResourcesByTribe = SetStartResourcesByTribe;
    Team_Hooks.networkDefeatOption = [] { return Net_Session_Switches.defeatRule; };
    // The session takes the game type from the room's settings, a
    // skirmish's and a network game's alike.
    Team_Hooks.isHeroGame = [] {
        return Net_Session_Switches.gameType == GAMETYPE_HERO_WARS ? 1 : 0;
    };
}
