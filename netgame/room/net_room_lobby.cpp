/*
 * Packs the human, non-observer players into a fixed record for the lobby: a two-byte count, the
 * name table, then the team table. Skipped rows leave no gaps, because count and not the row
 * number picks the entry.
 */
#include <cstring>

#include "netgame/room/net_room.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/setup/net_setup_block.h"

void Send_Lobby_Game_Players() {
    u8 record[LOBBY_GAME_PLAYERS_SIZE] = {};
    const NetSlot* slots = Get_Net_Slot_Table();
    u16 count = 0;
    u8* names = record + 2;
    u8* teams = names + LOBBY_PLAYERS_MAX * LOBBY_PLAYER_NAME_SIZE;
    for (i32 i = 0; i < NET_ROOM_ROWS; ++i) {
        if (slots[i].state != SLOT_HUMAN || slots[i].team == SLOT_TEAM_OBSERVER) continue;
        // At most one byte less than the field is copied, so the zeroed record always ends the
        // name.
        const size_t n = strnlen(slots[i].name, LOBBY_PLAYER_NAME_SIZE - 1);
        std::memcpy(names + count * LOBBY_PLAYER_NAME_SIZE, slots[i].name, n);
        const u16 team = static_cast<u16>(slots[i].team);
        // Low byte first: team 258 is stored as 2, 1.
        teams[count * 2] = static_cast<u8>(team & 0xFF);
        teams[count * 2 + 1] = static_cast<u8>(team >> 8);
        ++count;
    }
    record[0] = static_cast<u8>(count & 0xFF);
    record[1] = static_cast<u8>(count >> 8);
    // The game id at the end is the lobby client's to fill.
    if (Room_Front_Hooks.sendGameUpdate) Room_Front_Hooks.sendGameUpdate(record, sizeof record);
    if (Room_Front_Hooks.stopThreads) Room_Front_Hooks.stopThreads();
}
