// The hero kinds each team is producing: a team makes one hero of a kind at
// a time, so production and the planners ask this table before queueing.
// One table for all teams, saved with the game's global variables.
#pragma once

#include "platform/types.h"

class SaveLoadManager;

constexpr i32 HERO_PRODUCTION_TEAMS = 9;
constexpr i32 HERO_PRODUCTION_ENTRIES = 10;

extern i32 Hero_In_Production[HERO_PRODUCTION_TEAMS][HERO_PRODUCTION_ENTRIES];

// Clears the table. 1.
i32 HeroInProduction_Reset();
i32 HeroInProduction_Has(i32 team, i32 heroId);
// Into the team's first free entry; nothing when all ten are used.
void HeroInProduction_Add(i32 team, i32 heroId);
// Clears the first entry holding the id. An id that is not there is fatal,
// unless the team's entries are all used: an eleventh hero was never
// recorded, so its end finds nothing to clear.
void HeroInProduction_Remove(i32 team, i32 heroId);
// The 360 bytes of the table. 1, or 0 when the stream fails.
i32 HeroInProduction_SL(SaveLoadManager* s);
