/*
 * Prints the end-of-run tally in two passes: the teams' own unit lists give the living, then the
 * instance table gives dead units and bullets.
 */
#include "sim/sim_teams.h"

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"

namespace {

i32 Live_Units(const TeamRecord& team) {
    i32 live = 0;
    const UnitNode* node = team.firstNode;
    // Stops at the team's count or the list's end, whichever comes first.
    for (i32 i = 0; i < team.count && node; ++i, node = node->next)
        if (node->unit && node->unit->GetLifeState() != LIFE_DEAD) ++live;
    return live;
}

}  // namespace

void Print_Live_Units(std::FILE* out) {
    for (i32 t = 0; t < MAX_TEAMS; ++t)
        if (const TeamRecord* team = Team_At(t))
            std::fprintf(out, "team %d: %d live units, ki %d, ore %d, food %d\n", t,
                         Live_Units(*team), team->GetKi(), team->GetOre(), team->GetFood());
    i32 dead = 0, bullets = 0;
    // Live objects can have empty slots between them, so the scan runs to the table's limit.
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o) continue;
        if (o->IsUnit() && o->GetLifeState() == LIFE_DEAD) ++dead;
        if (o->GetMajorType() == MAJOR_BULLET) ++bullets;
    }
    std::fprintf(out, "left: %d dead units, %d bullets\n", dead, bullets);
}
