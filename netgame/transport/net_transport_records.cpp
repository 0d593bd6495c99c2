/*
 * Converts between the game's session and player records and the DirectPlay structures, field by
 * field, with GUIDs copied as raw DP_GUID_SIZE bytes. Session data goes both ways, player data
 * only from DirectPlay into the record. Records filled from DirectPlay are zeroed first, so
 * whatever the source does not supply reads as 0. The first user word does double duty: in a found
 * session's record it holds the seen mark.
 */
#include "netgame/transport/net_transport_records.h"

#include <cstring>

#include "netgame/link/link_records.h"
#include "netgame/session/net_player.h"

i32 Net_Session_Name_Length(const NetSessionDesc& r) {
    // A name that fills its field runs on into the password's, as a text
    // read to its zero byte would.
    const i32 n = static_cast<i32>(strnlen(r.name, sizeof r.name));
    if (n < static_cast<i32>(sizeof r.name)) return n;
    // A full name field followed by a password of 4 characters gives sizeof r.name + 4. The count
    // stops at the end of the password field even when that has no zero byte either.
    return n + static_cast<i32>(strnlen(r.password, sizeof r.password));
}

i32 Net_Session_Password_Length(const NetSessionDesc& r) {
    return static_cast<i32>(strnlen(r.password, sizeof r.password));
}

// Only the fields assigned here change; the rest of d keeps what the caller put there, so the
// caller must have initialised it.
void Net_Desc_From_Record(const NetSessionDesc& r, DPSESSIONDESC2* d) {
    d->dwFlags = static_cast<u32>(r.flags);
    std::memcpy(d->guidInstance, r.instance, DP_GUID_SIZE);
    std::memcpy(d->guidApplication, r.application, DP_GUID_SIZE);
    d->dwMaxPlayers = static_cast<u32>(r.maxPlayers);
    d->dwCurrentPlayers = static_cast<u32>(r.currentPlayers);
    d->dwUser1 = static_cast<u32>(r.user[0]);
    d->dwUser2 = static_cast<u32>(r.user[1]);
    d->dwUser3 = static_cast<u32>(r.user[2]);
    d->dwUser4 = static_cast<u32>(r.user[3]);
}

void Net_Record_From_Desc(const DPSESSIONDESC2& d, NetSessionDesc* r) {
    std::memset(r, 0, sizeof *r);
    r->flags = static_cast<i32>(d.dwFlags);
    std::memcpy(r->instance, d.guidInstance, DP_GUID_SIZE);
    std::memcpy(r->application, d.guidApplication, DP_GUID_SIZE);
    r->maxPlayers = static_cast<i32>(d.dwMaxPlayers);
    r->currentPlayers = static_cast<i32>(d.dwCurrentPlayers);
    Copy_Cut_Text(r->name, d.name, NET_SESSION_NAME_LENGTH);
    // dwUser1 is not taken over, because Net_Record_Seen reads this slot: a session just found
    // must start as not seen.
    r->user[0] = 0;
    r->user[1] = static_cast<i32>(d.dwUser2);
    r->user[2] = static_cast<i32>(d.dwUser3);
    r->user[3] = static_cast<i32>(d.dwUser4);
}

// The pointer leads into the record itself and is good only as long as the record lives.
const u8* Net_Record_Instance(const NetSessionDesc& r) {
    return r.instance;
}
void Net_Record_Set_Instance(NetSessionDesc* r, const u8* guid) {
    std::memcpy(r->instance, guid, DP_GUID_SIZE);
}
i32 Net_Record_Seen(const NetSessionDesc& r) {
    return r.user[0];
}
void Net_Record_Set_Seen(NetSessionDesc* r, i32 seen) {
    r->user[0] = seen;
}

void Net_Player_From_Info(const DPPLAYERINFO& p, NetPlayerRecord* r) {
    std::memset(r, 0, sizeof *r);
    r->playerId = p.id;
    Copy_Cut_Text(r->name, p.name, NET_PLAYER_NAME_LENGTH);
    r->flags = p.flags;
}
