// One unit's share of the animation pass that runs over every unit each
// tick: the animation step, the turret head of kind 1129 swinging home and
// a flying attacker levelling out.
#pragma once

#include "platform/types.h"

class K2Object;

// The pass's steps for one live unit of a team's list.
void Unit_Set_Next_Cut(K2Object* unit);
