#include "netgame/receive/net_receive.h"

NetReceiveHooks Net_Receive_Hooks;

i32 NetStartReceiveThread(i32) {
    return 1;
}

i32 NetReceiveDatagram() {
    return 0;
}

i32 NetReceiveDirectPlay() {
    return Net_Receive_Hooks.receiveDirectPlay ? Net_Receive_Hooks.receiveDirectPlay() : 0;
}

i32 NetReceiveTcpLink() {
    return Net_Receive_Hooks.receiveTcpLink ? Net_Receive_Hooks.receiveTcpLink() : 0;
}
