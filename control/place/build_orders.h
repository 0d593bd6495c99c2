// Placing a builder's structure: starting and ending the placement, the
// click that checks the site and issues the build command, and the site
// rules of the local player and of the computer players.
#pragma once

#include "platform/types.h"

class K2Object;

void StartStructurePlacement(i32 builder, i32 structureId);
void EndBuildRangeDisplay(i32 index);
void CancelPlacementFor(i32 index);
i32 UpdatePlacementCursor();
// A new battle: no placement, no builder of the battle before marked.
void ResetPlacement();
// 1 when the placement is over (placed or abandoned), 0 when it goes on.
i32 DoBuildStruct();
i32 IsPlayerBuildSite(i32 team, i32 builderId, i32 structureId, u32 position, K2Object** centre);
i32 IsValidBuildSite(i32 structureId, u32 position, K2Object** builders, i32 builderCount,
                     K2Object** second, i32 secondCount, K2Object** third, i32 thirdCount,
                     K2Object** builderOut);
