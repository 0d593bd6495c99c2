// A loaded task ring against the effects it steps. Each effect steps on
// exactly one task: two tasks would step it twice and free it twice, and a
// running effect without one would never end.
#pragma once

#include "platform/types.h"

// 0 when a task of the effect jobs shares its effect with another, or an
// effect that runs has no task of its own jobs.
i32 Check_Effect_Tasks();
