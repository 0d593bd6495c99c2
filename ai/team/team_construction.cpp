// The team's own list of structures under construction, its building
// centres (searched among the live units of the instance table, or listed
// from its units) and whether it has a unit of a type.
#include "ai/team/team.h"
#include "ai/team/team_search.h"
#include "ai/team/unit_run.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"

namespace {

// The building centres and how far each reaches.
i32 Center_Reach(i32 id) {
    // The value -1 means the type is no building centre, so a reach of 0, as for 1550, still
    // counts as one.
    switch (id) {
        case 1515:
            return 350;
        case 1555:
            return 400;
        case 1051:
            return 100;
        case 1550:
            return 0;
        default:
            return -1;
    }
}

}  // namespace

ConstructionNode* TeamRecord::Find_Construction(const K2Object* structure) const {
    for (ConstructionNode* c = constructionList; c; c = c->next)
        if (c->structure == structure) return c;
    return nullptr;
}

i32 TeamRecord::AddConstruction(K2Object* structure) {
    // An empty list with a count other than 0 means the two have come apart; each change must
    // update both.
    if (!constructionList && constructionCount != 0)
        Report_System_Error(87698900, "Team::AddConstruction count %d\n", constructionCount);
    if (Find_Construction(structure))
        Report_System_Error(888899, "Team::AddConstruction twice (%d)\n", structure->ID());
    // New entries go to the front, so the list runs from newest to oldest until a load restores
    // the saved order.
    constructionList = new ConstructionNode{structure, constructionList};
    ++constructionCount;
    return 1;
}

i32 TeamRecord::RemoveConstruction(K2Object* structure) {
    // Walks the links rather than the nodes, so removing the first entry needs no case of its own.
    for (ConstructionNode** at = &constructionList; *at; at = &(*at)->next) {
        ConstructionNode* c = *at;
        if (c->structure != structure) continue;
        *at = c->next;
        // Frees only the list's node; the structure itself is left alone.
        delete c;
        --constructionCount;
        return 1;
    }
    return 0;
}

K2Object* TeamRecord::FindNearestBuildCenter(u32 xy, i32 z) const {
    const i16 at[3] = {Packed_X(xy), Packed_Y(xy), static_cast<i16>(z)};
    Nearest nearest;
    Walk_Live_Units([](i32 id) { return Center_Reach(id) >= 0; },
                    [&](K2Object* o) {
                        const i32 reach = Center_Reach(o->ID());
                        if (o->GetTeam() != teamNumber || !o->IsBuilt()) return;
                        i16 p[3];
                        o->GetPosition(p);
                        // The reach is taken off the distance, so a wide centre can beat a closer
                        // one: 1555 at 900 is offered as 500, 1051 at 650 as 550. Inside the reach
                        // the value goes below 0, hence the signed type.
                        nearest.Offer(o, static_cast<i64>(Distance_3D(at, p)) - reach);
                    });
    return nearest.best;
}

i32 CollectTeamBuildCenters(K2Object* unit, K2Object** out, i32 max, i32* count) {
    const i32 index = unit->GetTeam();
    // The range is checked before Team_At because the index comes from the unit. Without a team
    // the caller still gets a count of 0.
    const TeamRecord* team = index >= 0 && index < MAX_TEAMS ? Team_At(index) : nullptr;
    if (!team) {
        if (count) *count = 0;
        return 0;
    }
    return team->CollectBuildCenters(out, max, count);
}

i32 TeamHasUnitType(i32 index, i32 id) {
    const TeamRecord* team = Team_At(index);
    if (!team) Report_System_Error(9876568, "TeamHasUnitType: no team %d\n", index);
    // The walk stops at the first match and returns its node, or null if there is none. A unit
    // matches by its own id or by its kind copy.
    return Walk_Run(team, NULL_IN_RUN,
                    [&](UnitNode* n) {
                        return n->unit->ID() == id || n->unit->GetKindCopy() == id;
                    }) != nullptr
               ? 1
               : 0;
}

K2Object* FindTeamHero(i32 index) {
    K2Object* hero = nullptr;
    Walk_Live_Units([](i32) { return true; },
                    [&](K2Object* o) {
                        // The walk has no early stop, so the test on hero keeps the first one
                        // found; null means the team has no live hero.
                        if (!hero && o->GetTeam() == index && o->IsHero()) hero = o;
                    });
    return hero;
}
