#include "netgame/lockstep/lockstep_state.h"

NetLockstepState Net_Lockstep;

void NetLockstep_Reset() {
    Net_Lockstep = {};
}
