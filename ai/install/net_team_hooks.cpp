#include "ai/install/net_team_hooks.h"

#include "ai/team/team_hooks.h"
#include "ai/team/team_slots.h"
#include "netgame/setup/net_start.h"
#include "netgame/setup/net_team_hooks.h"

void Install_Net_Team_Hooks() {
    Net_Team_Hooks.registerTeamSlot = RegisterTeamSlot;
    Net_Team_Hooks.registerNeutralTeamSlot = RegisterNeutralTeamSlot;
    Net_Team_Hooks.createTeams = CreateTeams;
    Net_Team_Hooks.setStartResourcesByTribe = SetStartResourcesByTribe;
    Team_Hooks.networkDefeatOption = [] { return Net_Session_Switches.defeatRule; };
}
