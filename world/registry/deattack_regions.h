// Objects around which attacks are suppressed: weapons ask whether a unit
// stands within 150 pixels of any of them.
#pragma once

#include "core/object/k2object.h"
#include "platform/types.h"

class SaveLoadManager;

struct DeAttackNode {
    K2Object* object;
    DeAttackNode* next;
};

extern i32 DeAttackCount;
extern DeAttackNode* DeAttackHead;

// Takes a reference and appends; the new count. The same object twice makes
// two nodes.
i32 AddDeAttackRegion(K2Object* object);
void RemoveDeAttackRegion(K2Object* object);
i32 DeAttack_IsInRegion(K2Object* unit);
i32 SLDeAttackRegions(SaveLoadManager* s);
// The new-game reset: forgets the list without freeing it.
void DeAttack_Reset();
// The end of the game: frees every node, releases nothing.
void DeAttack_FreeAll();
