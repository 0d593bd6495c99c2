// The garrisons a base keeps, by its garrison kind, and the callback that
// orders the first missing piece of one.
#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_hooks.h"
#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai.h"
#include "ai/search/team_queries.h"
#include "ai/site/ai_site.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "control/tech/tech_tree.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "units/build/build_bits.h"
#include "world/map/map.h"

namespace {

// Tops up a base's garrison, dealing with one list entry per call. BuildAI_KeepUpgrades takes the
// team and base slot from the hook's parameters, finds the list of the base's garrison kind and
// picks the first entry the team is short of. The tech tree then names the producer and the way
// the id is made, and one of five helpers gives the order. Amounts are counted over the team, not
// the base, and nothing is remembered between calls.
constexpr BuildOrderStep GARRISON_0[] = {{1002, 10, 0}, {1051, 10, 0}, {1112, 20, 0}};
constexpr BuildOrderStep GARRISON_1[] = {{1024, 10, 0}, {1119, 10, 0}};
constexpr BuildOrderStep GARRISON_2[] = {{1076, 10, 0}, {1079, 10, 0}};

// The row number is the garrison kind, so rows must keep their places and GARRISON_KINDS must
// match their number.
constexpr GarrisonList GarrisonTable[] = {
    {3, GARRISON_0}, {2, GARRISON_1}, {2, GARRISON_2}, {0, nullptr}, {0, nullptr},
    {0, nullptr},    {0, nullptr},    {0, nullptr},    {0, nullptr},
};
constexpr i32 GARRISON_KINDS = 9;

constexpr i32 GARRISON_FIRST_UNIT_ID = 1001;
constexpr i32 GARRISON_LAST_UNIT_ID = 1999;
constexpr i32 GARRISON_FIRST_RESEARCH_ID = 20000;
constexpr i32 GARRISON_LAST_RESEARCH_ID = 20999;

// Values GetProducerOf writes as the kind of a row. A row of kind 4 has no case here and ends in
// the error of BuildAI_KeepUpgrades.
constexpr u8 GARRISON_MADE_BY_BUILDER = 1;
constexpr u8 GARRISON_MADE_BY_PRODUCER = 2;
constexpr u8 GARRISON_CHANGED_BY_PRODUCER = 3;
constexpr u8 GARRISON_CHANGED_FROM_POOL = 5;
constexpr u8 GARRISON_RESEARCHED = 6;

constexpr i32 GARRISON_LIST_MISSING = 3865029;
constexpr i32 GARRISON_NO_PRODUCER = 37458504;
constexpr i32 GARRISON_UNKNOWN_KIND = 37458508;

// The first entry the team is still short of, and by how much; 0 when none.
const BuildOrderStep* Garrison_First_Short(const TeamRecord* team, const GarrisonList* list,
                                           i32* need) {
    for (i32 i = 0; i < list->count; ++i) {
        const BuildOrderStep& e = list->entries[i];
        const i32 id = static_cast<i32>(e.code);
        // Starting from the wanted amount means an id in neither range is never short and is
        // passed over.
        i32 have = e.value;
        if (id >= GARRISON_FIRST_UNIT_ID && id <= GARRISON_LAST_UNIT_ID)
            have = team->CountAllUnits(id);
        else if (id >= GARRISON_FIRST_RESEARCH_ID && id <= GARRISON_LAST_RESEARCH_ID)
            have = team->GetTechCount(id);
        if (have < e.value) {
            *need = e.value - have;
            // List order is priority: with 10 of 1002 and 7 of 1051, GARRISON_0 yields the 1051
            // entry with a need of 3, and 1112 is not looked at.
            return &e;
        }
    }
    return nullptr;
}

void Garrison_Build(i32 t, Base* base, i32 id, i32 producer, i32 need) {
    K2Object* builder = FindTeamUnitOfType(t, producer);
    if (!builder || builder->TestEffect(BIT_BUILDING, 0)) return;
    // Structures still under construction are held against the need: for a need of 2, one begun
    // lets another be ordered, two begun stop it.
    if (CountTeamUnitsWithEffect(t, id, BIT_UNDER_CONSTRUCTION) >= need || !base) return;
    i16 at[3];
    builder->GetPosition(at);
    i16 site[3] = {};
    if (!AI_TryBuildAt(base, site, id, builder, Map_GetRegionAt(at[0], at[1], at[2]))) return;
    BuildAI_Order(builder, BUILD_AI_BUILD, t, id, site[0], site[1], site[2]);
}

void Garrison_Produce(i32 t, i32 id, i32 producer, i32 need) {
    K2Object* p = FindTeamUnitOfType(t, producer);
    if (!p) return;
    // The queue is read once and then counted up here, so a need of 3 with 1 queued makes two
    // calls, and the loop ends even if a call queues nothing.
    for (i32 queued = p->ProducerCountQueued(id); queued < need; ++queued) p->ProducerMake(id);
}

void Garrison_Change(i32 t, i32 id, i32 producer, i32 need) {
    K2Object* p = FindTeamUnitOfType(t, producer);
    if (!p || p->TestEffect(BIT_CHANGING, 0)) return;
    if (CountTeamUnitsWithEffect(t, id, BIT_CHANGING) >= need) return;
    BuildAI_Order(p, BUILD_AI_CHANGE, t, id);
}

bool Garrison_Is_Idle_Of_Type(K2Object* unit, const void* type) {
    // The search hands the type on untyped, so the caller must pass the address of an i32.
    return unit->ID() == *static_cast<const i32*>(type) && !unit->TestEffect(BIT_CHANGING, 0);
}

void Garrison_Change_From_Pool(const TeamRecord* team, i32 t, i32 id, i32 producer) {
    if (!team->poolGroup) return;
    if (K2Object* u = team->poolGroup->FindFirst(Garrison_Is_Idle_Of_Type, &producer))
        BuildAI_Order(u, BUILD_AI_CHANGE, t, id);
}

void Garrison_Research(i32 t, i32 id, i32 producer) {
    K2Object* p = FindTeamUnitOfType(t, producer);
    if (p && !p->TestEffect(BIT_RESEARCHING, 0)) BuildAI_Order(p, BUILD_AI_RESEARCH, t, id);
}

}  // namespace

