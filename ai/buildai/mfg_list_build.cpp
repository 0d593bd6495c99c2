// Building the manufacturing list of a step: the products the items ask
// for, everything missing before them (deepest first), the producers sized
// to the output, the units over the producers by time, the changes of kind,
// the workers and the housing.
#include <algorithm>
#include <cstring>

#include "ai/buildai/build_ai_make.h"
#include "ai/buildai/mfg_list.h"
#include "ai/buildai/mfg_list_defs.h"
#include "ai/search/team_queries.h"
#include "ai/team/team.h"
#include "ai/tribe/team_tribe.h"
#include "control/tech/tech_tree.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 FATAL_PRODUCTS = 467235;
constexpr i32 FATAL_SLOTS = 3234325;
constexpr i32 FATAL_REPARENT_QUEUE = 4873462;

// Equal to the 19 items a step may hand over.
constexpr i32 MAX_PRODUCTS = MAX_CON_PRODUCE - 1;
// Research is wanted up to this count at most.
constexpr i32 RESEARCH_COUNT_CAP = 10;
// The producers' number follows their price over this many of their build
// times.
constexpr i32 PRODUCER_HORIZON = 9;
// Tribe 1's first production may also come from its second centre.
constexpr i32 TRIBE1_ALT_PRODUCER = 1528;

// Parallel arrays, one index per product; product k also owns dependency slot k, as both are
// appended together. For a unit made by changing another, id and target hold the final unit while
// rowId and producer describe the unit trained first. For the rest, target is 0.
struct Products {
    i32 id[MAX_PRODUCTS];
    i32 producer[MAX_PRODUCTS];
    i32 rowId[MAX_PRODUCTS];
    i32 count[MAX_PRODUCTS];
    i32 target[MAX_PRODUCTS];
    i32 n = 0;
};

// What the team has of the id or is changing into it.
i32 Owned(TeamRecord* team, i32 id) {
    return team->CountAllUnits(id) + BuildAI_CountWorkingOn(team, id);
}

i32 Find_Slot(const MfgSlot* slots, i32 slotCount, i32 id) {
    for (i32 s = 0; s < slotCount; ++s)
        if (slots[s].id == id) return s;
    return -1;
}

i32 Find_List_Entry(const MfgEntry* list, i32 listCount, i32 id) {
    for (i32 j = 0; j < listCount; ++j)
        if (list[j].id == id) return j;
    return -1;
}

i32 Count_Entries(const MfgEntry* list, i32 listCount, i32 id) {
    i32 n = 0;
    for (i32 j = 0; j < listCount; ++j)
        if (list[j].id == id) ++n;
    return n;
}

void Push(MfgEntry* list, i32* listCount, i32 id) {
    // The due tick stays 0 until MfgList_SetDueTicks runs; a full list drops the entry.
    if (*listCount < MFG_LIST_MAX) list[(*listCount)++] = {id, 0, MFG_PLANNED};
}

// The items the team still needs, as products in the first slots.
void Collect_Products(TeamRecord* team, const BuildOrderStep* items, i32 n, Products* p,
                      MfgSlot* slots, i32* slotCount) {
    for (i32 k = 0; k < n; ++k) {
        const i32 id = static_cast<i32>(items[k].code);
        // A step with no count asks for one.
        i32 value = items[k].value == 0 ? 1 : items[k].value;
        if (!IsHeroAllowedForNation(team->teamNumber, id)) continue;
        if (items[k].flags & STEP_FLAG_TOTAL) {
            // For a total of 6 with 4 present, 2 are left to make.
            const i32 rest = value - team->CountAllUnits(id);
            if (rest <= 0) continue;
            value = rest;
        }
        const RequirementRow* row = Find_Requirement_Row(id);
        if (!row) continue;
        if (row->kind == REQ_KIND_RESEARCH) {
            const i32 wanted = std::clamp(value, 1, RESEARCH_COUNT_CAP);
            // A research under way counts as one more: wanted 2, one finished and one running,
            // gives nothing to add.
            const i32 have = team->GetTechCount(row->id) + (team->GetTechState(row->id) ? 1 : 0);
            if (have >= wanted) continue;
        }
        i32 target = 0;
        if (row->kind == REQ_KIND_CHANGE && Mfg_IsUnit(id)) {
            // The row's producer is here the unit to change from, so its row replaces this one and
            // the final id is kept as target. The slot still gets the final id, so the
            // requirements of the change itself are looked up too.
            target = id;
            row = Find_Requirement_Row(row->producer);
            if (!row) continue;
        }
        if (p->n >= MAX_PRODUCTS)
            Report_System_Error(FATAL_PRODUCTS, "Incerease MAX_CON_PRODUCE(%d) to (%d)\n",
                                MAX_CON_PRODUCE, n);
        const i32 i = p->n++;
        p->id[i] = id;
        p->producer[i] = row->producer;
        p->rowId[i] = row->id;
        p->count[i] = value;
        p->target[i] = target;
        MfgSlot_Append(slots, slotCount, id, 0, -1);
    }
}

