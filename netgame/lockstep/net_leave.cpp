#include "netgame/lockstep/net_leave.h"

i32 Net_Leave_Game(i32, i32) {
    return 0;
}

void Net_Leave_Answered(i32) {}
