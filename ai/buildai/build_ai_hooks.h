// The planner's hook and what its callbacks share: the two planner entries
// the event callback calls (tests put recorders in their place) and the
// orders the callbacks give.
#pragma once

#include "core/object/cmd.h"
#include "platform/types.h"

class K2Object;
class TeamRecord;
class UnitContainer;

// The hook's event kinds: the periodic tick, a unit joined a team, a
// research finished, the unit limit refused a production.
constexpr u32 BUILD_AI_HOOK_KINDS = 0x20000B;

// The orders the callbacks give.
enum BuildAIOrder : i32 {
    BUILD_AI_ATTACK = 2000,
    BUILD_AI_PATROL = 3003,
    BUILD_AI_GATHER_KI = 4001,
    BUILD_AI_GATHER_ORE = 4002,
    BUILD_AI_WORK_VILLAGE = 4003,
    BUILD_AI_CHANGE = 5000,
    BUILD_AI_RESEARCH = 5002,
    BUILD_AI_GUARD = 6000,
    BUILD_AI_BUILD = 9000
};

struct BuildAIEventCalls {
    i32 (*planTeam)(TeamRecord* team);
    i32 (*make)(i32 id, i32 teamIndex, TeamRecord* team, i32 baseSlot, UnitContainer* container,
                i32* extra);
};
// Points at BuildAI_PlanTeam and BuildAI_Make.
extern BuildAIEventCalls BuildAI_Event_Calls;

// A computer team that is not the neutral one, by its index; else null.
TeamRecord* BuildAI_ComputerTeam(i32 teamIndex);
// The live object of an instance index; null for an index outside the table.
K2Object* BuildAI_Object(i32 index);
// An order of the team for the unit that replaces its orders, run on the
// commands' execution tick.
Cmd BuildAI_Cmd(K2Object* unit, i32 code, i32 team, i32 param1);
// Gives it, with a point: the order's result.
i32 BuildAI_Order(K2Object* unit, i32 code, i32 team, i32 param1, i32 x = 0, i32 y = 0, i32 z = 0);
