// The planners' questions over the instance table and the nation-bound
// kinds.
#include "ai/search/team_queries.h"
#include "ai/team/team.h"
#include "ai/team/team_search.h"

namespace {

constexpr i32 QUERY_UNDER_CONSTRUCTION = 0x1000;

struct NationBound {
    i32 id;
    i32 nation;
};

constexpr NationBound NATION_BOUND[] = {
    {1055, 0}, {1058, 0}, {1545, 0}, {1061, 1}, {1067, 1}, {1105, 1},
    {1006, 2}, {1009, 2}, {1114, 2}, {1012, 3}, {1018, 3}, {1021, 3},
    {1027, 4}, {1030, 4}, {1125, 4}, {1042, 5}, {1045, 5}, {1121, 5},
};

}  // namespace

K2Object* FindTeamUnitOfType(i32 team, i32 type) {
    K2Object* found = nullptr;
    Walk_Live_Units([&](i32 id) { return type == 0 || id == type; },
                    [&](K2Object* o) {
                        // The walk goes on after a match, so the test of found keeps the first
                        // unit rather than the last.
                        if (!found && o->GetTeam() == team) found = o;
                    });
    return found;
}

i32 CountTeamUnitsWithEffect(i32 team, i32 type, i32 bits) {
    i32 n = 0;
    // Type 0 is no wildcard here, unlike in FindTeamUnitOfType; it is compared like any other id.
    Walk_Live_Units([&](i32 id) { return id == type; },
                    [&](K2Object* o) {
                        if (o->GetTeam() == team && o->TestEffect(bits, 0)) ++n;
                    });
    return n;
}

i32 IsHeroAllowedForNation(i32 team, i32 id) {
    // An id outside the table is open to every team, even one without a record, whereas a bound id
    // needs the record: 1061 gives 1 for a team of nation 1 and 0 for nation 0 or a missing team.
    for (const NationBound& b : NATION_BOUND) {
        if (b.id != id) continue;
        const TeamRecord* t = Team_At(team);
        return t && t->nation == b.nation ? 1 : 0;
    }
    return 1;
}

i32 AI_NotUnderConstruction(K2Object* unit) {
    return unit->TestEffect(QUERY_UNDER_CONSTRUCTION, 0) ? 0 : 1;
}
