#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "netgame/ping/ping.h"
#include "online/client/lobby_settings.h"
#include "online/client/lobby_state.h"
#include "platform/tcp_socket.h"

namespace {

// How long a closing client waits for the next bytes of the service.
constexpr u32 LOBBY_CLOSE_WAIT_MS = 250;

// Closing a socket that still holds unread bytes resets the connection, and
// the service may then lose what was sent last (the logout). What is left is
// read and dropped until the service closes its side, for a short while: a
// service that keeps sending, however slowly, is not waited for beyond
// LOBBY_CLOSE_DRAIN_MS or this many bytes. Real time: the network keeps it.
constexpr i32 LOBBY_CLOSE_DRAIN_MAX = 1 << 20;

void Lobby_Drain_Before_Close(i32 s) {
    using Close_Clock = std::chrono::steady_clock;
    const Close_Clock::time_point end =
        Close_Clock::now() + std::chrono::milliseconds(LOBBY_CLOSE_DRAIN_MS);
    u8 scrap[512];
    for (i32 drained = 0; drained < LOBBY_CLOSE_DRAIN_MAX;) {
        const i32 got = Tcp_Recv_Now(s, scrap, sizeof scrap);
        if (got > 0) {
            drained += got;
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Close_Clock::now());
        if (got != TCP_NOTHING_YET || left.count() <= 0) return;
        bool readable = false;
        const u32 wait = std::min<u32>(LOBBY_CLOSE_WAIT_MS, static_cast<u32>(left.count()));
        if (Tcp_Wait_Readable(&s, 1, wait, &readable) <= 0) return;
    }
}

}  // namespace

i32 Lobby_Connect() {
    const i32 s = Tcp_Open();
    if (s < 0) return 0;
    Tcp_Set_Buffers(s, LOBBY_SOCKET_BUFFER, LOBBY_SOCKET_BUFFER);
    Tcp_Set_Send_Timeout(s, LOBBY_SEND_TIMEOUT_MS);
    const std::string address = Lobby_ServerAddress(Lobby_Client.alternateServer != 0);
    if (address.empty() ||
        !Tcp_Connect_Within(s, address.c_str(), htons(LOBBY_PORT), LOBBY_CONNECT_TIMEOUT_MS)) {
        Tcp_Close(s);
        return 0;
    }
    Lobby_Client.socket = s;
    Lobby_Client.channelId = 0;
    Lobby_Client.titleChannel = 0;
    Ping_Init(0);
    Lobby_Client.connected = 1;
    return 1;
}

i32 Lobby_Disconnect() {
    // The threads read the socket: they end before it is closed.
    if (Lobby_ThreadsRunning()) Lobby_JoinThreads();
    const i32 s = Lobby_Client.socket.exchange(-1);
    if (s >= 0) {
        Tcp_Shutdown(s, TCP_SHUT_SEND);
        Lobby_Drain_Before_Close(s);
        Tcp_Close(s);
        Ping_Shutdown();
    }
    Lobby_Client.connected = 0;
    return 1;
}

void Lobby_DropConnection() {
    Lobby_Client.connected = 0;
    Tcp_Shutdown(Lobby_Client.socket.load(), TCP_SHUT_BOTH);
}
