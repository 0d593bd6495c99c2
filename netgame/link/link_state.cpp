/*
 * Holds the one state object of the link and the helpers its other parts share. Where both are
 * needed, the table lock is taken before the peer lock. Link_Start_Threads comes last in setting
 * up a link, once the main socket and mode are set.
 */
#include "netgame/link/link_state.h"

#include "netgame/link/tcp_link.h"
#include "platform/tcp_socket.h"

TcpLinkState Tcp_Link;
u32 Link_Service_Wait_Ms = LINK_SERVICE_WAIT_MS;
u32 Link_Ping_Wait_Ms = LINK_PING_WAIT_MS;

void TcpLink_InitLocks() {
    // Unlike the std mutexes, these two must be initialised before the first use of the queue or
    // the join lock.
    InitializeCriticalSection(&Tcp_Link.queueLock);
    InitializeCriticalSection(&Tcp_Link.joinLock);
}

void TcpLink_DeleteLocks() {
    DeleteCriticalSection(&Tcp_Link.queueLock);
    DeleteCriticalSection(&Tcp_Link.joinLock);
}

i32 TcpLink_Mode() {
    return Tcp_Link.mode.load();
}

void Link_Copy_Table(LinkSlot* out) {
    std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
    for (i32 i = 0; i < LINK_SLOTS; ++i) out[i] = Tcp_Link.slots[i];
}

void Link_Set_Peer(i32 entry, i32 socket) {
    // Close and replacement happen under one lock, so Link_Stop cannot shut down a socket number
    // that was closed and given out again.
    std::lock_guard<std::mutex> lock(Tcp_Link.peerLock);
    Tcp_Close(Tcp_Link.peers[entry]);
    Tcp_Link.peers[entry] = socket;
}

void Link_Send_To_Connected(const u8* frame, i32 exceptEntry) {
    std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
    for (const LinkSlot& slot : Tcp_Link.slots) {
        if (!slot.used || slot.connection < 0 || slot.connection >= LINK_PEERS) continue;
        // An exceptEntry of -1 leaves nobody out, since slots with a negative connection were
        // already skipped.
        if (slot.connection == exceptEntry) continue;
        Link_Send_To_Peer(slot.connection, frame);
    }
}

i32 Link_Send_To_Peer(i32 entry, const u8* frame) {
    if (entry < 0 || entry >= LINK_PEERS) return 0;
    const i32 socket = Tcp_Link.peers[entry];
    if (socket < 0) return 0;
    if (TcpLink_SendFrame(socket, frame)) return 1;
    Tcp_Shutdown(socket, TCP_SHUT_BOTH);
    return 0;
}

i32 Link_Start_Threads() {
    if (Tcp_Link.wake < 0) Tcp_Link.wake = Tcp_Wake_Open();
    if (Tcp_Link.wake < 0) return 0;
    // The wake-up is kept from link to link, and Link_Stop signals it even with no thread waiting;
    // an old signal would end the first wait at once.
    Tcp_Wake_Clear(Tcp_Link.wake);
    Tcp_Link.stop = false;
    Tcp_Link.service =
        std::thread(Tcp_Link.mode == LINK_HOSTING ? Link_Host_Service : Link_Joined_Service);
    Tcp_Link.ping = std::thread(Link_Ping_Thread);
    return 1;
}
