/*
 * Closes a team's expansion by resetting its record, with or without charging the shared distant
 * budget.
 */
#include "ai/teamai/team_ai_expansion.h"

#include "ai/team/team.h"
#include "ai/teamai/ai_values.h"
#include "core/shell/shell_globals.h"

void TeamAI_EndExpansion(TeamRecord* team) {
    // Read before the flags are zeroed, or the budget would never drop.
    const bool distant = (team->expansionFlags & EXPANSION_DISTANT) != 0;
    team->shortageFlags = 0;
    team->expansionStartTick = static_cast<i32>(GameTick);
    team->expansionFlags = 0;
    if (distant && AI_DistantExpansionBudget > 0) --AI_DistantExpansionBudget;
}

void TeamAI_ClearExpansion(TeamRecord* team) {
    team->expansionFlags = 0;
}
