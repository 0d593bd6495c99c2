// Reveal counters: how many units make this team visible to each team. The
// local team's view of this team changes with its first and last one.
#include "ai/team/team.h"
#include "ai/team/team_alliance.h"
#include "units/unit/unit_factory.h"

void TeamRecord::AddRevealCount(i32 n) {
    if (n < 0 || n >= MAX_TEAMS) return;
    const u8 was = revealCounts[n].count++;
    if (was == 0 && Team_IsLocal(n)) Team_RefreshUnits(teamNumber);
}

// A count never goes below 0: a unit that leaves twice takes no other's share.
void TeamRecord::RemoveRevealCounts(const RevealCount* counts) {
    bool hidden = false;
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const u8 n = counts[i].count;
        if (n == 0) continue;
        u8& c = revealCounts[i].count;
        const bool was = c != 0;
        c = n < c ? static_cast<u8>(c - n) : 0;
        if (was && c == 0 && Team_IsLocal(i)) hidden = true;
    }
    if (hidden && !Team_IsLocal(teamNumber)) Team_RefreshUnits(teamNumber);
}
