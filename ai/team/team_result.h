// A team's row of the game result, as the game-over screens collect it for
// the score screen: 843 bytes, the texts in 257-byte buffers.
#pragma once

#include "platform/types.h"

constexpr i32 RESULT_TEXT_SIZE = 257;

#pragma pack(push, 1)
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
#pragma pack(pop)
static_assert(sizeof(TeamResultInfo) == 843);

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
