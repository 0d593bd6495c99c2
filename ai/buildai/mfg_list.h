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
// Slot s gets the parent p one level deeper: 0 on a cycle.
i32 MfgSlot_Reparent(MfgSlot* slots, i32 slotCount, i32 s, i32 p, i32 maxDepth);
// Due ticks as cumulative build times from now.
void MfgList_SetDueTicks(MfgEntry* list, i32 listCount);
// k entries of id at the end (nothing when k <= 0); never past the list's
// end.
void MfgList_Append(MfgEntry* list, i32* listCount, i32 id, i32 k);
// One entry before position pos (pos == count appends); never past the
// list's end.
void MfgList_InsertAt(MfgEntry* list, i32* listCount, i32 pos, i32 id, i32 due);
void MfgList_ScheduleUnits(TeamRecord* team, MfgEntry* list, i32* listCount, const i32* producers,
                           const i32* rowIds, const i32* counts, i32 productCount);
void MfgList_ScheduleTransforms(TeamRecord* team, MfgEntry* list, i32* listCount, i32 producer,
                                i32 source, i32 target, i32 count);
void MfgList_ScheduleConversions(TeamRecord* team, MfgEntry* list, i32* listCount, i32 source,
                                 i32 producer, i32 count);
void MfgList_AddWorkers(TeamRecord* team, MfgEntry* list, i32* listCount);
void MfgList_AddHousing(TeamRecord* team, MfgEntry* list, i32* listCount);

i32 BuildAI_ProducersWanted(TeamRecord* team, i32 producer, i32 unit, i32 count, i32 k);
i32 BuildAI_WorkersWanted(TeamRecord* team, i32 kiNeed, i32 oreNeed, i32 kiExtra, i32 oreExtra);
