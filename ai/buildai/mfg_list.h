// The manufacturing list of one build-order step: what the team must make,
// in order, so that the step's items can be made (prerequisites deepest
// first, producers, workers, housing), with the times each entry is due.
#pragma once

#include "platform/vantrel.h"

class TeamRecord;
struct MfgEntry;

// The most items one step hands to the list builder.
constexpr i32 MAX_CON_PRODUCE = 20;
// The most entries a team's list holds.
constexpr i32 MFG_LIST_MAX = 200;
// The dependency table's slots; the last one is never used.
constexpr i32 MFG_SLOT_MAX = 200;
// The slots one re-parenting may walk.
constexpr i32 TEMP_MFG_LIST_SIZE = 100;
// The producer times one kind of producer is scheduled over.
constexpr i32 MFG_PRODUCER_TIMES = 49;

// MfgEntry states.
constexpr u8 MFG_PLANNED = 0;
constexpr u8 MFG_MATCHED = 1;
constexpr u8 MFG_DONE = 2;
constexpr u8 MFG_CHANGE_OF_KIND = 4;

// One slot of the dependency table.
struct MfgSlot {
    i32 id;
    i32 depth;
    i32 parent;  // -1 for a product
};

// 1 with the list built, 0 when the prerequisites form a cycle.
i32 MfgList_Build(TeamRecord* team, const BuildOrderStep* items, i32 n, MfgEntry* list,
                  i32* listCount);
// Slot s gets the parent p one level deeper, and its dependants follow:
// 0 on a cycle. The caller takes the new depths from the slots.
i32 MfgSlot_Reparent(MfgSlot* slots, i32 slotCount, i32 s, i32 p, i32 maxDepth);
// One slot {id, depth, parent} at the end of the table; the table's last
// slot is fatal.
void MfgSlot_Append(MfgSlot* slots, i32* slotCount, i32 id, i32 depth, i32 parent);
// Due ticks as cumulative build times from now.
void MfgList_SetDueTicks(MfgEntry* list, i32 listCount);
// k entries of id at the end (nothing when k <= 0); never past the list's
// end.
void MfgList_Append(MfgEntry* list, i32* listCount, i32 id, i32 k);
// One entry before position pos (pos == count appends); never past the
// list's end, and nothing for a position outside the list.
void MfgList_InsertAt(MfgEntry* list, i32* listCount, i32 pos, i32 id, i32 due);
// The units of each product interleaved over its producers by their free
// times; at most MFG_PRODUCER_TIMES producers of a kind are counted.
void MfgList_ScheduleUnits(TeamRecord* team, MfgEntry* list, i32* listCount, const i32* producers,
                           const i32* rowIds, const i32* counts, i32 productCount);
// The last count units of source each followed, once trained, by their
// change into target.
void MfgList_ScheduleTransforms(TeamRecord* team, MfgEntry* list, i32* listCount, i32 producer,
                                i32 source, i32 target, i32 count);
// The last count structures of source each followed, once built, by their
// conversion into producer.
void MfgList_ScheduleConversions(TeamRecord* team, MfgEntry* list, i32* listCount, i32 source,
                                 i32 producer, i32 count);
// Workers enough to pay for the list, early in it.
void MfgList_AddWorkers(TeamRecord* team, MfgEntry* list, i32* listCount);
// Housing wherever the planned population would overflow its room.
void MfgList_AddHousing(TeamRecord* team, MfgEntry* list, i32* listCount);
// The ki and ore the entries cost together (saturated); a missing
// definition is fatal.
void MfgList_SumCosts(const MfgEntry* list, i32 listCount, i32* ki, i32* ore);

// The producers of a kind the team should have to make count units.
i32 BuildAI_ProducersWanted(TeamRecord* team, i32 producer, i32 unit, i32 count, i32 k);
// Ticks until a gathered, b gatherers present and f more trained (each
// costing c and taking d ticks) hold a, at e per gatherer and tick;
// 2147483647 when nobody gathers.
i32 BuildAI_GatherTime(i32 a, i32 b, i32 c, i32 d, i32 e, i32 f);
// The workers to add for ki and for ore to gather both needs soonest; the
// sum.
i32 BuildAI_SplitWorkers(i32 kiNeed, i32 kiWorkers, i32 cost, i32 time, i32 kiRate, i32 oreNeed,
                         i32 oreWorkers, i32 oreRate, i32* kiExtra, i32* oreExtra);
// The workers to add, one per ki deposit and two per ore deposit near the
// bases at most: the sum, with the two parts in kiExtra and oreExtra.
i32 BuildAI_WorkersWanted(TeamRecord* team, i32 kiNeed, i32 oreNeed, i32* kiExtra, i32* oreExtra);
// The same when only the sum is wanted; the last two values are unused.
i32 BuildAI_WorkersWanted(TeamRecord* team, i32 kiNeed, i32 oreNeed, i32 kiExtra, i32 oreExtra);
