/*
 * Takes the link down in a fixed order: raise the stop flag, wake the threads, shut the
 * connections down, join the threads, and only then close the sockets. TcpLink_Connect runs it
 * before every join, so it must also work with nothing running. Close clears the session copy as
 * well; Abort keeps it.
 */
#include <cstring>

#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/session/net_session.h"
#include "platform/tcp_socket.h"

// Must not run on the service or ping thread, which it joins, nor with the table lock held: a
// thread waiting for that lock would never end.
void Link_Stop(bool abort) {
    {
        // Setting the flag under the ping mutex keeps the notify from falling between the ping
        // thread's check and its sleep.
        std::lock_guard<std::mutex> lock(Tcp_Link.pingMutex);
        Tcp_Link.stop = true;
    }
    Tcp_Link.pingEvent.notify_all();
    Tcp_Wake_Signal(Tcp_Link.wake);
    // Shutting the connections down first ends any send the service thread
    // is in, so the wait for it is short whatever the peers do.
    const i32 main = Tcp_Link.mainSocket;
    Tcp_Shutdown(main, abort ? TCP_SHUT_BOTH : TCP_SHUT_SEND);
    {
        std::lock_guard<std::mutex> lock(Tcp_Link.peerLock);
        for (const i32 peer : Tcp_Link.peers) Tcp_Shutdown(peer, TCP_SHUT_BOTH);
    }
    if (Tcp_Link.service.joinable()) Tcp_Link.service.join();
    if (Tcp_Link.ping.joinable()) Tcp_Link.ping.join();
    Tcp_Link.stop = false;
    // Closed after the joins, so no thread can still be using the number when the system gives it
    // out again.
    Tcp_Close(main);
    Tcp_Link.mainSocket = -1;
    std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
    for (i32 i = 0; i < LINK_PEERS; ++i) Link_Set_Peer(i, -1);
    Tcp_Link.mode = LINK_CLOSED;
}

i32 TcpLink_Close() {
    Link_Stop(false);
    {
        std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
        std::memset(&Tcp_Link.session, 0, sizeof Tcp_Link.session);
    }
    Net_Session.host = 0;
    return 1;
}

i32 TcpLink_Abort() {
    Link_Stop(true);
    Net_Session.host = 0;
    return 1;
}
