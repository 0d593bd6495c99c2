/*
 * The host's side of the TCP link: admits or refuses joiners, passes data frames between players
 * and removes players whose connection is dropped. Link_Host_Frame sorts a peer's frame into
 * routing or joining. A peer is known by its entry in the peer table, and a slot ties that entry
 * to a player id; the host's own slot has no connection and is served through the local queue.
 * Slots, pings and the player count change together under tableLock, and each change of the table
 * is followed by a notice carrying the new table.
 */
#include <cstring>

#include "core/defs/le_bytes.h"
#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "platform/net_socket.h"
#include "platform/tcp_socket.h"

namespace {

using TableLock = std::lock_guard<std::recursive_mutex>;

// A refusal holds only its result: a joiner learns nothing of the session.
void Send_Refusal(i32 socket) {
    // 18 bytes in all: the 14-byte header and the 4-byte result, without session, player or table.
    u8 frame[LINK_HEADER_SIZE + 4] = {};
    Link_Put_Header(frame, sizeof frame, LINK_JOIN_ANSWER, 0, 0);
    Poke_I32(frame + LINK_HEADER_SIZE + LINK_ANS_RESULT, LINK_REFUSED);
    TcpLink_SendFrame(socket, frame);
}

// The player-left or player-joined notice with the table as it stands.
void Build_Notice(u8* frame, i32 type, i32 playerId) {
    // The table is copied at this moment, so the slots must be changed before this call. With the
    // 4-byte id in front it fills the 1572-byte payload.
    Link_Put_Header(frame, LINK_HEADER_SIZE + LINK_NOTICE_PAYLOAD, type, 0, 0);
    Poke_I32(frame + LINK_HEADER_SIZE + LINK_NOTICE_ID, playerId);
    Write_Link_Table(Tcp_Link.slots, frame + LINK_HEADER_SIZE + LINK_NOTICE_TABLE);
}

// -1 means that the connection has not been admitted, or no longer is.
i32 Slot_Of_Entry(i32 entry) {
    for (i32 i = 0; i < LINK_SLOTS; ++i)
        if (Tcp_Link.slots[i].used && Tcp_Link.slots[i].connection == entry) return i;
    return -1;
}

bool Join_Refused(i32 entry, const u8* request) {
    if (entry < 0 || entry >= LINK_PEERS || Tcp_Link.peers[entry] < 0) return true;
    // One connection, one player.
    if (Slot_Of_Entry(entry) >= 0) return true;
    bool free = false;
    for (const LinkSlot& slot : Tcp_Link.slots) free = free || !slot.used;
    // Both limits count: a free slot does not help once the session's own player limit is reached.
    if (!free || Tcp_Link.session.currentPlayers >= Tcp_Link.session.maxPlayers) return true;
    // One byte longer than the field and zeroed, so a password that fills the field still ends in
    // a zero for strcmp.
    char password[NET_SESSION_PASSWORD_LENGTH + 1] = {};
    std::memcpy(password, request + LINK_REQ_PASSWORD, NET_SESSION_PASSWORD_LENGTH);
    // A session without a password accepts whatever the request carries in that field.
    return Tcp_Link.session.password[0] != '\0' &&
           std::strcmp(password, Tcp_Link.session.password) != 0;
}

// The player record stays in the slot: TcpLink_DropPeer still reads the id from it after this
// call.
void Free_Slot(i32 index) {
    LinkSlot& slot = Tcp_Link.slots[index];
    slot.used = 0;
    slot.flags = 0;
    slot.connection = LINK_NO_CONNECTION;
    slot.address = 0;
    Tcp_Link.session.currentPlayers--;
    Tcp_Link.pings[index] = 0;
}

}  // namespace

