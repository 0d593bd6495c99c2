// The production planner's make operation: one unit, structure, research or
// change of kind ordered from one of the team's units, or the reason why
// not.
#pragma once

#include "platform/types.h"

class K2Object;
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

// The orders the make operations give.
constexpr i32 BUILD_AI_ORDER_BUILD = 9000;
constexpr i32 BUILD_AI_ORDER_WALK_AND_CHANGE = 9001;
constexpr i32 BUILD_AI_ORDER_CHANGE = 5000;
constexpr i32 BUILD_AI_ORDER_RESEARCH = 5002;

// Details of reason 3: which resource is short.
constexpr i32 BUILD_AI_SHORT_OF_KI = 1556;
constexpr i32 BUILD_AI_SHORT_OF_ORE = 1559;

// A tech-tree row that names no producer.
constexpr i32 BUILD_AI_FATAL_NO_PRODUCER = 37458504;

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

// One operation per kind of tech-tree row; each gives its order to one unit
// of the container and answers 1, or 0 with the reason and its detail.
// The best of the producers with at most two queued products trains id;
// extra receives the remaining time of a busy one.
i32 BuildAI_TrainUnit(TeamRecord* team, UnitContainer* container, i32 producer, i32 id, i32* reason,
                      i32* detail, i32* extra);
// A builder of the type is sent to construct id at a site of the base slot
// (-1: the base with fewest units that has room, or for a command centre
// around the builder).
i32 BuildAI_ConstructBuilding(TeamRecord* team, UnitContainer* container, i32 baseSlot,
                              i32 builderType, i32 id, i32* reason, i32* detail);
// A structure of the producer type changes into id.
i32 BuildAI_UpgradeStructure(TeamRecord* team, UnitContainer* container, i32 producer, i32 id,
                             i32* reason, i32* detail);
// A structure of the producer type that runs no research starts id.
i32 BuildAI_StartResearch(TeamRecord* team, i32 teamIndex, UnitContainer* container, i32 producer,
                          i32 id, i32* reason, i32* detail);
// A unit of the producer type changes into id, walking first to a site for
// the kinds that stand somewhere (1117, 1555).
i32 BuildAI_ChangeUnitKind(TeamRecord* team, i32 teamIndex, UnitContainer* container, i32 baseSlot,
                           i32 producer, i32 id, i32* reason, i32* detail);
