// The player selectors of the triggers: 0..7 one team, 16..20 the teams of
// an alliance group (plus 16), 32 every team. The team list walked is teams
// 0 .. team count - 2: the last team is the neutral one's place.
#pragma once

#include "platform/types.h"

class TeamRecord;

constexpr i32 SELECTOR_GROUP_FIRST = 16;
constexpr i32 SELECTOR_GROUP_LAST = 20;
constexpr i32 SELECTOR_ALL = 32;
constexpr i32 SELECTOR_TEAMS = 8;

bool Selector_Valid(i32 p);
// Stops the program on a selector the battle cannot act on: the map check
// refuses such maps, so only an internal fault gets here.
void Selector_Check(i32 p, const char* file, i32 line);
// The number of teams in the team list.
i32 Selector_TeamListSize();
// Whether team index i of the team list belongs to the group selector p.
bool Selector_InGroup(i32 index, i32 p);
// Whether the local team is selected; 32 always.
bool Selector_LocalSelected(i32 p);

// Calls visit(team index) once per selected team in index order: P 0..7
// the team itself (whether or not it exists), otherwise the teams of the
// team list that match.
template <class F>
void Selector_ForEachTeam(i32 p, F visit) {
    if (p >= 0 && p < SELECTOR_TEAMS) {
        visit(p);
        return;
    }
    const i32 n = Selector_TeamListSize();
    for (i32 i = 0; i < n; ++i)
        if (p == SELECTOR_ALL || Selector_InGroup(i, p)) visit(i);
}
