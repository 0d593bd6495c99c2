// The kinds that count against a team's large-monster and tower limits
// rather than its population: the limit counters and the production
// planner's housing both ask.
#pragma once

#include "platform/types.h"

bool Limit_Is_Large_Monster(i32 id);
bool Limit_Is_Tower(i32 id);
