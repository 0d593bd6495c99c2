// Bases opened and grown by the team's founding structures, and the counts
// of a type over the bases and the construction list.
#include <new>

#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/team_search.h"
#include "ai/team/unit_run.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "world/events/map_events.h"

namespace {

constexpr i32 BASE_HALF_SIDE = 500;
constexpr i32 BASE_REACH = 750;
constexpr i32 GM_EVENT_BASE_OPENED = 19;

// The square a base gets around a point.
void Square_Around(u32 xy, u32* c1, u32* c2) {
    *c1 = Pack_Point(Point_X(xy) - BASE_HALF_SIDE, Point_Y(xy) - BASE_HALF_SIDE);
    *c2 = Pack_Point(Point_X(xy) + BASE_HALF_SIDE, Point_Y(xy) + BASE_HALF_SIDE);
}

// The middle of the base's area, summed in 32 bits as FindNearestBase does.
void Area_Centre(const Base* b, i16* at) {
    at[0] = static_cast<i16>((Point_X(b->area[0]) + Point_X(b->area[1])) / 2);
    at[1] = static_cast<i16>((Point_Y(b->area[0]) + Point_Y(b->area[1])) / 2);
}

}  // namespace

i32 TeamRecord::NewBase(u32 xy, i32 value) {
    i32 slot = 0;
    while (slot < TEAM_BASES && bases[slot]) ++slot;
    if (slot == TEAM_BASES) return -1;
    auto* b = new (std::nothrow) Base(true);
    if (!b) Report_System_Error(2840962, "Can't Create Base, %s, %d\n", "team", 2840962);
    b->kind = baseCount == 0 ? BASE_FIRST : BASE_LATER;
    // One base in four lays its buildings out on the other side.
    b->placementSide = GameRandom() % 4 == 0 ? 0 : 1;
    u32 c1 = 0;
    u32 c2 = 0;
    Square_Around(xy, &c1, &c2);
    b->SetArea(c1, c2);
    b->garrisonKind = value;
    b->reserved1 = 0;
    if (!AddChild(b)) {
        delete b;
        return -1;
    }
    bases[slot] = b;
    ++baseCount;
    return slot;
}

void TeamRecord::AddBuildingToBase(K2Object* structure) {
    if (baseCount >= TEAM_BASES) return;
    i16 at[3];
    structure->GetPosition(at);
    const u32 xy = Pack_Point(at[0], at[1]);
    u32 c1 = 0;
    u32 c2 = 0;
    Square_Around(xy, &c1, &c2);
    // The first base within reach grows, not the nearest.
    for (Base* b : bases) {
        if (!b) continue;
        i16 centre[2];
        Area_Centre(b, centre);
        if (Distance_2D(centre, at) > BASE_REACH) continue;
        u32 u1 = 0;
        u32 u2 = 0;
        Rect_Union(b->area[0], b->area[1], c1, c2, &u1, &u2);
        b->SetArea(u1, u2);
        return;
    }
    const i32 slot = NewBase(xy, 0);
    if (slot < 0) Report_System_Error(883672, "Can't Create Base, %s, %d\n", "team", 3514);
    Group* main = bases[slot]->mainGroup;
    if (auto* g = static_cast<Group*>(structure->GetGroupInfo())) g->RemoveUnit(structure);
    main->AddUnit(structure);
    while (poolGroup && poolGroup->count > 0) {
        K2Object* u = poolGroup->firstNode->unit;
        if (!poolGroup->RemoveUnit(u)) Report_System_Error(3726151, "Group Internal Error");
        if (!main->AddUnit(u)) Report_System_Error(4872362, "Group Internal Error");
    }
    const GmEvent e{GM_EVENT_BASE_OPENED, teamNumber, slot, 0, 0, 0, 0};
    PostGmEvent(&e);
}

i32 TeamRecord::CountType(i32 id) const {
    i32 n = 0;
    // Every child of a team is a base.
    for (UnitContainer* c = firstChild; c; c = c->nextSibling)
        n += static_cast<Base*>(c)->CountType(id);
    return n;
}

i32 TeamRecord::CountAllUnits(i32 id) const {
    return CountOwnUnitsOfType(id) + CountType(id);
}

i32 TeamRecord::CountOwnUnitsOfType(i32 id) const {
    i32 n = 0;
    for (const ConstructionNode* c = constructionList; c; c = c->next)
        if (c->structure->ID() == id) ++n;
    return n;
}

i32 TeamRecord::CountConstructionsInRect(i32 id, u32 c1, u32 c2) const {
    i32 n = 0;
    for (const ConstructionNode* c = constructionList; c; c = c->next)
        if (c->structure->ID() == id && Rect_HasPoint(c1, c2, Unit_Point(c->structure))) ++n;
    return n;
}
