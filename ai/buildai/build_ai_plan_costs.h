// What the planner's parts share: the game kind, the costs of definitions
// and lists, and the float-to-integer step of the surplus estimate.
#pragma once

#include "platform/types.h"

struct MfgEntry;

// Ticks of one game-clock second.
constexpr i32 TICKS_PER_SECOND = 30;
// Ticks of one game minute.
constexpr i32 TICKS_PER_MINUTE = 1800;

bool BuildAI_InCampaign();
// The ki and ore cost of a definition; a missing one is fatal, naming the
// caller's line.
void BuildAI_CostOf(i32 id, i32* ki, i32* ore, i32 line);
// The summed ki and ore costs of the entries, each kept within i32.
void BuildAI_ListCosts(const MfgEntry* list, i32 count, i32* ki, i32* ore, i32 line);
// Truncates towards zero, saturating at the ends of i32 (NaN gives 0).
i32 BuildAI_Truncate(float value);
// a + b kept within i32.
i32 BuildAI_AddClamped(i32 a, i32 b);
