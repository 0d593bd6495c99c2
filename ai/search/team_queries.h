// Queries over the teams of the game that the computer players plan with.
#pragma once

#include "platform/types.h"

class K2Object;

// The teams of the game that are led by the computer, or by a human, and
// are not the neutral team.
i32 CountComputerTeams();
i32 CountHumanTeams();

// The first live unit of the team, in instance order, of the type (any
// type for 0); null when none.
K2Object* FindTeamUnitOfType(i32 team, i32 type);
// The live units of the team and type that have one of the status bits.
i32 CountTeamUnitsWithEffect(i32 team, i32 type, i32 bits);
// 1 unless the id is bound to a nation other than the team's.
i32 IsHeroAllowedForNation(i32 team, i32 id);
// The researches the producer offers, except the three the team must earn,
// become known to the team unless it has or runs them: 1, or 0 when the
// producer offers none.
i32 AI_GrantFreeResearch(i32 team, i32 producer);
// 1 when the unit is not under construction.
i32 AI_NotUnderConstruction(K2Object* unit);
