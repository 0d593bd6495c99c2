// The bodies of two unit jobs whose work comes with later kinds: the
// construction step (job 1703) and the item refill (job 1730). Placement
// schedules them; registered here, their tasks run, save and load as the
// real ones will, doing nothing: a structure stays unfinished and no item
// is refilled.
#pragma once

#include "platform/types.h"

constexpr i32 JOB_CONSTRUCTION_STEP = 1703;
constexpr i32 JOB_ITEM_REFILL = 1730;

// 0 when a job cannot be registered.
i32 Register_Placeholder_Jobs();
