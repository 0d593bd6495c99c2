#include "netgame/join/net_close.h"

#include "netgame/join/receive_threads.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_sync.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/net_transport.h"

i32 Close_Network_Session() {
    // The threads end first: the session layer's receive thread waits on an
    // event that leaving the session frees.
    NetStopThreads();
    Net_Stop_Receive_Thread(NET_THREAD_STOP_WAIT_MS);
    if (Net_Session.transport == TRANSPORT_UDP)
        TcpLink_Abort();
    else
        NetLeaveSession(Net_Local_Player.playerId);
    return 1;
}

i32 Close_Start_Transport() {
    if (Net_Session.transport == TRANSPORT_UDP) {
        TcpLink_Close();
    } else if (Net_Session.transport == TRANSPORT_IPX_DATAGRAM) {
        // The receive thread ends within its wait once the battle runs.
        if (Net_Stop_Receive_Thread(NET_THREAD_STOP_WAIT_MS))
            NetLeaveSession(Net_Local_Player.playerId);
    }
    return 1;
}
