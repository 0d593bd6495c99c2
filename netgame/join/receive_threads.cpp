#include "netgame/join/receive_threads.h"

i32 Net_Receive_DirectPlay_One() {
    return 0;
}

i32 Net_Receive_TcpLink_One() {
    return 0;
}

i32 Net_Start_Transport_Receive_Thread(i32) {
    return 0;
}

i32 Net_Stop_Receive_Thread() {
    return 1;
}

bool Net_Receive_Thread_Running() {
    return false;
}
