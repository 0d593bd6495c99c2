// The team set-up record of one team slot, as game set-up, the network start
// and a map's trigger block describe it. The map keeps nine of them, filled
// when its trigger block is read.
#pragma once

#include "platform/types.h"

constexpr i32 TEAM_SLOTS = 9;

#pragma pack(push, 1)
struct MakeTeamInfo {
    u8 used;
    u8 local;
    u8 spare;
    i32 playerId;
    u8 address1[4];
    u8 address2[6];
    i32 teamNumber;
    i32 colour;  // red in the low byte, then green, then blue
    i32 computer;
    i32 ore;
    i32 ki;
    i32 food;
    i32 tribe;   // TeamTribe: 0..2, 3 neutral
    i32 nation;  // TeamNation: 0..5
    i32 allianceGroup;
    i16 machineValue;
};
#pragma pack(pop)
static_assert(sizeof(MakeTeamInfo) == 55);

// The map's nine set-up records.
extern MakeTeamInfo Map_Team_Setup[TEAM_SLOTS];
