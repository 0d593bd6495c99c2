// Construction: the job that raises a placed structure to completion or
// sells it back.
#pragma once

#include "platform/types.h"

constexpr i32 JOB_CONSTRUCTION_STEP = 1703;

// 0 when the job cannot be registered.
i32 Register_Construction_Job();
