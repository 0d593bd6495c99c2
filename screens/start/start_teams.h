// The battle's teams from the game's set-up: a campaign takes the map's
// player records, a skirmish the set-up room's slots (or, on the map's own
// settings, the map's records with the slots' players); the neutral team
// follows. Also the skirmish's game speed and the session's start.
#pragma once

#include "platform/types.h"

struct MakeTeamInfo;

// Faction choices of the set-up slots beyond the room's table.
constexpr i32 FACTION_OBSERVER = 10;

// Tribe and leader of a faction choice.
struct TribeLeader {
    i32 tribe;
    i32 leader;
};
TribeLeader Tribe_For_Faction(i32 faction);

// Each registers one team per player; 0 when there is nothing to register
// from.
i32 RegisterSingleGameTeam();
i32 RegisterSkirmishTeam();
i32 RegisterSkirmishUserMapSettingTeam();

// The sides mask of the computer player of a skirmish team (by index, as
// the last skirmish registered them) whose faction was chosen at random; 0
// for any other team: its heroes may come from every side.
i32 Skirmish_Random_Sides(i32 teamIndex);

// The registration of the game type, the neutral team and the teams made;
// a failed registration is fatal, a game type without teams of its own 0.
i32 StartGame_Teams(i32 gameType);

// A new skirmish runs at its set-up's speed, every other battle at the
// remembered one.
i32 Start_SetGameSpeed(i32 loading);

void Install_Game_Start();
