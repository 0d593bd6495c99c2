// Expansions to resource fields and attack waves of computer teams.
#pragma once

#include "platform/types.h"

class Base;
class CmdGroup;
class K2Object;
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

// The steps of a wave. The enemy base holding units whose chosen combat
// values (first, second or both) sum lowest, the first on a tie; null when
// none. Its two sums go to the outputs.
Base* TeamAI_FindWeakestEnemyBase(TeamRecord* team, i32 useFirst, i32 useSecond, i32* first,
                                  i32* second);
// The weakest enemy base, and whether the groups together are at least as
// strong as it (1) or not (0).
Base* TeamAI_PickTarget(TeamRecord* team, CmdGroup* const* groups, i32 n, i32* stronger);
// From the own base toward the target: the path point s about 500 px out
// and the flank point k, beside the path where the target teams (listed
// once per count) are weaker, or nearer the target when they are alike.
void TeamAI_PlanApproach(Base* own, Base* target, const i32* targetTeams, i32 n, u32* s, u32* k);
// Mana at 80% of the maximum or more.
i32 AI_HasMana80(K2Object* unit);

// Fills the searches' hooks with the resource clusters.
void Install_TeamAI_Waves();
