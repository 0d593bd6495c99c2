// Which unit kinds get which work orders, and the kind tests kept beside
// them: anti-stealth registration, hidden-unit revealing, magic heroes.
#pragma once

#include "platform/types.h"
#include "units/unit/unit_parts.h"

class K2Object;
class Unit;

// Each gives the new work order, or null when the unit's kind gets none.
// A kind that gets one but cannot have it made stops the program.
WorkOrder* CreateWorkBuild(Unit* unit);
WorkOrder* CreateResearch(Unit* unit);
WorkOrder* CreateUpgrade(Unit* unit);
WorkOrder* CreateClone(Unit* unit);
WorkOrder* CreateMutate(Unit* unit);
WorkOrder* CreateChangeLevel(Unit* unit);
WorkOrder* CreateWorkRepair(Unit* unit);
// Null when it cannot be made: the unit then has no self-repair.
SelfRepair* CreateSelfRepair(Unit* unit);

void RegisterDeStealthByType(K2Object* unit);
i32 IsDeStealthUnit(K2Object* unit);
