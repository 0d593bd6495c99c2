/*
 * Keeps the local player's record and converts such records to and from a fixed 37-byte wire form.
 * Setting the local player also puts the id into the session state, so the two copies agree after
 * each call. Writer and reader share the same literal offsets and must change together.
 */
#include "netgame/session/net_player.h"

#include <cstring>

#include "core/defs/le_bytes.h"
#include "netgame/session/net_session.h"
#include "platform/codepage.h"

NetPlayerRecord Net_Local_Player;

void Net_Set_Local_Player(i32 playerId, const char* name, u32 flags) {
    Net_Local_Player = {};
    Net_Local_Player.playerId = playerId;
    Net_Local_Player.flags = flags;
    Net_Session.localPlayerId = playerId;
    const UINT codePage = GetOEMCP();
    i32 n = 0;
    while (name && name[n] != '\0' && n < NET_PLAYER_NAME_LENGTH) {
        const u8 c = static_cast<u8>(name[n]);
        const i32 width = IsDBCSLeadByteEx(codePage, c) && name[n + 1] != '\0' ? 2 : 1;
        // With 19 bytes taken, a two-byte character would end at byte 21, so the name stops at 19.
        if (n + width > NET_PLAYER_NAME_LENGTH) break;
        n += width;
    }
    // The record was zeroed above, so the terminator already follows these bytes.
    if (n > 0) std::memcpy(Net_Local_Player.name, name, static_cast<size_t>(n));
}

void Write_Net_Player_Record(const NetPlayerRecord& record, u8* out) {
    Poke_I32(out, record.playerId);
    std::memcpy(out + 4, record.name, sizeof record.name);
    Poke_I32(out + 25, static_cast<i32>(record.flags));
    Poke_I32(out + 29, record.dataPointer);
    Poke_I32(out + 33, record.dataSize);
}

void Read_Net_Player_Record(const u8* in, NetPlayerRecord* record) {
    record->playerId = Peek_I32(in);
    std::memcpy(record->name, in + 4, sizeof record->name);
    record->name[NET_PLAYER_NAME_LENGTH] = '\0';
    record->flags = Peek_U32(in + 25);
    record->dataPointer = Peek_I32(in + 29);
    record->dataSize = Peek_I32(in + 33);
}
