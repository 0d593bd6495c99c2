// The body of a unit job whose work comes with later kinds: the item
// refill (job 1730). Placement schedules it; registered here, its task
// runs, saves and loads as the real one will, doing nothing: no item is
// refilled.
#pragma once

#include "platform/types.h"

constexpr i32 JOB_ITEM_REFILL = 1730;

// 0 when the job cannot be registered.
i32 Register_Placeholder_Jobs();
