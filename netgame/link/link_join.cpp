/*
 * Joins a host over TCP in one blocking call: connect, send a join request, wait for the answer,
 * then take over the player id and slot table the host sent. The socket stays local until
 * admission, so each earlier failure closes it through Fail_Join. Once it is stored in Tcp_Link,
 * the threads start and Link_Stop does the clean-up. The result is 1 when joined, -1 when the host
 * refused and 0 for any other failure.
 */
#include <cstring>

#include "core/defs/le_bytes.h"
#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "netgame/session/net_session.h"
#include "platform/net_socket.h"
#include "platform/tcp_socket.h"

namespace {

i32 Fail_Join(i32 socket, i32 how, i32 result) {
    Tcp_Shutdown(socket, how);
    Tcp_Close(socket);
    return result;
}

}  // namespace

i32 TcpLink_Connect(i32, const char* playerName, const char* password, NetPlayerRecord* out,
                    u16 port) {
    // The old threads must end first: Link_Start_Threads assigns new ones, and assigning over a
    // std::thread still joinable terminates the program.
    Link_Stop(false);
    const i32 s = Tcp_Open();
    if (s < 0) return 0;
    if (!Tcp_Connect(s, Tcp_Link.connection.text, port ? port : Tcp_Link_Port()))
        return Fail_Join(s, TCP_SHUT_BOTH, 0);
    Tcp_Set_Send_Timeout(s, LINK_SEND_TIMEOUT_MS);

    u8 request[LINK_HEADER_SIZE + LINK_REQUEST_PAYLOAD] = {};
    Link_Put_Header(request, sizeof request, LINK_JOIN_REQUEST, 0, 0);
    u8* payload = request + LINK_HEADER_SIZE;
    Copy_Cut_Text(reinterpret_cast<char*>(payload + LINK_REQ_NAME), playerName,
                  NET_PLAYER_NAME_LENGTH);
    Copy_Cut_Text(reinterpret_cast<char*>(payload + LINK_REQ_PASSWORD), password,
                  NET_SESSION_PASSWORD_LENGTH);
    Poke_U16(payload + LINK_REQ_PORT, NetGetLocalPort());
    Write_Online_Profile(Online_Local_Profile, payload + LINK_REQ_PROFILE);

    Link_Queue_Reset();
    if (!TcpLink_SendFrame(s, request)) return Fail_Join(s, TCP_SHUT_SEND, 0);
    u8 answer[LINK_FRAME_MAX];
    if (!TcpLink_RecvFrame(s, answer, LINK_ANSWER_WAIT_MS)) return Fail_Join(s, TCP_SHUT_SEND, 0);
    const i32 length = Link_Frame_Length(answer);
    // A refusal may carry the 4-byte result alone; the full payload is demanded only of an
    // admission, below.
    if (Link_Frame_Type(answer) != LINK_JOIN_ANSWER || length < LINK_HEADER_SIZE + 4)
        return Fail_Join(s, TCP_SHUT_BOTH, 0);
    const i32 result = Peek_I32(answer + LINK_HEADER_SIZE + LINK_ANS_RESULT);
    if (result == LINK_REFUSED) return Fail_Join(s, TCP_SHUT_BOTH, -1);
    if (result != LINK_ADMITTED || length < LINK_HEADER_SIZE + LINK_ANSWER_PAYLOAD)
        return Fail_Join(s, TCP_SHUT_BOTH, 0);

    NetPlayerRecord self = {};
    Read_Net_Player_Record(answer + LINK_HEADER_SIZE + LINK_ANS_PLAYER, &self);
    if (out) *out = self;
    Tcp_Link.localPlayer = self;
    // The room's and the battle's messages carry the id the host gave.
    Net_Session.localPlayerId = self.playerId;
    LinkSlot table[LINK_SLOTS];
    Read_Link_Table(answer + LINK_HEADER_SIZE + LINK_ANS_TABLE, table);
    {
        std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
        std::memcpy(Tcp_Link.slots, table, sizeof table);
        std::memset(Tcp_Link.pings, 0, sizeof Tcp_Link.pings);
    }
    // Bytes left from an earlier connection would be taken as the start of this stream.
    Tcp_Link.mainReader.have = 0;
    // Socket and mode are set before the threads start: the mode picks the service loop, and both
    // loops end at once without a valid socket and mode.
    Tcp_Link.mainSocket = s;
    Tcp_Link.mode = LINK_JOINED;
    if (!Link_Start_Threads()) {
        Link_Stop(false);
        return 0;
    }
    NetStartReceiveThread(0);
    return 1;
}
