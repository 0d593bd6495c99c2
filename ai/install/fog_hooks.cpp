#include "ai/install/fog_hooks.h"

#include "ai/team/team.h"
#include "units/unit/construction_list.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/fog/fog.h"
#include "world/fog/fog_hooks.h"

namespace {

void For_Each_Team_Unit(i32 team, FogVisitFn visit) {
    TeamRecord* t = Team_At(team);
    if (!t) return;
    UnitNode* n = t->firstNode;
    for (i32 i = 0; i < t->count && n; ++i, n = n->next)
        if (n->unit) visit(n->unit);
}

}  // namespace

void Install_Fog_Game_Hooks() {
    Install_Fog_Hooks();
    Unit_Place_Hooks.fogMarkSight = [](u32 xy, i32 index) { Fog_MarkSight(xy, index); };
    Unit_Place_Hooks.wakeInSight = Fog_WakeInSight;
    Unit_Place_Hooks.fogIsVisible = Fog_IsVisible;
    Unit_Hooks.localTeamCanSeeUnit = LocalTeam_CanSeeUnit;
    Fog_Hooks.forEachTeamUnit = For_Each_Team_Unit;
    Fog_Hooks.teamColour = [](i32 team) {
        TeamRecord* t = Team_At(team);
        return t ? t->colour : 0;
    };
    Fog_Hooks.constructionList = ConstructionList;
    Fog_Hooks.removeFromConstructionList = RemoveFromConstructionList;
}
