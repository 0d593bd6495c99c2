#include "ai/team/team_tech.h"

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "world/events/map_events.h"
#include "world/registry/destealth_units.h"

namespace {

constexpr i32 TECH_FIRST = 20000;
constexpr i32 TECH_END = 22000;
constexpr i32 UPGRADE_FIRST = 21001;

// The entries stand in id order, so the id names its place; a table loaded
// in another order is still searched whole.
template <typename Entry>
Entry* Find_Tech(Entry* table, i32 id) {
    i32 at = -1;
    if (id >= TECH_FIRST && id < TECH_FIRST + TEAM_TECH_FIRST_BLOCK) at = id - TECH_FIRST;
    if (id >= UPGRADE_FIRST && id < UPGRADE_FIRST + TEAM_TECH_COUNT - TEAM_TECH_FIRST_BLOCK)
        at = TEAM_TECH_FIRST_BLOCK + id - UPGRADE_FIRST;
    if (at >= 0 && table[at].id == id) return &table[at];
    for (i32 i = 0; i < TEAM_TECH_COUNT; ++i)
        if (table[i].id == id) return &table[i];
    return nullptr;
}

bool In_Tech_Range(i32 id) {
    return id >= TECH_FIRST && id < TECH_END;
}

struct DetectorGrant {
    i32 research;
    i32 kinds[2];  // 0: none
};
constexpr DetectorGrant DETECTOR_GRANTS[] = {
    {20001, {1521, 1023}},  // STEALTH SUPPORT, DANCER
    {20022, {1539, 0}},     // ANTI-GRAV GUN
    {20043, {1517, 0}},     // WATCHTOWER
};

}  // namespace

i32 TeamRecord::GetTechCount(i32 id) const {
    const TechEntry* entry = Find_Tech(techTable, id);
    return entry ? entry->count : 0;
}

void TeamRecord::AddTechCount(i32 id, i32 delta) {
    if (!In_Tech_Range(id)) return;
    TechEntry* entry = Find_Tech(techTable, id);
    if (!entry) return;
    const i32 before = entry->count;
    // A saved game may set a count anywhere in its range: it wraps.
    entry->count = static_cast<i32>(static_cast<u32>(before) + static_cast<u32>(delta));
    if (before == 0 && entry->count == 1) Team_UpdateDetectors(teamNumber, id);
}

i32 TeamRecord::GetTechState(i32 id) const {
    if (!In_Tech_Range(id)) return 0;
    const TechEntry* entry = Find_Tech(techTable, id);
    return entry ? entry->state : 0;
}

void TeamRecord::SetTechState(i32 id, i32 value) {
    if (!In_Tech_Range(id)) return;
    if (TechEntry* entry = Find_Tech(techTable, id)) entry->state = static_cast<u8>(value);
}

void Team_UpdateDetectors(i32 teamNumber, i32 researchId) {
    const DetectorGrant* grant = nullptr;
    for (const DetectorGrant& g : DETECTOR_GRANTS)
        if (g.research == researchId) grant = &g;
    if (!grant) return;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || o->GetTeam() != teamNumber || o->GetLifeState() != 0) continue;
        const i32 kind = o->ID();
        if (kind != grant->kinds[0] && (grant->kinds[1] == 0 || kind != grant->kinds[1])) continue;
        // A DANCER may already detect by its kind; registering twice is fatal.
        if (!o->IsDeStealthRegistered()) AddDeStealthUnit(o);
    }
}

void Team_ProcessTechEvent(TeamRecord* team, const GmEvent* event) {
    const i32 id = event->unit;  // these kinds carry the research id there
    switch (event->kind) {
        case GM_EVENT_TECH_STARTED:
            team->SetTechState(id, 1);
            break;
        case GM_EVENT_TECH_ENDED:
            team->SetTechState(id, 0);
            break;
        case GM_EVENT_TECH_FINISHED:
            team->AddTechCount(id, 1);
            team->ApplyUpgradeToUnits(id, 1);
            team->SetTechState(id, 0);
            break;
        default:
            break;
    }
}
