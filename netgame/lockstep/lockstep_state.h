// What the lockstep keeps between ticks of one network game: the clock's
// time bases, the time the allowed frame last rose, and the progress of a
// pause or a leave. All of it is cleared by NetReset; none of it is shared
// between machines (each keeps its own clock), so none is saved.
#pragma once

#include "platform/types.h"

struct Cmd;

constexpr i32 NET_MACHINE_SLOTS = 9;

// A drop order as message 35 carries it: the machines to drop and the frame
// of each, with the time it came.
struct NetDropOrder {
    u8 mask = 0;
    u32 frames[NET_MACHINE_SLOTS] = {};
    u32 time = 0;
};

struct NetLockstepState {
    u32 frameTimerBase = 0;
    u32 tickBase20 = 0;
    u32 allowedRiseTime = 0;
    // A block without lists went out since the allowed frame last rose.
    u8 probeSent = 0;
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
    // The pauses each other machine took, and the machine whose pause holds
    // the game (-1 none): a pause lasts no longer than its machine.
    u8 pausesTaken[NET_MACHINE_SLOTS] = {};
    i32 pausedBy = -1;
    // The vote named this machine: it leaves at the next frame update.
    u8 cheaterLeave = 0;
    // The drop vote named this machine: it leaves at the next frame update.
    u8 votedOut = 0;
    // Drop orders that came from each machine before they could be taken,
    // kept until they can.
    NetDropOrder keptOrders[NET_MACHINE_SLOTS];
    // The order this machine concluded as the vote's coordinator, and the
    // machines that acknowledged it.
    NetDropOrder sentOrder;
    u8 sentAcked = 0;
    // When each machine voted out was last told so again.
    u32 toldVotedOut[NET_MACHINE_SLOTS] = {};
};
extern NetLockstepState Net_Lockstep;

// What the lockstep asks of the layers above it (the teams, the game
// result report); filled at start-up. Empty, nothing happens.
struct LockstepHooks {
    // Team::SetDefeated of the team of that number.
    void (*defeatTeam)(i32 team, i32 delay, i32 silent) = nullptr;
    // The team gives back its hero items (Team::ReapplyItemWeapons).
    void (*releaseHeroItems)(i32 team) = nullptr;
    // The report of the game's result sent on leaving.
    void (*sendGameResultReport)(i32 kind) = nullptr;
};
extern LockstepHooks Lockstep_Hooks;

// Back to the state of a fresh game at the current time.
void NetLockstep_Reset();
