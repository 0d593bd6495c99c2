#include <arpa/inet.h>

#include <string>

#include "netgame/ping/ping.h"
#include "online/client/lobby_settings.h"
#include "online/client/lobby_state.h"
#include "platform/tcp_socket.h"

i32 Lobby_Connect() {
    const i32 s = Tcp_Open();
    if (s < 0) return 0;
    Tcp_Set_Buffers(s, LOBBY_SOCKET_BUFFER, LOBBY_SOCKET_BUFFER);
    Tcp_Set_Send_Timeout(s, LOBBY_SEND_TIMEOUT_MS);
    const std::string address = Lobby_ServerAddress(Lobby_Client.alternateServer != 0);
    if (address.empty() || !Tcp_Connect(s, address.c_str(), htons(LOBBY_PORT))) {
        Tcp_Close(s);
        return 0;
    }
    Lobby_Client.socket = s;
    Lobby_Client.channelId = 0;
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
