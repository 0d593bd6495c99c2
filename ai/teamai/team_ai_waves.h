// Expansions to resource fields and attack waves of computer teams.
#pragma once

#include "platform/types.h"

class Base;
class TeamRecord;

// The centre (x, y, z) of the nearest resource cluster no team occupies: 1,
// or 0 when none.
i32 AI_FindExpansionSite(TeamRecord* team, i16* site);
// The box of the cluster inside (c1, c2) nearest to the point, over r1 and
// r2: 1, or 0 when none (the box is kept).
i32 AI_FindResourceClusterIn(i32 teamIndex, u32 c1, u32 c2, u32* r1, u32* r2, u32 position,
                             i32 region);
// The same over the whole map.
i32 AI_FindExpansionSiteOnMap(i32 teamIndex, u32* r1, u32* r2, u32 position, i32 z, i32 region);
// 1 when an expansion group was started.
i32 TeamAI_OrderExpansion(i32 teamIndex, i32 distant);
// 0 while a computer team runs a distant expansion, else 1 when the budget
// allows one.
i32 TeamAI_MayExpandFar();
// The bases of every team not allied with the team, in slot order, at most
// max.
void TeamAI_CollectEnemyBases(TeamRecord* team, Base** out, i32 max, i32* count);
