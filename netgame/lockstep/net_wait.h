// The wait of a pause and of a leave: every live machine is sent a notice
// until it answers, each machine at most once a second, for at most a time
// limit. The main thread sleeps and pumps the window between passes while
// the receive side records the answers.
#pragma once

#include "platform/types.h"

constexpr u32 NET_WAIT_PASS_MS = 10;
constexpr u32 NET_NOTICE_INTERVAL_MS = 1000;

// Builds the notice for a machine into out (NET_MESSAGE_SIZE bytes).
using NetNoticeFn = void (*)(u8* out, void* context);

// answered[k] (written under the net-state lock) is machine k's answer.
// 1 when every live machine answered, 0 when the limit ran out first.
i32 Net_Notify_Until_Answered(const u8* answered, u32 start, u32 limitMs, NetNoticeFn notice,
                              void* context);
