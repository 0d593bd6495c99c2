// The issuers of the orders that wait for a map point: each builds the
// command of every selected unit that qualifies for the clicked point P (a
// packed map point) or the object there, issues them and ends the waiting
// order.
#pragma once

#include "platform/types.h"

void DoLayMine(u32 point);
void DoCopy(u32 point);
// Only units that move patrol; the others get no command at all.
void DoPatrol(u32 point);
// Refused with message 28056 where the point is not in sight; only the
// units that hold the teleport scroll are sent.
void IssueOrder3001At(u32 point);
void IssueOrder3008At(u32 point);
void IssueOrder9002At(u32 point);
// Transports and riders unload (3006 and 3009 by kind).
void IssueUnloadAt(u32 point);
// Repair of the damaged object at the point.
void IssueRepair(u32 point);
// Command 4009 on a command centre at the point.
void IssueOrder4009On(u32 point);
// Command 5003 on an enemy unit at the point; units farther than 900 pixels
// get nothing and message 28126 follows.
void IssueOrder5003On(u32 point);
// Spell 2451 on the damaged object at the point.
void IssueSpell2451At(u32 point);
// The pending spell at the point or the object there; casters short of its
// MP get nothing and message 28015 follows once.
void DoMagic(u32 point);
// The attack waiting for its target: the object (the one under the pointer
// unless the minimap gave the point) or an attack-move to the point.
void IssueAttackAt(u32 point, i32 fromMiniMap);
