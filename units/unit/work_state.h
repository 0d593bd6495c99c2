// The unit's current work as the battle panel shows it.
#pragma once

#include "platform/types.h"

class K2Object;

// The work as a panel event number (7 construction, 9 research, 11 upgrade,
// 13 mutation, 15 cloning, 20 a change offering only cancel, 22 production,
// 26 stealing, 28 recycling, 5 idle); values[0] the progress 0..1 (or an
// id), values[1] the work's object id.
i32 GetWorkState(K2Object* unit, float values[2]);
