/*
 * Moves game messages between the caller and the link. Sending writes a data frame straight to the
 * sockets: a joined machine passes everything to the host, the host sends to its peers itself.
 * Receiving only empties the queue that the service thread fills.
 */
#include <cstring>

#include "core/defs/le_bytes.h"
#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"

i32 TcpLink_Send(i32 sender, i32 target, const u8* data, i32 size) {
    // A message the frame cannot hold is not cut: nothing is sent.
    if (size < 0 || size > LINK_DATA_MAX) return 0;
    u8 frame[LINK_FRAME_MAX];
    Link_Put_Header(frame, size + LINK_HEADER_SIZE, LINK_DATA, sender, target);
    if (size > 0) std::memcpy(frame + LINK_HEADER_SIZE, data, static_cast<size_t>(size));
    if (Tcp_Link.mode == LINK_JOINED) {
        // The result is ignored: 1 from this method does not mean that the message was delivered.
        TcpLink_SendFrame(Tcp_Link.mainSocket, frame);
        return 1;
    }
    if (Tcp_Link.mode != LINK_HOSTING || target == 1) return 1;
    // Link_Send_To_Peer needs this lock held. Target 0 reaches every connected slot.
    std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
    for (const LinkSlot& slot : Tcp_Link.slots) {
        if (!slot.used || slot.connection < 0) continue;
        if (target != 0 && slot.player.playerId != target) continue;
        Link_Send_To_Peer(slot.connection, frame);
    }
    return 1;
}

i32 TcpLink_Receive(i32* from, i32* to, u8* buffer, i32* size) {
    // The whole frame lands in buffer first, so it must hold LINK_FRAME_MAX bytes even for a short
    // message. Link notices keep their header and report sender 0.
    if (!Link_Queue_Pop(buffer)) return 0;
    const i32 length = Link_Frame_Length(buffer);
    *to = Tcp_Link.localPlayer.playerId;
    if (Link_Frame_Type(buffer) == LINK_DATA) {
        *from = Peek_I32(buffer + LINK_OFF_SENDER);
        *size = length - LINK_HEADER_SIZE;
        // Source and target overlap, and the move overwrites the header, so the sender is read
        // before it.
        std::memmove(buffer, buffer + LINK_HEADER_SIZE, static_cast<size_t>(*size));
    } else {
        *from = 0;
        *size = length;
    }
    return 1;
}

i32 TcpLink_SetMaxPlayers(i32 n) {
    EnterCriticalSection(&Tcp_Link.joinLock);
    i32 result = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(Tcp_Link.tableLock);
        // With 4 players in the session, 3 is refused and 4 accepted.
        if (n >= Tcp_Link.session.currentPlayers) {
            Tcp_Link.session.maxPlayers = n;
            result = 1;
        }
    }
    LeaveCriticalSection(&Tcp_Link.joinLock);
    return result;
}
