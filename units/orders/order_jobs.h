// The scheduler jobs of the order queue, put under their ids at start-up.
#pragma once

#include "platform/types.h"

constexpr i32 JOB_ORDER_FETCH = 1700;

// 0 when a job cannot be registered.
i32 Register_Order_Jobs();
