#include "netgame/ping/ping.h"

u32 Ping_Player(i32) {
    return PING_UNKNOWN_MS;
}
void Ping_OnEcho(i32, const u8*, i32) {}
i32 Ping_Init(i32) {
    return 0;
}
void Ping_Shutdown() {}
u32 Ping_SendEcho(u32, i32) {
    return PING_UNKNOWN_MS;
}
void Install_Ping() {}
