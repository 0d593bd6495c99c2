#include <cstring>

#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/net_transport.h"
#include "platform/net_socket.h"

LinkHooks Link_Hooks;

i32 NetConnect(NetConnection connection) {
    // A text without its end within the record is too long for any kind:
    // the session layer sees it whole and refuses it, the link refuses it.
    char text[CONNECT_TEXT_SIZE + 1] = {};
    std::memcpy(text, connection.text, CONNECT_TEXT_SIZE);
    if (connection.kind != CONNECT_TCPIP) return NetTransport_Connect(connection.kind, text);
    if (std::strlen(text) >= CONNECT_TEXT_SIZE) return 0;
    Tcp_Link.connection = connection;
    Net_Session.transport = TRANSPORT_UDP;
    Set_Net_Transport_Hooks(TRANSPORT_UDP);
    return NetOpenSocket(TRANSPORT_UDP);
}

void Install_Tcp_Link() {
    Net_Link_Hooks.playerAddress = TcpLink_GetPlayerAddress;
    Net_Link_Hooks.playerPort = TcpLink_GetPlayerPort;
}
