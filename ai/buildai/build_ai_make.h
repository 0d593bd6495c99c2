// The production planner's make operation: one unit, structure, research or
// change of kind ordered from one of the team's units, or the reason why
// not.
#pragma once

#include "platform/types.h"

class TeamRecord;
class UnitContainer;

// Reasons a make is refused.
enum BuildAIReason : i32 {
    BUILD_AI_NO_REASON = 0,
    BUILD_AI_UNIT_LIMIT = 2,
    BUILD_AI_SHORT_OF_RESOURCES = 3,
    BUILD_AI_NO_PRODUCER = 4,
    BUILD_AI_PREREQUISITE = 5,
    BUILD_AI_PRODUCERS_BUSY = 8,
    BUILD_AI_NO_SITE = 9,
    BUILD_AI_FORBIDDEN = 10
};

// Results of BuildAI_Make beyond the reasons: a substitute was ordered,
// the chain of substitutes ran out.
constexpr i32 BUILD_AI_MADE = 1;
constexpr i32 BUILD_AI_CHAIN_OUT = 6;
constexpr i32 BUILD_AI_SUBSTITUTE = 7;

// Makes id with a unit of the container (the team or one base; baseSlot -1
// any base): 1 when an order was given, else 0 with the reason and its
// detail; extra receives a busy producer's remaining time.
i32 BuildAI_MakeItem(i32 id, i32 teamIndex, TeamRecord* team, i32 baseSlot,
                     UnitContainer* container, i32* reason, i32* detail, i32* extra);

// Makes id or what it waits for (its housing, producer or first missing
// prerequisite): 1 made, 7 a substitute made, 3 short of resources, 8 on its
// way or producers busy, 9 no site, 10 forbidden, 6 the chain ran out; 0, 4
// or 5 when nothing could be ordered.
i32 BuildAI_Make(i32 id, i32 teamIndex, TeamRecord* team, i32 baseSlot, UnitContainer* container,
                 i32* extra);
// A base slot with a site (x, y, z) for the structure, or -1.
i32 BuildAI_PickBaseForBuilding(i32 id, TeamRecord* team, i16* site);
// The team's units changing kind whose current order makes id (every one
// when id is 0).
i32 BuildAI_CountWorkingOn(TeamRecord* team, i32 id);
