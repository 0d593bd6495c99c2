#include "ai/install/place_team_hooks.h"

#include "ai/team/team.h"
#include "control/place/place_hooks.h"

void Install_Place_Team_Hooks() {
    Place_Hooks.findKiSiteNear = TeamRecord::FindKiSiteNear;
    Place_Hooks.findOreSiteNear = TeamRecord::FindOreSiteNear;
    Place_Hooks.findVillageNear = TeamRecord::FindVillageNear;
    Place_Hooks.findNearestBuildCenter = [](i32 team, u32 xy, i32 z) -> K2Object* {
        const TeamRecord* t = team >= 0 && team < MAX_TEAMS ? Team_At(team) : nullptr;
        return t ? t->FindNearestBuildCenter(xy, z) : nullptr;
    };
    Place_Hooks.teamTribe = [](i32 team) {
        const TeamRecord* t = team >= 0 && team < MAX_TEAMS ? Team_At(team) : nullptr;
        return t ? t->Kind() : 0;
    };
}
