// The issuers of one command each (buying and selling a hero's item, the
// unit-list mode's creations), the developer commands for the selection, and
// what two of them do when every machine runs them.
#pragma once

#include "platform/types.h"

// The unit type the unit-list mode's placement tool creates: 1001 after
// each battle reset, then the unit palette's choice.
extern i32 PlacementUnitType;

// 1 when the order was issued; 0 for an index of no live unit, a dormant
// one that does not ride, or a refused order.
i32 IssueBuyItem(i32 item, i32 unitIndex);
i32 IssueSellItem(i32 item, i32 unitIndex);
// A unit of the placement type at the ground under the map point (1001 for
// the local machine, 1002 for a remote one); nothing off the map or
// without a remote machine.
void DevCreateUnit(u32 point);
void DevCreateUnitRemote(u32 point);
i32 IssueSetLevelToSelected(i32 level);
i32 IssueDevDelete();

// Run on every machine.
i32 SetUnitLevel(i32 unitIndex, i32 level);
i32 DestroyUnitByIndex(i32 unitIndex);