void TcpLink_AcceptJoin(i32 entry, const u8* frame) {
    // joinLock is taken before tableLock; code that needs both must keep this order. It has no
    // guard object, so each return below has to leave it by hand.
    EnterCriticalSection(&Tcp_Link.joinLock);
    TableLock lock(Tcp_Link.tableLock);
    const u8* request = frame + LINK_HEADER_SIZE;
    // -1 for an entry outside the table, in which case the refusal has nowhere to go.
    const i32 socket = entry >= 0 && entry < LINK_PEERS ? Tcp_Link.peers[entry] : -1;
    if (Join_Refused(entry, request)) {
        if (socket >= 0) Send_Refusal(socket);
        LeaveCriticalSection(&Tcp_Link.joinLock);
        return;
    }
    NetPlayerRecord record = {};
    std::memcpy(record.name, request + LINK_REQ_NAME, NET_PLAYER_NAME_LENGTH);
    OnlineProfile profile = {};
    Read_Online_Profile(request + LINK_REQ_PROFILE, &profile);
    u32 remote = 0;
    Tcp_Remote_Name(socket, &remote, nullptr);
    // The index cannot be -1 here: Join_Refused found a free slot, and tableLock has been held
    // since.
    const i32 index =
        TcpLink_AddSlot(record, 0, entry, remote, Peek_U16(request + LINK_REQ_PORT), profile);
    // The host's slot was made with address 0. It now gets the local address of the joiner's
    // socket, the one this joiner reached, before the table is written into the answer.
    for (LinkSlot& slot : Tcp_Link.slots) {
        if (!slot.used || slot.flags != LINK_SLOT_HOST) continue;
        Tcp_Local_Name(socket, &slot.address, nullptr);
        slot.port = NetGetLocalPort();
    }
    u8 answer[LINK_HEADER_SIZE + LINK_ANSWER_PAYLOAD] = {};
    Link_Put_Header(answer, sizeof answer, LINK_JOIN_ANSWER, 0, 0);
    u8* payload = answer + LINK_HEADER_SIZE;
    Poke_I32(payload + LINK_ANS_RESULT, LINK_ADMITTED);
    // The session's password stays with the host.
    NetSessionDesc session = Tcp_Link.session;
    std::memset(session.password, 0, sizeof session.password);
    Write_Net_Session_Desc(session, payload + LINK_ANS_SESSION);
    Write_Net_Player_Record(Tcp_Link.slots[index].player, payload + LINK_ANS_PLAYER);
    Write_Link_Table(Tcp_Link.slots, payload + LINK_ANS_TABLE);
    if (!Link_Send_To_Peer(entry, answer)) {
        // The answer did not go out, so the player was never in: slot and count go back, the id is
        // cleared and nobody is notified.
        Free_Slot(index);
        Tcp_Link.slots[index].player.playerId = 0;
        LeaveCriticalSection(&Tcp_Link.joinLock);
        return;
    }
    u8 notice[LINK_HEADER_SIZE + LINK_NOTICE_PAYLOAD];
    Build_Notice(notice, LINK_PLAYER_JOINED, Tcp_Link.slots[index].player.playerId);
    Link_Send_To_Connected(notice, entry);
    // The host has no connection to itself, so its own copy goes straight into the receive queue.
    Link_Queue_Push(notice);
    LeaveCriticalSection(&Tcp_Link.joinLock);
}

void TcpLink_RouteFromPeer(u8* frame, i32 entry) {
    TableLock lock(Tcp_Link.tableLock);
    const i32 from = Slot_Of_Entry(entry);
    // Only admitted players send data, and only under their own id.
    if (from < 0) return;
    const i32 sender = Tcp_Link.slots[from].player.playerId;
    Poke_I32(frame + LINK_OFF_SENDER, sender);
    const i32 target = Peek_I32(frame + LINK_OFF_TARGET);
    // Target 0 means everyone but the sender, 1 the host, any other value the player with that id.
    // With host 1 and players 2 and 3, a frame from 2 to target 0 is queued here and sent to 3; to
    // target 3 it goes to 3 alone. An unknown id reaches nobody.
    for (const LinkSlot& slot : Tcp_Link.slots) {
        if (!slot.used) continue;
        const bool own = slot.connection == LINK_NO_CONNECTION;
        if (target == 0) {
            if (own)
                Link_Queue_Push(frame);
            else if (slot.player.playerId != sender)
                Link_Send_To_Peer(slot.connection, frame);
        } else if (target == 1) {
            if (own) Link_Queue_Push(frame);
        } else if (slot.player.playerId == target) {
            if (own) {
                Link_Queue_Push(frame);
                continue;
            }
            Link_Send_To_Peer(slot.connection, frame);
            return;
        }
    }
}

i32 TcpLink_DropPeer(i32 entry) {
    TableLock lock(Tcp_Link.tableLock);
    const i32 index = Slot_Of_Entry(entry);
    // A connection without an admitted player gives 0, and its socket and peer entry are left as
    // they are.
    if (index < 0) return 0;
    // Freed before the notice is built, so the table sent out no longer counts the player in.
    Free_Slot(index);
    u8 notice[LINK_HEADER_SIZE + LINK_NOTICE_PAYLOAD];
    Build_Notice(notice, LINK_PLAYER_LEFT, Tcp_Link.slots[index].player.playerId);
    Link_Send_To_Connected(notice, -1);
    Link_Queue_Push(notice);
    // Shut down while the peer table still holds the socket; the next line clears the entry.
    Tcp_Shutdown(Tcp_Link.peers[entry], TCP_SHUT_BOTH);
    Link_Set_Peer(entry, -1);
    return 1;
}

void Link_Host_Frame(i32 entry, u8* frame) {
    const i32 length = Link_Frame_Length(frame);
    switch (Link_Frame_Type(frame)) {
        case LINK_DATA:
            TcpLink_RouteFromPeer(frame, entry);
            break;
        case LINK_JOIN_REQUEST:
            // A request without its whole payload is no request.
            if (length >= LINK_HEADER_SIZE + LINK_REQUEST_PAYLOAD) TcpLink_AcceptJoin(entry, frame);
            break;
        default:
            break;
    }
}
