// The built-in requirement table of the tech tree and the questions asked of
// it: whether a team may build a structure, produce or change into a unit,
// cast a spell or start a research, who makes what, and what a producer
// offers. The everything-allowed switch (mfg_tech.h) lifts every requirement.
#pragma once

#include "platform/types.h"

constexpr i32 REQUIREMENT_ROWS = 215;
constexpr i32 REQUIREMENT_LIST = 3;

// Kinds of row: structures and units with their builder or producer (1..3),
// spells unlocked by a research (4), units changed from another unit (5) and
// researches with the structure where they are done (6).
constexpr u8 REQ_KIND_SPELL = 4;
constexpr u8 REQ_KIND_CHANGE = 5;
constexpr u8 REQ_KIND_RESEARCH = 6;

// The row's fields in their order; the table never reaches a file or the
// wire, so the fields keep their natural alignment: packed, every reference
// to a producer or a list entry would be a misaligned one.
struct RequirementRow {
    i32 id;
    u8 kind;
    i32 producer;
    // Definition ids of which the team must own one each, then researches
    // it must have completed; 0 ends each list.
    i32 required[REQUIREMENT_LIST];
    i32 researches[REQUIREMENT_LIST];
};

// The rows in table order, closed by a row of id 0.
extern const RequirementRow RequirementTable[REQUIREMENT_ROWS + 1];

// The map settings' say over a team's ids, and how many objects of an id a
// team owns. Empty: everything allowed, nothing preset, nothing owned.
struct TechTreeHooks {
    i32 (*isAllowedByMapSettings)(i32 team, i32 id) = nullptr;
    i32 (*isPresetByMapSettings)(i32 team, i32 id) = nullptr;
    i32 (*countType)(i32 team, i32 id) = nullptr;
};
extern TechTreeHooks Tech_Tree_Hooks;

// The row of the id and, when index is given, its place in the table; null
// when the id has none.
const RequirementRow* Find_Requirement_Row(i32 id, i32* index = nullptr);
// Whether the team (by index) may make the id: 1 may, 0 may not. A human
// team's researches are limited only by what its selected unit's team is
// already researching; an id without a row is allowed; the automation lab
// (1503) is still allowed, with a required object missing, to a team owning
// a monastery (1511) or a guild (1508). Callers ask through CanTeamMake.
i32 MFG_CanTeamMake(i32 team, i32 id);
// Declared again from the units' seam, which answers through the hook that
// Install_Tech_Tree points at MFG_CanTeamMake.
i32 CanTeamMake(i32 team, i32 id);
// As CanTeamMake, without the automation lab's exception, naming the first
// missing required object or research (0 when nothing is missing).
i32 CanTeamMakeWithReason(i32 team, i32 id, i32* missing);
// The producer of the id's row and the row's kind; 0 and kind 0 without a row.
i32 GetProducerOf(i32 id, u8* kind);
// The ids of every row of the kind that the producer makes, in table order,
// at most capacity of them: 1 when there is at least one.
i32 ListProductsOf(i32 producer, u8 kind, i32* out, i32 capacity, i32* count);

// Points the units' CanTeamMake and the teams' research question at the table.
void Install_Tech_Tree();
