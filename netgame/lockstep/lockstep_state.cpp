/*
 * Holds the lockstep's shared state and puts it back to its defaults for a new game.
 */
#include "netgame/lockstep/lockstep_state.h"

#include "platform/clock.h"

NetLockstepState Net_Lockstep;
LockstepHooks Lockstep_Hooks;

void NetLockstep_Reset() {
    Net_Lockstep = {};
    // Both clock bases start at the present: left at 0, the whole clock reading would count as
    // elapsed time.
    const u32 now = timeGetTime();
    Net_Lockstep.frameTimerBase = now;
    Net_Lockstep.tickBase20 = now;
}
