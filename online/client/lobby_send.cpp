/*
 * Overwrites the first four bytes of the caller's buffer with 0xff, then sends the whole message.
 */
#include "online/client/lobby_state.h"
#include "platform/tcp_socket.h"

i32 Lobby_SendMessage(u8* message, i32 length) {
    const i32 s = Lobby_Client.socket.load();
    if (s < 0 || length < LOBBY_HEADER_SIZE) return 0;
    message[0] = message[1] = message[2] = message[3] = 0xff;
    return Tcp_Send_All(s, message, length);
}
