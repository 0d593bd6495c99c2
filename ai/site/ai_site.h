// Building sites for computer teams: where a structure fits, where the team
// may build, where its builder can reach and where the resource deposits
// stay usable. Positions are map pixels packed x|y (signed 16-bit halves);
// a site is written as (x, y, z) with z the ground height. Each search
// returns 1 with a site or 0.
#pragma once

#include "platform/types.h"

class Base;
class K2Object;
class TeamRecord;

// Command centres, the types searched near a base or over a resource field,
// the types that may stand outside the builder's region, and the compact
// types that the circle search starts beside their start point.
bool Site_Is_Command_Centre(i32 id);
bool Site_Is_Centre_Type(i32 id);
bool Site_Is_Free_Placed(i32 id);
bool Site_Is_Compact(i32 id);

// The entry point: picks a start point and a search shape by the kind of
// structure and the placement side (0 circles, 1 the grid).
i32 AI_PlaceBuilding(i32 teamIndex, i32 side, u32 c1, u32 c2, i16* site, i32 id, K2Object* builder,
                     i32 region);
// AI_PlaceBuilding over the base's area with its side and team; a null base
// or builder is fatal.
i32 AI_TryBuildAt(Base* base, i16* site, i32 id, K2Object* builder, i32 region);
// The planner's search inside one base.
i32 AI_FindSiteNearBase(Base* base, i16* site, i32 id);
// A site for the team's command centre near one of its bases.
i32 AI_FindCentreSiteNearBases(TeamRecord* team, i16* site);
i32 AI_FindCentreSite(Base* base, i16* site);

// The search shapes.
i32 AI_SpiralSite(u32 start, i16* site, i32 id, u32 c1, u32 c2, K2Object* builder, i32 teamIndex,
                  i32 region);
i32 AI_SpiralSiteAwayFromOre(u32 start, i16* site, i32 id, u32 c1, u32 c2, K2Object* builder,
                             i32 teamIndex, i32 region);
i32 AI_GridSite(i32 teamIndex, u32 start, i16* site, i32 id, u32 c1, u32 c2, i32 region);
i32 AI_CircleSite(u32 start, i16* site, i32 id, u32 c1, u32 c2, i32 region);
i32 AI_SiteTowardEnemy(Base* base, i16* site, i32 id);
i32 AI_SiteTowardEnemyRect(i32 teamIndex, u32 c1, u32 c2, i16* site, i32 id);

// A structure's point on the 16-pixel placement grid, half a cell in on the
// axes its footprint flags name (bits 0x01 x, 0x10 y); other ids unchanged.
u32 AI_SnapToGrid(i32 id, u32 point);
// 0 when the neutral team's nearest ki or ore deposit lies closer than 161
// pixels or its nearest village within 160; else 1.
i32 AI_FarFromDeposits(u32 point);
// The first unit of the first team, in index order, not allied with the
// team of the index; null when none has units.
K2Object* AI_FirstEnemyUnit(i32 teamIndex);

// What the team AI gives the command-centre search, filled at start-up:
// the box of the resource cluster inside (c1, c2) nearest to the position,
// written over r1 and r2. Empty: no cluster, the box is kept.
struct SiteHooks {
    i32 (*findResourceClusterIn)(i32 teamIndex, u32 c1, u32 c2, u32* r1, u32* r2, u32 position,
                                 i32 region) = nullptr;
};
extern SiteHooks Site_Hooks;

// The units' search for their command centre's site goes here.
void Install_Site_Hooks();
