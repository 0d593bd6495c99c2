/*
 * Keeps a base's running tallies, its child groups and its area. Units entering or leaving pass
 * through the node handlers, which adjust the combat sums and the count per structure id, so those
 * questions are answered without a walk over the units. Production and planned counts do walk
 * them, because orders and queues are not tallied. Setting the area also derives the centre and
 * its region, which must change together with it.
 */
#include "ai/team/base.h"

#include <algorithm>
#include <new>

#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "engine/base/game_services.h"
#include "world/events/map_events.h"
#include "world/map/map.h"

namespace {

constexpr i32 STRUCTURE_LAST = 1999;
constexpr i32 MAP_CELL = 64;

bool Is_Structure_Id(i32 type) {
    return type >= BASE_STRUCTURE_FIRST && type <= STRUCTURE_LAST;
}

}  // namespace

Base::Base(bool withMainGroup) {
    for (i32 i = 0; i < BASE_STRUCTURE_IDS; ++i) structureCounts[i] = {BASE_STRUCTURE_FIRST + i, 0};
    if (withMainGroup && !(mainGroup = NewGroup())) Container_Fatal(49127);
}

Base::~Base() {
    // A slot of -1 means that no map event is registered.
    if (mapEventSlot != -1) Map_UnregisterEvent(mapEventSlot);
}

Group* Base::NewGroup() {
    // A failed allocation comes back as null for the caller to handle, while a group that cannot
    // be attached is fatal.
    auto* g = new (std::nothrow) Group();
    if (g && !AddChild(g)) Container_Fatal(49129);
    return g;
}

CmdGroup* Base::NewCmdGroup() {
    auto* g = new (std::nothrow) CmdGroup();
    if (g && !AddChild(g)) Container_Fatal(49129);
    return g;
}

// Each entry asks for one unit, so a type listed twice asks for two. The main group is tried
// before the team's pool, and types found in neither are skipped, so the group may be smaller than
// the list.
Group* Base::NewGroupOfTypes(const i32* types, i32 n) {
    Group* g = NewGroup();
    if (!g) return nullptr;
    auto* team = static_cast<TeamRecord*>(parent);
    Group* pool = team ? team->poolGroup : nullptr;
    for (i32 i = 0; i < n; ++i) {
        K2Object* u = mainGroup ? mainGroup->RemoveFirstOfType(types[i]) : nullptr;
        if (!u && pool) u = pool->RemoveFirstOfType(types[i]);
        if (u && !g->AddUnit(u)) Report_System_Error(347362, "Can't add unit to group");
    }
    if (g->count > 0) return g;
    // The empty group is detached before it is deleted, or the base would keep a pointer to freed
    // memory.
    RemoveChild(g);
    delete g;
    return nullptr;
}

void Base::AddStructureCount(i32 type, i32 delta) {
    if (!Is_Structure_Id(type)) return;
    for (StructureCount& e : structureCounts)
        if (e.type == type) {
            // A saved game may set a count anywhere in its range: it wraps.
            e.count = static_cast<i32>(static_cast<u32>(e.count) + static_cast<u32>(delta));
            return;
        }
}

// Structure ids are answered from the tally; other types go to the container's own count.
i32 Base::CountType(i32 type) const {
    if (!Is_Structure_Id(type)) return UnitContainer::CountType(type);
    for (const StructureCount& e : structureCounts)
        if (e.type == type) return e.count;
    return 0;
}

// The sign is 1 on entry and -1 on leaving. The sums balance only if the unit reports the same
// strength and class flag both times.
void Base::Count_Unit(K2Object* unit, i32 sign) {
    i32 v[2] = {0, 0};
    unit->GetStrengthValues(&v[0], &v[1]);
    i32* sums = unit->GetFlags() & FLAG_COMBAT_CLASS_B ? combatB : combatA;
    sums[0] += sign * v[0];
    sums[1] += sign * v[1];
    AddStructureCount(unit->ID(), sign);
}

// A zero counted leaves the tallies alone but still passes the node on. Removal has no such switch
// and always subtracts.
void Base::OnAddNode(UnitContainer* child, UnitNode* node, i32 counted) {
    if (counted) Count_Unit(node->unit, 1);
    UnitContainer::OnAddNode(child, node, counted);
}

void Base::OnRemoveNode(UnitContainer* child, UnitNode* node) {
    Count_Unit(node->unit, -1);
    UnitContainer::OnRemoveNode(child, node);
}

void Base::GetCombatValueByClass(i32* a1, i32* a2, i32* b1, i32* b2) {
    *a1 = combatA[0];
    *a2 = combatA[1];
    *b1 = combatB[0];
    *b2 = combatB[1];
}

i32 Base::CountInProduction(i32 type) {
    i32 n = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        i32 param = 0;
        Current_Order(u, &param);
        // A unit constructing this type adds one and its queue is not asked; otherwise its queued
        // number is added.
        n += u->TestEffect(STATUS_CONSTRUCTING, 0) && param == type ? 1
                                                                    : u->ProducerCountQueued(type);
        return false;
    });
    return n;
}

i32 Base::CountTypePlanned(i32 type) {
    i32 n = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        i32 param = 0;
        const i32 code = Current_Order(u, &param);
        // The first matching case decides, so no unit is counted twice: one that already is of the
        // type adds one, and its queue is left out.
        if (u->ID() == type)
            ++n;
        else if (u->TestEffect(STATUS_CHANGING_KIND, 0) && param == type)
            ++n;
        else if (Is_Building_Type(u, code, param, type))
            ++n;
        else
            n += u->ProducerCountQueued(type);
        return false;
    });
    // The construction list belongs to the whole team, so only structures standing within this
    // base's area are added.
    if (const auto* team = static_cast<const TeamRecord*>(parent))
        for (const ConstructionNode* c = team->constructionList; c; c = c->next)
            if (c->structure->ID() == type &&
                Rect_HasPoint(area[0], area[1], Unit_Point(c->structure)))
                ++n;
    return n;
}

i32 Base::SetArea(u32 c1, u32 c2) {
    // The last pixel on the map: 128 columns give 8191. Without a map it is -1, and as x1 is at
    // least 0 the test below then returns 0 before the map is used.
    const i32 right = CurrentMap ? CurrentMap->objectColumns * MAP_CELL - 1 : -1;
    const i32 bottom = CurrentMap ? CurrentMap->objectRows * MAP_CELL - 1 : -1;
    const i32 x1 = std::max<i32>(Point_X(c1), 0);
    const i32 y1 = std::max<i32>(Point_Y(c1), 0);
    const i32 x2 = std::min<i32>(Point_X(c2), right);
    const i32 y2 = std::min<i32>(Point_Y(c2), bottom);
    // An area wholly off the map or with swapped corners is refused, and the old area and centre
    // stay as they were.
    if (x1 > x2 || y1 > y2) return 0;
    area[0] = Pack_Point(x1, y1);
    area[1] = Pack_Point(x2, y2);
    // Summed in 32 bits: past 256 columns a 16-bit sum would wrap.
    const u32 middle = Pack_Point((x1 + x2) / 2, (y1 + y2) / 2);
    i32 z = 0;
    const u32 ground = CurrentMap->GroundPoint(middle, &z);
    centre[0] = Point_X(ground);
    centre[1] = Point_Y(ground);
    centre[2] = static_cast<i16>(z);
    centreRegion = Map_GetRegionAt(centre[0], centre[1], centre[2]);
    return 1;
}
