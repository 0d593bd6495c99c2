/*
 * Finds the session host and closes the room, using the installed hooks where they exist; a hook
 * that answers 0 for the host falls through to the session and then the slot table.
 */
#include "netgame/roommsg/room_hooks.h"

#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"

NetRoomHooks Net_Room_Hooks;

i32 Net_Room_Host_Id() {
    if (Net_Room_Hooks.hostPlayerId)
        if (const i32 id = Net_Room_Hooks.hostPlayerId()) return id;
    if (NetIsHost()) return Net_Session.localPlayerId;
    // The host keeps row 0.
    const NetSlot& row0 = Get_Net_Slot_Table()[0];
    return row0.state == SLOT_HUMAN ? row0.playerId : 0;
}

void Net_Room_Close(i32 reason, const char* text) {
    Net_Room.leaveReason = reason;
    if (Net_Room_Hooks.closeRoom) Net_Room_Hooks.closeRoom(ROOM_RESULT_LEFT, text);
}
