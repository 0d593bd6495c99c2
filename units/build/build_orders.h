// The handlers of the construction, production, research, upgrade and
// change-of-kind orders under their codes, and the jobs they run.
#pragma once

#include "platform/types.h"

constexpr i32 ORDER_UPGRADE = 5001;
constexpr i32 ORDER_RESEARCH = 5002;
constexpr i32 ORDER_CHANGE_IN_PLACE = 5003;
constexpr i32 ORDER_CANCEL_RESEARCH = 5007;
constexpr i32 ORDER_PRODUCE = 5008;
constexpr i32 ORDER_CANCEL_PRODUCE = 5009;
constexpr i32 ORDER_CANCEL_WORK = 5018;
constexpr i32 ORDER_CANCEL_UPGRADE = 6005;

// A refused change's limit message to the team's player: texts 28011 to
// 28013 for results 0, -1 and -2, nothing for others.
void ShowLimitMessage(i32 team, i32 result);

// 0 when a handler or job cannot be registered.
i32 Register_Build_Orders();
