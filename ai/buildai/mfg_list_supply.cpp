// What a manufacturing list needs besides its items: workers to pay for it
// and housing for what it trains.
#include <algorithm>

#include "ai/buildai/mfg_list.h"
#include "ai/buildai/mfg_list_defs.h"
#include "ai/team/limit_kinds.h"
#include "ai/team/team.h"
#include "ai/tribe/team_tribe.h"
#include "control/tech/tech_tree.h"

namespace {

constexpr i32 MFG_MCC = 1127;
constexpr i32 MFG_TEMPLE = 1515;
constexpr i32 MFG_LAIR = 1510;
constexpr i32 MFG_PORTAL = 1512;
constexpr i32 MFG_SAT_LINK = 1549;
constexpr i32 TRIBE0_CENTRE = 1555;
constexpr i32 TRIBE1_CENTRE = 1550;
// Workers join in batches of this many, one entry apart.
constexpr i32 WORKER_BATCH = 7;

// Entries after which housing may stand at once.
bool Is_Room_Anchor(i32 id, i32 housing) {
    return id == housing || id == TRIBE1_CENTRE || id == MFG_TEMPLE || id == TRIBE0_CENTRE ||
           id == CENTRE_GATE;
}

i32 Producer_Population(i32 id) {
    const RequirementRow* row = Find_Requirement_Row(id);
    return row && row->producer != 0 ? Mfg_Population(row->producer) : 0;
}

// Where the workers go: first, unless the team still needs its centre (and
// tribe 0 its gate), then right after the last of those in the list.
i32 Worker_Position(TeamRecord* team, const MfgEntry* list, i32 listCount) {
    const i32 centre = TeamTribe_BaseType(team->tribe);
    if (team->CountAllUnits(centre) > 0) return 0;
    const bool gate = team->tribe == 0 && team->CountAllUnits(CENTRE_GATE) == 0;
    for (i32 j = listCount - 1; j >= 0; --j)
        if (list[j].id == centre || (gate && list[j].id == CENTRE_GATE)) return j + 1;
    return 0;
}

// The running room of the three limits while the list is walked.
struct Room {
    i64 popUsed, popCap, bigUsed, bigCap, towerUsed, towerCap;
};

void Account(Room* r, const MfgEntry& e) {
    const i32 id = e.id;
    const i32 v = Mfg_Population(id);
    if (Mfg_IsStructure(id)) {
        if (id == MFG_LAIR || id == MFG_PORTAL) {
            r->bigCap += v;
        } else if (id == MFG_SAT_LINK) {
            r->towerCap += v;
        } else if (Limit_Is_Tower(id)) {
            r->towerUsed += v;
        } else if (id == MFG_TEMPLE) {
            r->popCap += v;
            r->bigCap += (6 * static_cast<i64>(v)) / 10;
        } else {
            // The centre replaces the M.C.C. it is built from.
            if (id == TRIBE0_CENTRE) r->popCap -= Producer_Population(id);
            const RequirementRow* row = Find_Requirement_Row(id);
            if (!row || row->kind != REQ_KIND_CONVERTED) r->popCap += v;
        }
    } else if (Limit_Is_Large_Monster(id)) {
        r->bigUsed += v;
    } else if (id == MFG_MCC) {
        r->popCap += v;
    } else {
        if (e.state == MFG_CHANGE_OF_KIND) r->popUsed -= Producer_Population(id);
        r->popUsed += v;
    }
}

i32 Housing_Position(const MfgEntry* list, i32 i, i32 housing) {
    if (Is_Room_Anchor(list[i].id, housing)) return i + 1;
    if (i == 0) return 0;
    if (Is_Room_Anchor(list[i - 1].id, housing)) return i;
    if (i - 1 == 0) return 0;
    return i - 2;
}

}  // namespace

void MfgList_AddWorkers(TeamRecord* team, MfgEntry* list, i32* listCount) {
    i32 kiNeed = 0, oreNeed = 0;
    MfgList_SumCosts(list, *listCount, &kiNeed, &oreNeed);
    team->kiShortfall = std::max(0, Mfg_Saturate(static_cast<i64>(kiNeed) - team->GetKi()));
    team->oreShortfall = std::max(0, Mfg_Saturate(static_cast<i64>(oreNeed) - team->GetOre()));
    if (team->kiShortfall == 0 && team->oreShortfall == 0) return;

    i32 kiExtra = 0, oreExtra = 0;
    i32 e = std::max(
        0, BuildAI_WorkersWanted(team, team->kiShortfall, team->oreShortfall, &kiExtra, &oreExtra));
    const i32 worker = TeamTribe_Table1(team->tribe);
    i32 g = Worker_Position(team, list, *listCount);
    // Past the first step of a build order the workers it had are at work.
    i32 h = team->CountKiWorkers() + team->CountOreWorkers();
    if (team->buildOrderRequests >= 1 && team->stepIndex > 0) h = 0;
    if (e == 0) return;

    i32 room = WORKER_BATCH - h;
    while (e > 0) {
        i32 batch = e;
        if (h + e > WORKER_BATCH) {
            batch = room;
            h -= WORKER_BATCH;
            room += WORKER_BATCH;
        }
        if (batch > 0) {
            for (i32 k = 0; k < batch; ++k) MfgList_InsertAt(list, listCount, g + k, worker, 0);
            g += batch;
            e -= batch;
        }
        g = std::min(g + 1, *listCount);
    }
}

void MfgList_AddHousing(TeamRecord* team, MfgEntry* list, i32* listCount) {
    i32 qa = 0, qb = 0, qc = 0;
    TeamRecord::SumQueuedLimitUse(team, &qa, &qb, &qc);
    Room r{static_cast<i64>(team->GetLimit(LIMIT_POPULATION_USED)) + qa,
           team->GetLimit(LIMIT_POPULATION_CAPACITY),
           static_cast<i64>(team->GetLimit(LIMIT_LARGE_USED)) + qb,
           team->GetLimit(LIMIT_LARGE_CAPACITY),
           static_cast<i64>(team->GetLimit(LIMIT_TOWERS_USED)) + qc,
           team->GetLimit(LIMIT_TOWER_CAPACITY)};
    const i32 housing = TeamTribe_UnitType(team->tribe, 0);
    const i32 housingRoom = Mfg_Population(housing);
    const i32 lairRoom = Mfg_Population(MFG_LAIR);
    const i32 satRoom = Mfg_Population(MFG_SAT_LINK);

    for (i32 i = 0; i < *listCount; ++i) {
        Account(&r, list[i]);
        i32 added = 0;
        if (r.popUsed > r.popCap) {
            r.popCap += housingRoom;
            added = housing;
        } else if (r.bigUsed > r.bigCap) {
            r.bigCap += lairRoom;
            added = MFG_LAIR;
        } else if (r.towerUsed > r.towerCap) {
            r.towerCap += satRoom;
            added = MFG_SAT_LINK;
        }
        if (added == 0 || *listCount >= MFG_LIST_MAX) continue;
        const i32 pos = Housing_Position(list, i, housing);
        const i32 due = pos < *listCount ? list[pos].dueTick : list[*listCount - 1].dueTick;
        MfgList_InsertAt(list, listCount, pos, added, due);
        ++i;  // the entry that followed the current one is one further on
    }
}
