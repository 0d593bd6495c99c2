/*
 * Does the background work of a running link on two threads. The service thread waits for readable
 * sockets: on the host it accepts peers and passes their frames to Link_Host_Frame, on a joined
 * machine it updates the slot table and queues frames for TcpLink_Receive. The ping thread
 * measures the other players at intervals. The loops run until a stop, a closed main socket or a
 * change of mode, and Link_Stop wakes both threads so that they notice it early.
 */
#include <cstring>

#include "core/defs/le_bytes.h"
#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "platform/tcp_socket.h"

namespace {

// False when the accept failed.
bool Accept_Peer() {
    u32 remote = 0;
    const i32 s = Tcp_Accept(Tcp_Link.mainSocket, &remote);
    if (s < 0) return false;
    std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
    for (i32 i = 0; i < LINK_PEERS; ++i) {
        if (Tcp_Link.peers[i] >= 0) continue;
        Tcp_Set_Send_Timeout(s, LINK_PEER_SEND_TIMEOUT_MS);
        Link_Set_Peer(i, s);
        // The entry may have served another peer, whose unfinished bytes must not begin this
        // stream.
        Tcp_Link.readers[i].have = 0;
        return true;
    }
    // All eight entries are taken: the newcomer is closed without an answer. The accept itself
    // worked, so true lets the caller go on to read the peers.
    Tcp_Shutdown(s, TCP_SHUT_SEND);
    Tcp_Close(s);
    return true;
}

void Read_Peer(i32 entry) {
    LinkFrameReader& reader = Tcp_Link.readers[entry];
    // One step may end without a whole frame; the reader keeps what it has and a later pass goes
    // on from there.
    const LinkReadStatus status = Link_Read_Step(Tcp_Link.peers[entry], &reader);
    if (status == LINK_READ_FRAME) {
        Link_Host_Frame(entry, reader.buffer);
    } else if (status == LINK_READ_FAILED && !TcpLink_DropPeer(entry)) {
        // TcpLink_DropPeer returned 0, so the entry is emptied here; a dead socket left in it
        // would be waited on again in every pass.
        std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
        Link_Set_Peer(entry, -1);
    }
}

bool Keep_Serving(i32 mode) {
    return !Tcp_Link.stop && Tcp_Link.mainSocket >= 0 && Tcp_Link.mode == mode;
}

}  // namespace

void Link_Host_Service() {
    // Slot 0 is the wake-up, 1 the listening socket, then the peers.
    i32 sockets[2 + LINK_PEERS];
    bool readable[2 + LINK_PEERS];
    while (Keep_Serving(LINK_HOSTING)) {
        sockets[0] = Tcp_Link.wake;
        sockets[1] = Tcp_Link.mainSocket;
        // Empty entries go in as -1, so that position 2 + i always belongs to peer i.
        for (i32 i = 0; i < LINK_PEERS; ++i) sockets[2 + i] = Tcp_Link.peers[i];
        const i32 ready =
            Tcp_Wait_Readable(sockets, 2 + LINK_PEERS, Link_Service_Wait_Ms, readable);
        // A timeout or a failed wait only leads back to the loop's condition.
        if (ready <= 0) continue;
        if (readable[0]) Tcp_Wake_Clear(Tcp_Link.wake);
        if (Tcp_Link.stop) break;
        // A failed accept begins the next pass at once.
        if (readable[1] && !Accept_Peer()) continue;
        for (i32 i = 0; i < LINK_PEERS; ++i)
            if (readable[2 + i] && Tcp_Link.peers[i] == sockets[2 + i]) Read_Peer(i);
    }
}

void TcpLink_HostLost() {
    u8 frame[LINK_HEADER_SIZE];
    Link_Put_Header(frame, LINK_HEADER_SIZE, LINK_HOST_LOST, 0, 0);
    // Queued before the mode changes, so the notice is already waiting when the mode shows the
    // loss. If the queue is full the notice is dropped, but the mode still ends both loops.
    Link_Queue_Push(frame);
    Tcp_Link.mode = LINK_HOST_GONE;
}

void Link_Joined_Frame(const u8* frame) {
    const i32 type = Link_Frame_Type(frame);
    if (type == LINK_DATA) {
        // Sender 0 would read as a link notice to the receiver.
        if (Peek_I32(frame + LINK_OFF_SENDER) == 0) return;
        const i32 target = Peek_I32(frame + LINK_OFF_TARGET);
        if (target == 0 || target == Tcp_Link.localPlayer.playerId) Link_Queue_Push(frame);
    } else if (type == LINK_PLAYER_LEFT || type == LINK_PLAYER_JOINED) {
        // Read_Link_Table reads a full table without knowing the frame's length, so a shorter
        // notice is dropped here.
        if (Link_Frame_Length(frame) < LINK_HEADER_SIZE + LINK_NOTICE_PAYLOAD) return;
        LinkSlot table[LINK_SLOTS];
        Read_Link_Table(frame + LINK_HEADER_SIZE + LINK_NOTICE_TABLE, table);
        {
            // Other threads look players up while the table changes.
            std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
            std::memcpy(Tcp_Link.slots, table, sizeof table);
        }
        // Pushed after the table is replaced: whoever acts on the notice finds the new players.
        Link_Queue_Push(frame);
    }
}

void Link_Joined_Service() {
    i32 sockets[2];
    bool readable[2];
    while (Keep_Serving(LINK_JOINED)) {
        sockets[0] = Tcp_Link.wake;
        sockets[1] = Tcp_Link.mainSocket;
        if (Tcp_Wait_Readable(sockets, 2, Link_Service_Wait_Ms, readable) <= 0) continue;
        if (readable[0]) Tcp_Wake_Clear(Tcp_Link.wake);
        if (Tcp_Link.stop || !readable[1]) continue;
        const LinkReadStatus status = Link_Read_Step(Tcp_Link.mainSocket, &Tcp_Link.mainReader);
        if (status == LINK_READ_FRAME) Link_Joined_Frame(Tcp_Link.mainReader.buffer);
        // A stop closes the connection on purpose: no notice then.
        if (status == LINK_READ_FAILED && !Tcp_Link.stop) TcpLink_HostLost();
    }
}

void Link_Ping_Thread() {
    while (!Tcp_Link.stop && Tcp_Link.mainSocket >= 0 &&
           (Tcp_Link.mode == LINK_HOSTING || Tcp_Link.mode == LINK_JOINED)) {
        {
            std::unique_lock<std::mutex> lock(Tcp_Link.pingMutex);
            // The wait comes before the first round, so no ping is measured until one period, five
            // seconds by default, has passed.
            Tcp_Link.pingEvent.wait_for(lock, std::chrono::milliseconds(Link_Ping_Wait_Ms),
                                        [] { return Tcp_Link.stop.load(); });
        }
        if (Tcp_Link.stop) break;
        LinkSlot table[LINK_SLOTS];
        // The echoes work on a copy, so a slow reply does not hold the table lock against senders
        // and lookups.
        Link_Copy_Table(table);
        for (i32 i = 0; i < LINK_SLOTS; ++i) {
            const i32 id = table[i].player.playerId;
            // Skips slots without a player and the local machine.
            if (id == 0 || id == Tcp_Link.localPlayer.playerId) continue;
            const u32 time = Link_Hooks.pingSendEcho
                                 ? Link_Hooks.pingSendEcho(table[i].address, LINK_PING_PAYLOAD)
                                 : 0;
            std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
            Tcp_Link.pings[i] = static_cast<u16>(time);
        }
    }
}
