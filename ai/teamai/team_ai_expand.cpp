// Opening a new base: a builder and its escort go to a resource field with
// the base building's cost held for them, and build it there.
#include "ai/cmdgroup/cmd_group.h"
#include "ai/site/ai_site.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/teamai/ai_values.h"
#include "ai/teamai/team_ai_expansion.h"
#include "ai/teamai/team_ai_game.h"
#include "ai/teamai/team_ai_waves.h"
#include "ai/tribe/team_tribe.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"

namespace {

constexpr i32 EXPANSION_PRIORITY = 2;
constexpr i32 FLAG_BUILDER = 0x20000;
constexpr i32 FLAG_ESCORT = 0x4000;
constexpr i32 ESCORTS_MAX = 3;

// A group of the base with one of the team's builders, or null (and no
// group) when no builder can be taken.
CmdGroup* Take_Builder(TeamRecord* team, Base* base) {
    CmdGroup* g = base->NewCmdGroup();
    if (!g) return nullptr;
    g->priority = EXPANSION_PRIORITY;
    g->TakeUnits(team, FLAG_BUILDER, 1);
    if (g->count > 0) return g;
    base->RemoveChild(g);
    delete g;
    return nullptr;
}

}  // namespace

i32 TeamAI_OrderExpansion(i32 teamIndex, i32 distant) {
    TeamRecord* team = Team_At(teamIndex);
    if (!TeamAI_IsComputerTeam(team)) return 0;
    const i32 building = TeamTribe_BaseType(team->tribe);
    const ObjectDef* def = Find_Definition(building);
    const i32 ki = def ? def->GetKiCost() : 0;
    const i32 ore = def ? def->GetOreCost() : 0;
    const i32 food = def ? def->GetFoodCost() : 0;
    if (!team->HasResources(ki, ore, food)) return 0;
    i16 site[3] = {};
    if (!(distant ? AI_FindExpansionSite(team, site) : AI_FindCentreSiteNearBases(team, site)))
        return 0;
    for (Base* base : team->bases) {
        if (!base) continue;
        CmdGroup* g = Take_Builder(team, base);
        if (!g) continue;
        g->mode = GROUP_EXPANSION;
        g->TakeUnits(team, FLAG_ESCORT, ESCORTS_MAX);
        g->Reserve(ki, ore, food);
        const CmdRecord program[] = {{CMD_MOVE, site[0], site[1], 0},
                                     {CMD_GIVE_BACK_RESERVE, 0, 0, 0},
                                     {CMD_MAKE, building, 0, 0},
                                     {CMD_BACK_TO_BASE, 0, 0, 0}};
        g->AddCommand(program, 4);
        g->Start();
        return 1;
    }
    return 0;
}

i32 TeamAI_MayExpandFar() {
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (TeamAI_IsComputerTeam(t) && (t->expansionFlags & EXPANSION_DISTANT)) return 0;
    }
    return AI_DistantExpansionBudget != 0 ? 1 : 0;
}
