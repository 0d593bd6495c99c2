// Choosing the start point and the search shape for a structure, the
// command-centre search over the resource field, and the planner's entries.
#include "ai/site/ai_site.h"
#include "ai/site/site_common.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/team_search.h"
#include "engine/base/game_services.h"
#include "units/worker/resource_sites.h"
#include "world/map/map.h"
#include "world/path/path_map.h"

namespace {

constexpr i32 COMMAND_CENTER = 1555;
// The placeholder that holds the first command centre's place while the
// search for a second one runs.
constexpr i32 CENTRE_PLACEHOLDER = 1548;
constexpr i32 NEAR_BASE_DISTANCE = 750;
constexpr i32 SIDE_GRID = 1;
constexpr i32 FATAL_NO_BASE = 608970;
constexpr i32 FATAL_NO_BUILDER = 4375436;
constexpr i32 FATAL_NO_PLACEHOLDER = 8879999;
constexpr u32 PLACEHOLDER_RELEASE_SITE = 87291832;

// The whole map, narrowed to the resource cluster the team AI names and
// kept on the map.
void Resource_Field(i32 team, u32 c1, u32 c2, u32 position, i32 region, u32* r1, u32* r2) {
    const i32 right = Site_Map_Width() - 1;
    const i32 bottom = Site_Map_Height() - 1;
    *r1 = Pack_XY(0, 0);
    *r2 = Pack_XY(right, bottom);
    if (Site_Hooks.findResourceClusterIn)
        Site_Hooks.findResourceClusterIn(team, c1, c2, r1, r2, position, region);
    auto clamp = [](i32 v, i32 hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    *r1 = Pack_XY(clamp(Packed_X(*r1), right), clamp(Packed_Y(*r1), bottom));
    *r2 = Pack_XY(clamp(Packed_X(*r2), right), clamp(Packed_Y(*r2), bottom));
}

// Takes the placeholder off the path map and out of the game.
void Drop_Placeholder(K2Object* placeholder, bool blocked) {
    if (blocked) Path_Map->RemoveBlock(placeholder);
    placeholder->Destroy();
    placeholder->Release(0, PLACEHOLDER_RELEASE_SITE);
}

// A second command centre away from the ore of the first one found, while
// a placeholder stands on the first site.
i32 Second_Command_Centre(u32 centre, i16* site, u32 r1, u32 r2, K2Object* builder, i32 team,
                          i32 region) {
    if (!AI_SpiralSite(centre, site, COMMAND_CENTER, r1, r2, nullptr, team, region))
        return AI_SpiralSite(centre, site, COMMAND_CENTER, r1, r2, builder, team, region);
    K2Object* placeholder = new CmdCenter(CENTRE_PLACEHOLDER);
    if (!placeholder) Report_System_Error(FATAL_NO_PLACEHOLDER, "%s", "");
    if (!placeholder->SetPositionRaw(Pack_XY(site[0], site[1]), site[2])) {
        Drop_Placeholder(placeholder, false);
        return 1;
    }
    if (!Path_Map || !Path_Map->AddBlock(placeholder)) {
        Drop_Placeholder(placeholder, false);
        return 1;
    }
    const i32 result =
        AI_SpiralSiteAwayFromOre(centre, site, COMMAND_CENTER, r1, r2, builder, team, region);
    Drop_Placeholder(placeholder, true);
    return result;
}

// The search over the resource field, or 0 with the base's search to go
// on with when a base near the start already has one of the type.
bool Centre_Type_Search(i32 teamIndex, u32 start, i16* site, i32 id, u32 c1, u32 c2,
                        K2Object* builder, i32 region, i32* result) {
    i32 z = 0;
    const u32 ground = CurrentMap->GroundPoint(start, &z);
    const TeamRecord* team = Team_At(teamIndex);
    if (Base* near = team ? team->FindNearestBase(ground) : nullptr) {
        const i16 s[3] = {Packed_X(start), Packed_Y(start), 0};
        const i16 centre[3] = {near->centre[0], near->centre[1], 0};
        if (Distance_2D(s, centre) <= NEAR_BASE_DISTANCE && near->CountType(id) >= 1) return false;
    }
    const i32 builderTeam = builder ? builder->GetTeam() : teamIndex;
    u32 position = start;
    if (builder) {
        i16 p[3];
        builder->GetPosition(p);
        position = Pack_XY(p[0], p[1]);
    }
    u32 r1 = 0;
    u32 r2 = 0;
    Resource_Field(builderTeam, c1, c2, position, region, &r1, &r2);
    const u32 centre = Site_Rect_Centre(r1, r2);
    *result = id == COMMAND_CENTER
                  ? Second_Command_Centre(centre, site, r1, r2, builder, builderTeam, region)
                  : AI_SpiralSite(centre, site, id, r1, r2, builder, builderTeam, region);
    return true;
}

}  // namespace

i32 AI_PlaceBuilding(i32 teamIndex, i32 side, u32 c1, u32 c2, i16* site, i32 id, K2Object* builder,
                     i32 region) {
    if (!CurrentMap) return 0;
    const u32 centre = Site_Rect_Centre(c1, c2);
    u32 start = centre;
    if (Site_Is_Free_Placed(id)) {
        i16 toward[3];
        if (side == SIDE_GRID && AI_SiteTowardEnemyRect(teamIndex, c1, c2, toward, id))
            start = Pack_XY(toward[0], toward[1]);
    } else if (!Site_Is_Centre_Type(id) && side == SIDE_GRID) {
        start = Site_Random_Inner_Point(c1, c2);
    }
    if (Site_Is_Centre_Type(id)) {
        i32 result = 0;
        if (Centre_Type_Search(teamIndex, start, site, id, c1, c2, builder, region, &result))
            return result;
    }
    return side == SIDE_GRID ? AI_GridSite(teamIndex, start, site, id, c1, c2, region)
                             : AI_CircleSite(start, site, id, c1, c2, region);
}

i32 AI_TryBuildAt(Base* base, i16* site, i32 id, K2Object* builder, i32 region) {
    if (!base) Report_System_Error(FATAL_NO_BASE, "%s", "");
    if (!builder) Report_System_Error(FATAL_NO_BUILDER, "%s", "");
    const auto* team = static_cast<const TeamRecord*>(base->parent);
    return AI_PlaceBuilding(team ? team->teamNumber : -1, base->placementSide, base->area[0],
                            base->area[1], site, id, builder, region);
}

i32 AI_FindSiteNearBase(Base* base, i16* site, i32 id) {
    const u32 centre = Site_Rect_Centre(base->area[0], base->area[1]);
    const i32 side = base->placementSide;
    u32 start = centre;
    if (Site_Is_Free_Placed(id)) {
        i16 toward[3];
        if (side == SIDE_GRID && AI_SiteTowardEnemy(base, toward, id))
            start = Pack_XY(toward[0], toward[1]);
    } else if (!Site_Is_Command_Centre(id) && side == SIDE_GRID) {
        start = Site_Random_Inner_Point(base->area[0], base->area[1]);
    }
    const i32 region = Map_GetRegionAt(base->centre[0], base->centre[1], base->centre[2]);
    const auto* team = static_cast<const TeamRecord*>(base->parent);
    return side == SIDE_GRID ? AI_GridSite(team ? team->teamNumber : -1, start, site, id,
                                           base->area[0], base->area[1], region)
                             : AI_CircleSite(start, site, id, base->area[0], base->area[1], region);
}
