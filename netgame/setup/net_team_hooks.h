// What the network start asks of the teams and the faction choice, whose
// libraries lie above this one; ai/ and the game start fill these at
// start-up. Empty, nothing is registered or created and a random faction
// stays unresolved.
#pragma once

#include "platform/types.h"

struct MakeTeamInfo;

struct NetTeamHooks {
    i32 (*registerTeamSlot)(const MakeTeamInfo* description) = nullptr;
    i32 (*registerNeutralTeamSlot)() = nullptr;
    i32 (*createTeams)() = nullptr;
    void (*setStartResourcesByTribe)(MakeTeamInfo* team) = nullptr;
    // A faction 1..6 the sides mask allows (0 allows all), candidate n.
    i32 (*pickAllowedFaction)(i32 sideMask, i32 n) = nullptr;
};
extern NetTeamHooks Net_Team_Hooks;
