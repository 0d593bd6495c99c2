// The computer's target searches for one unit and the test of whether a
// unit still acts on its own.
#pragma once

#include "platform/types.h"

class K2Object;

// The most candidates one search weighs: units beyond them in a crowded
// square are not considered.
constexpr i32 AI_CANDIDATES_MAX = 100;

// The two-dimensional distance between two objects, in single precision as
// the searches and the reflexes weigh it.
float AI_FlatDistance(K2Object* a, K2Object* b);

// 1 when the unit is under no charm, confusion or control effect, holding
// or held: its own team decides what it does.
i32 AI_IsUnderOwnControl(K2Object* unit);

// 2 when the target can attack the unit, 1 when it is a unit that is no
// structure, 0 otherwise or when either is null.
i32 AI_TargetPriority(K2Object* unit, K2Object* target);
// The best enemy within the radius: the highest priority, then the
// nearest; null when none.
K2Object* AI_FindTargetFor(K2Object* unit, i32 radius);
// The best enemy within the near range; failing one, the nearest enemy
// that is no structure within the far range; null when none.
K2Object* AI_FindTargetInRange(K2Object* unit, i32 nearRange, i32 farRange);
// The friendly unit within range whose health is lowest below half; null
// when none is below half.
K2Object* AI_FindHealTarget(K2Object* unit, i32 range);
// The first unit of a team picked at random among those, from the next
// slot on, that are not allied with the unit's team and hold units; null
// when none does.
K2Object* AI_RandomEnemyUnit(K2Object* unit);
