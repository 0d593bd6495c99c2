#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "platform/net_socket.h"

LinkHooks Link_Hooks;

i32 NetConnect(NetConnection connection) {
    if (connection.kind != CONNECT_TCPIP) {
        return Link_Hooks.transportConnect
                   ? Link_Hooks.transportConnect(connection.kind, connection.text)
                   : 0;
    }
    Tcp_Link.connection = connection;
    // The text always ends within its record.
    Tcp_Link.connection.text[CONNECT_TEXT_SIZE - 1] = '\0';
    Net_Session.transport = TRANSPORT_UDP;
    Set_Net_Transport_Hooks(TRANSPORT_UDP);
    return NetOpenSocket(TRANSPORT_UDP);
}

void Install_Tcp_Link() {
    Net_Link_Hooks.playerAddress = TcpLink_GetPlayerAddress;
    Net_Link_Hooks.playerPort = TcpLink_GetPlayerPort;
}
