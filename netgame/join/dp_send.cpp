#include "netgame/join/dp_send.h"

i32 DP_SendToAll(u8*) {
    return 0;
}

i32 DP_SendToMachine(u8*, i32) {
    return 0;
}

i32 Net_Send_Guaranteed_By_Transport(i32, i32, const u8*, i32) {
    return 0;
}
