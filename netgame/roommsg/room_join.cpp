// A guest's join: its own slot record to every machine, then a wait for the
// host's settings, holding no lock so that the receive thread can store them.
#include <cstring>
#include <mutex>

#include "netgame/roommsg/room_hooks.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"
#include "platform/clock.h"
#include "platform/net_socket.h"

namespace {

constexpr u32 JOIN_POLL_MS = 10;
constexpr i32 JOIN_ARENA_TEAM = 1;

// Locks for this one read, so the lock is free between polls.
i32 Join_Status() {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    return Get_Net_Game_Settings()->JoinStatus;
}

NetSlot Own_Slot_Record() {
    NetSlot s = Local_Slot_Record(SLOT_OPEN);
    // The arena team is given only when the hook says so and the game type is not map setting,
    // where the host seats the newcomer from the map's start.
    const bool arena = Net_Room_Hooks.arenaJoin && Net_Room_Hooks.arenaJoin() &&
                       Get_Net_Game_Settings()->gameType != GAMETYPE_MAP_SETTING;
    s.team = arena ? JOIN_ARENA_TEAM : SLOT_TEAM_NONE;
    return s;
}

}  // namespace

i32 Join_Net_Game_Room() {
    if (Join_Status() != 0) return 1;
    if (!Send_Slot_Record(Own_Slot_Record(), ROOM_TO_JOIN, -1)) return 0;
    const u32 start = timeGetTime();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    while (Join_Status() == 0 && timeGetTime() - start < ROOM_JOIN_WAIT_SECONDS * 1000u)
        Sleep(JOIN_POLL_MS);
    // Only a positive status is acceptance; a negative one, or 0 after the five seconds, fails the
    // join.
    return Join_Status() > 0 ? 1 : 0;
}

NetSlot Local_Slot_Record(u8 state) {
    NetSlot s{};
    s.colour = SLOT_COLOUR_NONE;
    s.state = state;
    std::strncpy(s.name, Net_Local_Player.name, NET_SLOT_NAME_LENGTH);
    s.playerId = Net_Session.localPlayerId;
    u32 address = 0;
    NetGetLocalAddress(&address, s.node);
    // The lowest byte goes first: 0x0100007F starts with 127, 0, 0.
    for (i32 k = 0; k < NET_SLOT_ADDRESS_SIZE; ++k)
        s.address[k] = static_cast<u8>(address >> (8 * k));
    s.sidesMask = SIDES_ALL;
    s.version = NETSLOT_VERSION;
    return s;
}
