#include "netgame/lockstep/net_latency.h"

i32 Get_Latency_Level() {
    return LATENCY_LEVEL_UNKNOWN;
}

void Issue_Latency_Change(i32) {}

void Set_Network_Delay(u32) {}
