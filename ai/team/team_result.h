// A team's row of the game result, as the game-over screens collect it for
// the score screen; its packed form is 843 bytes, the texts in 257-byte
// buffers and the counts as little-endian 32-bit values, in field order.
#pragma once

#include "platform/types.h"

constexpr i32 RESULT_TEXT_SIZE = 257;
constexpr i32 TEAM_RESULT_INFO_SIZE = 843;

struct TeamResultInfo {
    char playerName[RESULT_TEXT_SIZE];
    i32 unitScore;
    i32 heroScore;
    i32 structureScore;
    i32 resourceScore;
    i32 totalScore;
    i32 unitsBuilt;
    i32 unitsKilled;
    i32 unitsLost;
    char bestHeroName[RESULT_TEXT_SIZE];
    char secondHeroName[RESULT_TEXT_SIZE];
    i32 bestHeroLevel;
    i32 bestHeroKills;
    i32 secondHeroLevel;
    i32 secondHeroKills;
    i32 structuresBuilt;
    i32 structuresKilled;
    i32 structuresLost;
    i32 resourcesSpent;
    i32 kiGathered;
    i32 oreGathered;
};

// Writes the packed form into out (TEAM_RESULT_INFO_SIZE bytes).
void Pack_Result_Info(const TeamResultInfo& info, u8* out);

// The twelve statistics of the team record, in their order.
enum TeamStatistic : i32 {
    STAT_UNIT_SCORE = 0,
    STAT_STRUCTURE_SCORE,
    STAT_HERO_SCORE,
    STAT_UNITS_BUILT,
    STAT_UNITS_KILLED,
    STAT_UNITS_LOST,
    STAT_STRUCTURES_BUILT,
    STAT_STRUCTURES_KILLED,
    STAT_STRUCTURES_LOST,
    STAT_RESOURCES_SPENT,
    STAT_KI_GATHERED,
    STAT_ORE_GATHERED
};
