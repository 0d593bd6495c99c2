// One unit's share of the animation pass that runs over every unit each
// tick: the animation step, the turret head of kind 1129 swinging home and
// a flying attacker levelling out.
#pragma once

#include "platform/types.h"

class K2Object;

// What the pass asks of the turret weapon of kind 1129: whether it is idle
// and ready this tick, and its head's turning step in 1/256 of pi. Empty,
// the head is never turned home.
struct NextCutHooks {
    i32 (*turretIdleAndReady)(K2Object* weapon) = nullptr;
    i32 (*turretTurnStep)(K2Object* weapon) = nullptr;
};
extern NextCutHooks Next_Cut_Hooks;

// The pass's steps for one live unit of a team's list.
void Unit_Set_Next_Cut(K2Object* unit);
