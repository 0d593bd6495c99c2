// The computer's target searches for one unit and the test of whether a
// unit still acts on its own.
#pragma once

#include "platform/types.h"

class K2Object;

// 1 when the unit is under no charm, confusion or control effect, holding
// or held: its own team decides what it does.
i32 AI_IsUnderOwnControl(K2Object* unit);