const GarrisonList* GarrisonTable_Get(i32 index) {
    // A row with a count of 0 also gives null, so a list that is returned has at least one entry.
    if (index < 0 || index >= GARRISON_KINDS || GarrisonTable[index].count == 0) return nullptr;
    return &GarrisonTable[index];
}

void BuildAI_KeepUpgrades(const GmEvent*, GmAI* hook) {
    const i32 t = hook->parameter1;
    const i32 s = hook->parameter2;
    TeamRecord* team = Team_At(t);
    if (!team) return;
    Base* base = s >= 0 && s < TEAM_BASES ? team->bases[s] : nullptr;
    const GarrisonList* list = GarrisonTable_Get(base ? base->garrisonKind : -1);
    if (!list)
        Report_System_Error(GARRISON_LIST_MISSING, "BuildAI_KeepUpgrades: no garrison list\n");
    i32 need = 0;
    const BuildOrderStep* entry = Garrison_First_Short(team, list, &need);
    if (!entry) return;
    const i32 id = static_cast<i32>(entry->code);
    // An entry that cannot be made ends the call instead of giving way to the next, so later
    // entries wait for it.
    if (!CanTeamMake(t, id)) return;
    u8 kind = 0;
    const i32 producer = GetProducerOf(id, &kind);
    if (producer == 0)
        Report_System_Error(GARRISON_NO_PRODUCER, "BuildAI_KeepUpgrades: no producer of %d\n", id);
    switch (kind) {
        case GARRISON_MADE_BY_BUILDER:
            Garrison_Build(t, base, id, producer, need);
            return;
        case GARRISON_MADE_BY_PRODUCER:
            Garrison_Produce(t, id, producer, need);
            return;
        case GARRISON_CHANGED_BY_PRODUCER:
            Garrison_Change(t, id, producer, need);
            return;
        case GARRISON_CHANGED_FROM_POOL:
            Garrison_Change_From_Pool(team, t, id, producer);
            return;
        case GARRISON_RESEARCHED:
            Garrison_Research(t, id, producer);
            return;
        default:
            Report_System_Error(GARRISON_UNKNOWN_KIND, "BuildAI_KeepUpgrades: kind %d of %d\n",
                                kind, id);
    }
}
