#include "netgame/transport/net_transport.h"

NetTransportState Net_Transport;

i32 NetTransport_Init(i32) {
    return 0;
}
void NetTransport_Close() {}
i32 NetTransport_Connect(i32, const char*) {
    return 0;
}
i32 NetCreateSession(NetSessionDesc*) {
    return 0;
}
i32 NetOpenSession(NetSessionDesc*) {
    return 0;
}
i32 NetCloseSession() {
    return 0;
}
i32 NetLeaveSession(i32) {
    return 0;
}
i32 NetDisableJoin() {
    return 0;
}
i32 NetSetSessionMaxPlayers(i32) {
    return 0;
}
NetSessionNode* NetEnumSessions(i32, const NetSessionDesc*) {
    return nullptr;
}
i32 NetEnumSessionsAsync(const NetSessionDesc*) {
    return 0;
}
NetSessionNode* NetStopEnumSessions(const NetSessionDesc*) {
    return nullptr;
}
i32 NetRefreshSessions(const NetSessionDesc*, NetSessionNode**) {
    return 0;
}
i32 NetCreatePlayer(NetPlayerRecord*) {
    return 0;
}
i32 NetDestroyPlayer(i32) {
    return 0;
}
NetPlayerNode* NetEnumPlayers(i32, const u8*) {
    return nullptr;
}
i32 NetSendAsync(i32, i32, const void*, i32) {
    return 0;
}
i32 NetSendGuaranteedDP(i32, i32, const void*, i32) {
    return 0;
}
i32 NetPeekMessageSize(u32*) {
    return 0;
}
i32 NetReceive(i32*, i32*, u8*, u32*) {
    return 0;
}
