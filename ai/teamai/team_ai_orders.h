// What the team AI's files share: the orders it gives, the codes it reads
// in the units' current orders, and the worker test.
#pragma once

#include "ai/listen/ai_issue_command.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "units/unit/unit_hooks.h"

constexpr i32 TEAM_AI_ORDER_ATTACK = 2000;
constexpr i32 TEAM_AI_ORDER_ATTACK_WITH_WEAPON = 2008;
constexpr i32 TEAM_AI_ORDER_MOVE = 3000;
constexpr i32 TEAM_AI_ORDER_STOP = 3002;
constexpr i32 TEAM_AI_ORDER_PATROL = 3003;
constexpr i32 TEAM_AI_ORDER_FORMATION_MOVE = 3004;
constexpr i32 TEAM_AI_ORDER_FIRE_AT = 3007;
constexpr i32 TEAM_AI_ORDER_GATHER_KI = 4001;
constexpr i32 TEAM_AI_ORDER_GATHER_ORE = 4002;
constexpr i32 TEAM_AI_ORDER_RETURN_ORE = 4004;
constexpr i32 TEAM_AI_ORDER_STAND = 6000;

// A worker carries both property flags.
constexpr i32 TEAM_AI_WORKER_FLAGS = 8 | 0x1000;
// Searches for resource sites and for a goblin look this far.
constexpr i32 TEAM_AI_SITE_REACH = 640;

inline bool TeamAI_IsWorker(K2Object* unit) {
    return (unit->GetFlags() & TEAM_AI_WORKER_FLAGS) == TEAM_AI_WORKER_FLAGS;
}

// An order of the team for the unit, due at the tick new commands execute.
inline Cmd TeamAI_Order(i32 code, i32 teamNumber, K2Object* unit) {
    return AI_UnitOrder(code, teamNumber, unit);
}

inline Cmd TeamAI_Current_Order(K2Object* unit) {
    Cmd c{};
    unit->GetOrder(&c);
    return c;
}
