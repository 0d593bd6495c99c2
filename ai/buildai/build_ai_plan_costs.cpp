/*
 * Looks up and sums costs for the planner and keeps the arithmetic inside i32. Sums are formed in
 * i64 and clamped before they are narrowed, so large amounts stop at the ends of the range instead
 * of wrapping.
 */
#include "ai/buildai/build_ai_plan_costs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/team/team.h"
#include "core/defs/definitions.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"

namespace plan_costs {

constexpr i32 MISSING_DEFINITION = 3827262;

i32 Clamp_I32(i64 v) {
    return static_cast<i32>(
        std::clamp<i64>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

}  // namespace plan_costs

bool BuildAI_InCampaign() {
    const GameInfoManager* gim = GetGameInfoManager();
    // Without a game info manager the game counts as no campaign.
    return gim && gim->gameType == GAME_CAMPAIGN;
}

void BuildAI_CostOf(i32 id, i32* ki, i32* ore, i32 line) {
    const ObjectDef* def = Find_Definition(id);
    if (!def)
        Report_System_Error(plan_costs::MISSING_DEFINITION,
                            "Load Definition( %d ) Error, in %s, %d\n", id, "BuildAI", line);
    *ki = def->GetKiCost();
    *ore = def->GetOreCost();
}

void BuildAI_ListCosts(const MfgEntry* list, i32 count, i32* ki, i32* ore, i32 line) {
    i64 sumKi = 0;
    i64 sumOre = 0;
    for (i32 i = 0; i < count; ++i) {
        i32 k = 0;
        i32 o = 0;
        BuildAI_CostOf(list[i].id, &k, &o, line);
        // Clamping after each entry keeps the running sum within i32, which makes the narrowing at
        // the end exact.
        sumKi = std::clamp<i64>(sumKi + k, std::numeric_limits<i32>::min(),
                                std::numeric_limits<i32>::max());
        sumOre = std::clamp<i64>(sumOre + o, std::numeric_limits<i32>::min(),
                                 std::numeric_limits<i32>::max());
    }
    *ki = static_cast<i32>(sumKi);
    *ore = static_cast<i32>(sumOre);
}

i32 BuildAI_Truncate(float value) {
    // NaN fails every comparison, so it must be caught before the range tests or it would reach
    // the cast.
    if (std::isnan(value)) return 0;
    // The largest i32 has no exact float; 2147483648 is the nearest, and casting it would be
    // undefined.
    if (value >= 2147483648.0f) return std::numeric_limits<i32>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<i32>::min();
    return static_cast<i32>(value);
}

i32 BuildAI_AddClamped(i32 a, i32 b) {
    return plan_costs::Clamp_I32(static_cast<i64>(a) + b);
}
