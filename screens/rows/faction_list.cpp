/*
 * Small helpers for faction choice and network players. They keep no state of their own and read
 * the current game info and slot table at each call.
 */
#include <cstring>

#include "core/shell/game_info.h"
#include "netgame/setup/net_setup_block.h"
#include "screens/frame/front_frame.h"
#include "screens/rows/player_rows.h"

i32 Pick_Allowed_Faction(i32 sideMask, i32 n) {
    i32 candidates[6];
    i32 count = 0;
    const auto add = [&](i32 a, i32 b) {
        candidates[count++] = a;
        candidates[count++] = b;
    };
    if (sideMask & SIDE_POWER) add(FACTION_POWER1, FACTION_POWER2);
    if (sideMask & SIDE_TECH) add(FACTION_TECH1, FACTION_TECH2);
    if (sideMask & SIDE_MAGIC) add(FACTION_MAGIC1, FACTION_MAGIC2);
    // A mask with none of the three side bits allows all six factions.
    if (count == 0) {
        add(FACTION_POWER1, FACTION_POWER2);
        add(FACTION_TECH1, FACTION_TECH2);
        add(FACTION_MAGIC1, FACTION_MAGIC2);
    }
    // A negative number still picks a candidate.
    const i32 k = n % count;
    return candidates[k < 0 ? k + count : k];
}

i32 Value_In_List(i32 value, const i32* list, i32 n) {
    // A null list is treated as empty.
    for (i32 i = 0; list && i < n; ++i)
        if (list[i] == value) return 1;
    return 0;
}

NetSlot* Find_Net_Slot_By_Player(i32 playerId) {
    if (!Is_Network_Game()) return nullptr;
    NetSlot* slots = Get_Net_Slot_Table();
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i)
        if (slots[i].playerId == playerId) return &slots[i];
    return nullptr;
}

bool Is_Online_Game() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->gameType == GAME_NETWORK && Net_Setup.connectionKind == CONNECT_ONLINE;
}
