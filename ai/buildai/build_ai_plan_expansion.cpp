#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_plan_costs.h"
#include "ai/buildai/mfg_list.h"
#include "ai/team/team.h"
#include "ai/teamai/team_ai.h"
#include "ai/teamai/team_ai_waves.h"
#include "ai/tribe/team_tribe.h"

namespace plan_expansion {

// A team short by more than twice a centre's cost and this much again
// goes to a distant field.
constexpr i64 FAR_KI_MARGIN = 3000;
constexpr i64 FAR_ORE_MARGIN = 1800;

bool Site_Found(TeamRecord* team) {
    i16 site[3] = {};
    return AI_FindExpansionSite(team, site) != 0;
}

// A shortfall of more than twice the centre's list (just made into the
// expansion list) and a margin.
bool Short_Enough_To_Go_Far(TeamRecord* team) {
    i32 kiNeed = 0;
    i32 oreNeed = 0;
    BuildAI_ListCosts(team->expansionList, team->expansionCount, &kiNeed, &oreNeed, __LINE__);
    return team->kiShortfall > 2 * static_cast<i64>(kiNeed) + FAR_KI_MARGIN ||
           team->oreShortfall > 2 * static_cast<i64>(oreNeed) + FAR_ORE_MARGIN;
}

}  // namespace plan_expansion

u8 BuildAI_WantExpansion(TeamRecord* team) {
    if (BuildAI_InCampaign() || team->expansionFlags != 0) return 0;
    if (team->baseCount < 2 && team->buildOrderRequests > 2) {
        if (!BuildAI_PlanExpansion(team, team->expansionList, &team->expansionCount)) return 0;
        // A small shortfall goes on to the shortage and crowding rules below.
        if (plan_expansion::Short_Enough_To_Go_Far(team) && TeamAI_MayExpandFar() &&
            plan_expansion::Site_Found(team) && (!AI_IsOneOnOne() || team->waveCounter != 0))
            return BUILD_AI_EXPAND_FAR;
    }
    if ((team->shortageFlags & (SHORT_OF_KI | SHORT_OF_ORE)) && plan_expansion::Site_Found(team))
        return BUILD_AI_EXPAND_FAR;
    return team->shortageFlags & SHORT_BASES_CROWDED;
}

i32 BuildAI_PlanExpansion(TeamRecord* team, MfgEntry* list, i32* listCount) {
    if (!team) return 0;
    const BuildOrderStep centre = {static_cast<u32>(TeamTribe_BaseType(team->tribe)), 1, 0};
    if (!MfgList_Build(team, &centre, 1, list, listCount)) return 0;
    if (*listCount > 0) --*listCount;
    return 1;
}