// The ids slot i's row still misses, in the row's order.
i32 Missing_Of(TeamRecord* team, const RequirementRow* row, i32* out) {
    // Writes at most the producer plus both requirement lists, which is the room the caller's
    // array has.
    i32 n = 0;
    if (row->producer != 0 && Owned(team, row->producer) <= 0) out[n++] = row->producer;
    for (i32 id : row->required) {
        // A zero ends the list early.
        if (id == 0) break;
        if (Owned(team, id) < 1) out[n++] = id;
    }
    for (i32 id : row->researches) {
        if (id == 0) break;
        if (team->GetTechCount(id) == 0) out[n++] = id;
    }
    return n;
}

// Waves of prerequisites below the products; 0 on a cycle.
i32 Collect_Prerequisites(TeamRecord* team, MfgSlot* slots, i32* slotCount, i32* maxDepth) {
    // Each pass handles the slots the previous pass appended, and the loop ends when a pass adds
    // none. A product at depth 0 missing its producer puts that at depth 1, and what the producer
    // misses goes to depth 2.
    i32 waveStart = 0;
    i32 waveEnd = *slotCount;
    while (waveStart < waveEnd) {
        for (i32 i = waveStart; i < waveEnd; ++i) {
            const RequirementRow* row = Find_Requirement_Row(slots[i].id);
            // Raised even when the row misses nothing, so maxDepth may lie one past the deepest
            // slot; the listing loop then finds nothing at that depth.
            const i32 d = slots[i].depth + 1;
            *maxDepth = std::max(*maxDepth, d);
            if (!row) continue;
            i32 missing[1 + 2 * REQUIREMENT_LIST];
            const i32 m = Missing_Of(team, row, missing);
            for (i32 k = 0; k < m; ++k) {
                const i32 s = Find_Slot(slots, *slotCount, missing[k]);
                if (s < 0) {
                    MfgSlot_Append(slots, slotCount, missing[k], d, i);
                } else if (d > slots[s].depth) {
                    // An id needed in two places must come before both. If it stands at depth 1
                    // and is needed again at depth 3, it moves to 3 under the new parent; a slot
                    // already deep enough stays put.
                    if (!MfgSlot_Reparent(slots, *slotCount, s, i, *maxDepth)) return 0;
                    // The move may have pushed dependants deeper than any slot before, and a depth
                    // above maxDepth would never be listed.
                    for (i32 j = 0; j < *slotCount; ++j)
                        *maxDepth = std::max(*maxDepth, slots[j].depth);
                }
            }
        }
        waveStart = waveEnd;
        waveEnd = *slotCount;
    }
    return 1;
}

void Place_Producers(TeamRecord* team, const Products& p, const i32* producerListed, MfgEntry* list,
                     i32* listCount) {
    for (i32 k = 0; k < p.n; ++k) {
        if (!Mfg_IsUnit(p.rowId[k])) continue;
        const i32 producer = p.producer[k];
        // Producers wanted beyond those the team has. The differences are taken in 64 bits and
        // saturated, and a result of 0 or less adds nothing, since MfgList_Append ignores it.
        const i32 want =
            Mfg_Saturate(static_cast<i64>(BuildAI_ProducersWanted(team, producer, p.rowId[k],
                                                                  p.count[k], PRODUCER_HORIZON)) -
                         team->CountAllUnits(producer));
        const RequirementRow* prow = Find_Requirement_Row(producer);
        if (!prow) continue;
        if (prow->kind == REQ_KIND_CONVERTED) {
            // A converted producer needs its source structure first. With 2 wanted, one source
            // standing and no producer listed yet, one source is appended and two conversions are
            // scheduled.
            const i32 source = prow->producer;
            MfgList_Append(list, listCount, source,
                           Mfg_Saturate(static_cast<i64>(want) - team->CountAllUnits(source)));
            MfgList_ScheduleConversions(team, list, listCount, source, producer,
                                        Mfg_Saturate(static_cast<i64>(want) - producerListed[k]));
        } else {
            // Producers already listed as prerequisites are taken off, so they are not planned
            // twice.
            MfgList_Append(list, listCount, producer,
                           Mfg_Saturate(static_cast<i64>(want) - producerListed[k]));
        }
    }
}

// In a team's first build order its first production building comes before
// its first housing.
void Producer_Before_Housing(TeamRecord* team, MfgEntry* list, i32 listCount) {
    const i32 producer = TeamTribe_FirstProducerType(team->tribe);
    const i32 housing = TeamTribe_UnitType(team->tribe, 0);
    i32 pos = Find_List_Entry(list, listCount, producer);
    if (team->tribe == 1) {
        // Whichever of the two producers stands earlier in the list is the one to move.
        const i32 alt = Find_List_Entry(list, listCount, TRIBE1_ALT_PRODUCER);
        if (alt >= 0 && (pos < 0 || alt < pos)) pos = alt;
    }
    const i32 h = Find_List_Entry(list, listCount, housing);
    if (pos < 0 || h < 0 || h >= pos) return;
    // Moves the producer to the housing's place and shifts what lay between by one: A, H, B, P
    // becomes A, P, H, B.
    std::rotate(list + h, list + pos, list + pos + 1);
}

}  // namespace

