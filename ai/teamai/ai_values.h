// The two values of the computer players' start that are saved with the
// hooks.
#pragma once

#include "platform/types.h"

class SaveLoadManager;

// What the team AI may still spend on distant expansions.
extern i32 AI_DistantExpansionBudget;
// 1 in a skirmish of one human against one computer player.
extern i32 AI_OneOnOne;

// The budget, then the flag. 1/0.
i32 AI_SaveLoad(SaveLoadManager* s);
