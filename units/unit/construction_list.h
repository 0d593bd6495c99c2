// The global list of structures under construction: filled when a
// structure is placed, emptied by the construction step and the fog's
// recompute. Each team keeps its own list as well; the two change together.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;

constexpr i32 CONSTRUCTION_LIST_SIZE = 100;

extern K2Object* ConstructionList[CONSTRUCTION_LIST_SIZE];

// All entries empty; 1.
i32 ClearConstructionList();
// 1 when added, 0 when the list is full (the team's list keeps it); a
// structure listed twice is fatal.
i32 AddToConstructionList(K2Object* structure);
// 1 when found and removed, else 0.
i32 RemoveFromConstructionList(K2Object* structure);
// One i32 an entry: the structure's instance index, -1 for none. A loaded
// index that names no live structure, or one listed before, fails the load
// and leaves the list empty.
i32 ConstructionList_SL(SaveLoadManager* s);
