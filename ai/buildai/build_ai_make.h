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

// Makes id with a unit of the container (the team or one base; baseSlot -1
// any base): 1 when an order was given, else 0 with the reason and its
// detail; extra receives a busy producer's remaining time. The planner
// that fills it has not come yet: until then nothing is ordered, without a
// specific reason.
i32 BuildAI_MakeItem(i32 id, i32 teamIndex, TeamRecord* team, i32 baseSlot,
                     UnitContainer* container, i32* reason, i32* detail, i32* extra);
