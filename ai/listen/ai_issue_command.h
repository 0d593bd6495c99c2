// One order for one unit, given the way the computer players give theirs.
#pragma once

#include "core/object/cmd.h"
#include "platform/types.h"

class K2Object;

// Attacks (2000, 2008) and moves (3000, 3003, 3007) go to the actor's queue
// at once, a 9002 goes out as the local player's command; 1 when an order
// was given, 0 for any other code or a missing actor.
i32 AI_IssueCommand(i32 code, i32 team, i32 actor, i32 target, u32 xy, i32 z);

// An order of the team for the unit that replaces its queue, due at the
// tick new commands execute; its parameters and position are left 0.
Cmd AI_UnitOrder(i32 code, i32 team, K2Object* unit);

// The point mirrored from away through at, kept on the map (a move there
// and its ground height are asked of a real place).
void AI_MirroredOnMap(K2Object* at, K2Object* away, i32* x, i32* y);
