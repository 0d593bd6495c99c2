// The team's own list of structures under construction, and its building
// centres, searched among the live objects of the instance table.
#include <cmath>

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"

namespace {

// The building centres and how far each reaches.
i32 Center_Reach(i32 id) {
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
    if (!constructionList && constructionCount != 0)
        Report_System_Error(87698900, "Team::AddConstruction count %d\n", constructionCount);
    if (Find_Construction(structure))
        Report_System_Error(888899, "Team::AddConstruction twice (%d)\n", structure->ID());
    constructionList = new ConstructionNode{structure, constructionList};
    ++constructionCount;
    return 1;
}

i32 TeamRecord::RemoveConstruction(K2Object* structure) {
    for (ConstructionNode** at = &constructionList; *at; at = &(*at)->next) {
        ConstructionNode* c = *at;
        if (c->structure != structure) continue;
        *at = c->next;
        delete c;
        --constructionCount;
        return 1;
    }
    return 0;
}

K2Object* TeamRecord::FindNearestBuildCenter(u32 xy, i32 z) const {
    K2Object* best = nullptr;
    double bestValue = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || o->GetTeam() != teamNumber) continue;
        const i32 reach = Center_Reach(o->ID());
        if (reach < 0 || o->GetLifeState() == 1 || !o->IsBuilt()) continue;
        i16 p[3];
        o->GetPosition(p);
        const double dx = p[0] - Packed_X(xy);
        const double dy = p[1] - Packed_Y(xy);
        const double dz = p[2] - z;
        const double value = std::sqrt(dx * dx + dy * dy + dz * dz) - reach;
        if (!best || value < bestValue) {
            best = o;
            bestValue = value;
        }
    }
    return best;
}
