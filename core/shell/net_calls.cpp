#include "core/shell/net_calls.h"

#include <cstdio>
#include <cstring>

#include "core/shell/game_info.h"
#include "platform/clock.h"

NetworkHooks Network_Hooks;
i32 NetStartState[2] = {0, 0};

namespace {

using ConnectFn = i32 (*)(NetConnection);

i32 Call_Connect(ConnectFn fn, const NetConnection& c) {
    return fn ? fn(c) : 1;
}

// Builds the record (text may be null), then tries until connected or the
// limit has passed; the attempt that ends past the limit still counts.
i32 Connect_Retry(i32 kind, const char* text, ConnectFn fn, u32 limitMs) {
    NetConnection c{};
    c.kind = kind;
    if (text) {
        if (std::strlen(text) >= CONNECT_TEXT_SIZE) return 0;
        std::strcpy(c.text, text);
    }
    const u32 start = timeGetTime();
    for (;;) {
        const u32 tried = timeGetTime();
        if (Call_Connect(fn, c)) return 1;
        const u32 now = timeGetTime();
        if (now - start > limitMs) return 0;
        // An attempt refused at once (no one listening yet) is not made
        // again at once: the wait would otherwise spin a core.
        if (now - tried < CONNECT_RETRY_GAP_MS) Sleep(CONNECT_RETRY_GAP_MS - (now - tried));
    }
}

}  // namespace

i32 Connect_IPX_Retry() {
    return Connect_Retry(CONNECT_IPX, nullptr, Network_Hooks.netTransportConnect, CONNECT_LIMIT_MS);
}

i32 Connect_Modem_Retry(const char* phone) {
    return Connect_Retry(CONNECT_MODEM, phone ? phone : "1", Network_Hooks.netTransportConnect,
                         CONNECT_LIMIT_MS);
}

i32 Connect_Serial_Retry() {
    return Connect_Retry(CONNECT_SERIAL, "1", Network_Hooks.netTransportConnect, CONNECT_LIMIT_MS);
}

i32 Connect_TCPIP_Retry(const char* address) {
    return Connect_Retry(CONNECT_TCPIP, address ? address : "", Network_Hooks.netConnect,
                         CONNECT_TCPIP_LIMIT_MS);
}

i32 FormatIPv4(char* buffer, u32 address) {
    return std::snprintf(buffer, 16, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255,
                         (address >> 8) & 255, address & 255);
}

i32 HostNetGame(const char* session, const char* player, i32 maxPlayers) {
    return Network_Hooks.netHostSession ? Network_Hooks.netHostSession(session, player, maxPlayers)
                                        : 1;
}

i32 JoinNetGame(const NetSessionDesc* session, const char* player) {
    return Network_Hooks.netJoinSession ? Network_Hooks.netJoinSession(session, player) : 1;
}

i32 BeginNetGame() {
    return Network_Hooks.netStartGame ? Network_Hooks.netStartGame(nullptr, 0) : 1;
}

i32 Open_IPX_Connection() {
    if (Is_Network_Game() && !Connect_IPX_Retry()) return 0;
    return 1;
}

void Net_ResetState() {
    NetStartState[0] = 0;
    NetStartState[1] = 0;
}
