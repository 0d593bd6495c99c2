// Every unit node of a team's groups holds one reference on its unit: the
// teams' share of the reference census of a loaded game.
#include "ai/team/group_refs.h"

#include "ai/team/team.h"
#include "ai/team/team_slots.h"
#include "ai/team/unit_run.h"
#include "core/object/ref_census.h"

namespace {

void Count_Group_References(RefCensus& census) {
    for (i32 i = 0; i < TEAM_SLOTS; ++i) {
        const TeamRecord* team = Team_At(i);
        if (!team) continue;
        Walk_Run(team, NULL_IN_RUN, [&](UnitNode* n) {
            census.Add(n->unit);
            return false;
        });
    }
}

}  // namespace

void Install_Group_Ref_Counter() {
    Add_Ref_Counter(Count_Group_References);
}
