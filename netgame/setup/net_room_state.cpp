/*
 * Holds the room's own state beside the set-up block and returns both to their starting contents.
 * The trace texts grow by appending, while the join error is atomic and so can be read without the
 * set-up lock.
 */
#include "netgame/setup/net_room_state.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"

NetRoomState Net_Room;

namespace {

MapPlayerStarts Net_Map_Starts{};
std::atomic<i32> Room_Join_Error{0};

void Set_Room_Text(char* text, const char* value) {
    std::snprintf(text, NET_ROOM_TEXT_SIZE, "%s", value);
}

}  // namespace

MapPlayerStarts* Get_Net_Map_Starts() {
    return &Net_Map_Starts;
}

void Net_Room_Reset_Block() {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    NetSlot* slots = Get_Net_Slot_Table();
    std::memset(slots, 0, sizeof(NetSlot) * NET_SLOT_COUNT);
    std::memset(Get_Net_Game_Settings(), 0, sizeof(NetGameSettings));
    // Zeroes alone do not make an open slot: Write_Open_Slot also sets the state, the empty colour
    // and the version.
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) Write_Open_Slot(&slots[i]);
    Set_Room_Text(Net_Room.setupTrace, "N/A");
    Set_Room_Text(Net_Room.removedMapName, "N/A");
}

void Append_Setup_Trace(const char* token) {
    if (!token) return;
    // Tokens follow what is already there, so after a reset a join in slot 3 gives N/A[3O]. When
    // the text is full, only the terminator is written again.
    const std::size_t used = std::strlen(Net_Room.setupTrace);
    std::snprintf(Net_Room.setupTrace + used, NET_ROOM_TEXT_SIZE - used, "%s", token);
}

void Append_Slot_Trace(i32 slot, char mark) {
    char token[24];
    std::snprintf(token, sizeof token, "[%d%c]", slot, mark);
    Append_Setup_Trace(token);
}

void Set_Room_Join_Error(i32 error) {
    if (Net_Room.commandLineJoin) Room_Join_Error.exchange(error);
}

i32 Get_Room_Join_Error() {
    return Room_Join_Error.load();
}
