/*
 * Answers questions about a player from the slot table. Each table lookup holds the table lock
 * over both the scan in Find_Slot and the read of the slot, because the service thread may replace
 * the table in between. The local rating and port need no slot and take no lock.
 */
#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/session/net_session.h"
#include "platform/tcp_socket.h"

namespace {

using TableLock = std::lock_guard<std::recursive_mutex>;

// The index of the slot with the id: among the used slots, or among all.
i32 Find_Slot(i32 playerId, bool usedOnly) {
    for (i32 i = 0; i < LINK_SLOTS; ++i) {
        const LinkSlot& slot = Tcp_Link.slots[i];
        // With usedOnly false an unused slot still matches by the id left in it; an all-zero slot
        // matches id 0.
        if ((slot.used || !usedOnly) && slot.player.playerId == playerId) return i;
    }
    return -1;
}

}  // namespace

i32 TcpLink_GetPlayerInfo(i32 playerId, HeroItemInventory* out) {
    TableLock lock(Tcp_Link.tableLock);
    const i32 i = Find_Slot(playerId, true);
    if (i < 0) return 0;
    *out = Tcp_Link.slots[i].profile.heroItems;
    return 1;
}

u32 TcpLink_GetPlayerAddress(i32 playerId) {
    TableLock lock(Tcp_Link.tableLock);
    const i32 i = Find_Slot(playerId, true);
    return i < 0 ? 0 : Tcp_Link.slots[i].address;
}

u16 TcpLink_GetPlayerPort(i32 playerId) {
    TableLock lock(Tcp_Link.tableLock);
    const i32 i = Find_Slot(playerId, true);
    return i < 0 ? 0 : Tcp_Link.slots[i].port;
}

i32 TcpLink_GetPlayerAccount(i32 playerId) {
    TableLock lock(Tcp_Link.tableLock);
    const i32 i = Find_Slot(playerId, true);
    return i < 0 ? 0 : Tcp_Link.slots[i].profile.account;
}

i32 TcpLink_GetPlayerRating(i32 playerId, i32* rating) {
    TableLock lock(Tcp_Link.tableLock);
    const i32 i = Find_Slot(playerId, false);
    if (i < 0) return 0;
    *rating = Tcp_Link.slots[i].profile.values[ONLINE_PROFILE_RATING];
    return 1;
}

u32 Net_GetPlayerPing(i32 playerId) {
    // NetConnect sets TRANSPORT_UDP for the TCP link too, so this branch reads the link's own ping
    // table.
    if (Net_Session.transport == TRANSPORT_UDP) {
        TableLock lock(Tcp_Link.tableLock);
        const i32 i = Find_Slot(playerId, false);
        return i < 0 ? LINK_PING_UNKNOWN : Tcp_Link.pings[i];
    }
    if (Net_Session.transport == TRANSPORT_IPX_DATAGRAM)
        return Link_Hooks.pingPlayer ? Link_Hooks.pingPlayer(playerId) : 0;
    return 0;
}

i32 GetLocalPlayerRating() {
    return Online_Local_Profile.values[ONLINE_PROFILE_RATING];
}

u32 TcpLink_GetLocalPort() {
    u32 address = 0;
    u16 port = 0;
    if (!Tcp_Local_Name(Tcp_Link.mainSocket, &address, &port)) return 0;
    // Port in the low half, the address's low 16 bits in the high half: port 0x1234 with address
    // 0x0100007F gives 0x007F1234.
    return static_cast<u32>(port) | (address & 0xFFFFu) << 16;
}