void MfgSlot_Append(MfgSlot* slots, i32* slotCount, i32 id, i32 depth, i32 parent) {
    if (*slotCount + 1 >= MFG_SLOT_MAX)
        Report_System_Error(FATAL_SLOTS, "Error, mfgSlot[j].id %d, dep( %d)\n",
                            parent >= 0 ? slots[parent].id : id, id);
    slots[(*slotCount)++] = {id, depth, parent};
}

// Walks the dependants breadth first along the parent links, setting each one level below its
// parent. On a cycle the slots are left half changed, so the caller must drop them, as
// MfgList_Build does.
i32 MfgSlot_Reparent(MfgSlot* slots, i32 slotCount, i32 s, i32 p, i32 maxDepth) {
    (void)maxDepth;  // the new depths stand in the slots
    slots[s].parent = p;
    slots[s].depth = slots[p].depth + 1;
    i32 queue[TEMP_MFG_LIST_SIZE];
    i32 head = 0;
    i32 tail = 0;
    queue[tail++] = s;
    while (head < tail) {
        const i32 u = queue[head++];
        // Reaching the new parent among the dependants means a cycle. If A needs B and B needs A,
        // moving A under B queues A, then its child B, which is p.
        if (u == p) return 0;
        for (i32 j = 0; j < slotCount; ++j) {
            if (slots[j].parent != u) continue;
            slots[j].depth = slots[u].depth + 1;
            if (tail + 1 >= TEMP_MFG_LIST_SIZE)
                Report_System_Error(FATAL_REPARENT_QUEUE, "Increase TEMP_MFG_LIST_SIZE\n");
            queue[tail++] = j;
        }
    }
    return 1;
}

// The order of the phases matters: prerequisites are listed and timed first, then producers, units
// and changes are added, and workers and housing go in over the result.
i32 MfgList_Build(TeamRecord* team, const BuildOrderStep* items, i32 n, MfgEntry* list,
                  i32* listCount) {
    // Clears the full MFG_LIST_MAX entries, so the caller's array must have that size whatever the
    // step holds. A cycle thus leaves an empty list.
    std::memset(list, 0, sizeof(MfgEntry) * MFG_LIST_MAX);
    *listCount = 0;
    i32 maxDepth = 0;
    MfgSlot slots[MFG_SLOT_MAX];
    i32 slotCount = 0;
    Products p;
    Collect_Products(team, items, n, &p, slots, &slotCount);
    if (!Collect_Prerequisites(team, slots, &slotCount, &maxDepth)) return 0;

    const i32 centre = TeamTribe_BaseType(team->tribe);
    // Without a centre, it goes ahead of all prerequisites; the search in the loop below keeps it
    // from being listed again.
    if (team->CountAllUnits(centre) == 0) {
        if (Find_List_Entry(list, *listCount, centre) < 0) Push(list, listCount, centre);
        if (team->tribe == 0 && team->CountAllUnits(CENTRE_GATE) == 0 &&
            Find_List_Entry(list, *listCount, CENTRE_GATE) < 0)
            Push(list, listCount, CENTRE_GATE);
    }
    // Deepest first puts each prerequisite ahead of what needs it. An id gets one entry here
    // however many slots name it.
    for (i32 depth = maxDepth; depth >= 0; --depth)
        for (i32 s = slotCount - 1; s >= 0; --s)
            if (slots[s].depth == depth && Find_List_Entry(list, *listCount, slots[s].id) < 0)
                Push(list, listCount, slots[s].id);

    // Counted before anything more is appended, so these hold just what the prerequisite pass
    // listed.
    i32 self[MAX_PRODUCTS];
    i32 producerListed[MAX_PRODUCTS];
    for (i32 k = 0; k < p.n; ++k) {
        self[k] = Count_Entries(list, *listCount, p.id[k]);
        producerListed[k] = Count_Entries(list, *listCount, p.producer[k]);
    }
    // Must come before the appends, which continue from the last entry's due tick.
    MfgList_SetDueTicks(list, *listCount);
    Place_Producers(team, p, producerListed, list, listCount);
    // The pass above already listed one of each product: of 5 units asked for, 4 remain to
    // schedule.
    for (i32 k = 0; k < p.n; ++k) p.count[k] -= self[k];
    MfgList_ScheduleUnits(team, list, listCount, p.producer, p.rowId, p.count, p.n);
    // Changes follow the units they start from, so those must already be in the list.
    for (i32 k = 0; k < p.n; ++k)
        if (p.target[k] != 0)
            MfgList_ScheduleTransforms(team, list, listCount, p.producer[k], p.rowId[k],
                                       p.target[k], p.count[k]);
    // Workers go in before housing, so the list that housing is planned over already holds them.
    MfgList_AddWorkers(team, list, listCount);
    MfgList_AddHousing(team, list, listCount);
    if (team->buildOrderRequests == 1) Producer_Before_Housing(team, list, *listCount);
    return 1;
}
