// What the make operations share: the cost and limit checks that fill a
// reason, the order record they give, and where a unit stands.
#pragma once

#include "platform/types.h"

class Base;
class K2Object;
class TeamRecord;
class UnitContainer;

// Reason 3 with the short resource (ki checked first) when the team cannot
// pay for id; false when it can.
bool BuildAI_ShortOfResources(const TeamRecord* team, i32 id, i32* reason, i32* detail);
// Reason 2 (detail id) when the team's limits refuse one more id.
bool BuildAI_LimitRefuses(const TeamRecord* team, i32 id, i32* reason, i32* detail);
// Replaces the unit's orders with code for p1 = id, at the site when given,
// executed on the network's next tick.
void BuildAI_GiveOrder(K2Object* unit, i32 teamIndex, i32 code, i32 id, const i16* site);
// The map region under the unit.
i32 BuildAI_RegionOf(K2Object* unit);
// The square reaching reach pixels from the unit on each side: c1, c2.
void BuildAI_SquareAround(K2Object* unit, i32 reach, u32* c1, u32* c2);
// The team's base of the slot; null for an empty slot or one outside 0..7.
Base* BuildAI_BaseAt(const TeamRecord* team, i32 slot);
// The priority of the unit's group, 0 outside any group.
i32 BuildAI_GroupPriority(K2Object* unit);
// The container's unit nearest to the site (the first on a tie) that the
// test takes as a builder of the type; null when none.
K2Object* BuildAI_NearestBuilder(UnitContainer* container, i32 builderType, const i16* site,
                                 bool (*takes)(K2Object* unit, i32 builderType));
