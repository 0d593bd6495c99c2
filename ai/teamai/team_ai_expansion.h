// The end of a computer team's expansion: built, or called off when its
// builder was lost.
#pragma once

#include "platform/types.h"

class TeamRecord;

// Bits of a team's expansion flags.
constexpr u8 EXPANSION_ORDERED = 0x02;
constexpr u8 EXPANSION_DISTANT = 0x08;

// The base building was made: shortages are forgotten, the expansion's
// time starts now, and a distant expansion uses up one of the budget.
void TeamAI_EndExpansion(TeamRecord* team);
void TeamAI_ClearExpansion(TeamRecord* team);
