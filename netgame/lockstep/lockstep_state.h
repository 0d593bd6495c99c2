// What the lockstep keeps between ticks of one network game: the clock's
// time bases, the time the allowed frame last rose, and the progress of a
// pause or a leave. All of it is cleared by NetReset.
#pragma once

#include "platform/types.h"

constexpr i32 NET_MACHINE_SLOTS = 9;

struct NetLockstepState {
    u32 frameTimerBase = 0;
    u32 tickBase20 = 0;
    u32 allowedRiseTime = 0;
    // The received-message counter the last frame update saw.
    u32 messagesSeen = 0;
    // Leaving: start time, done flag, the machines that answered.
    u32 leaveStart = 0;
    u8 leaveDone = 0;
    u8 leaveAnswered[NET_MACHINE_SLOTS] = {};
    // Pausing: pauses taken, time of the last notice, acknowledgements.
    u8 pauseCount = 0;
    u32 pauseNoticeTime = 0;
    u8 pauseAcknowledged[NET_MACHINE_SLOTS] = {};
};
extern NetLockstepState Net_Lockstep;

// Back to the state of a fresh game at the current time.
void NetLockstep_Reset();
