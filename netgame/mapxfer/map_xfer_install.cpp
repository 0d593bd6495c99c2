/*
 * Connects the map transfer to the network dispatcher and the room through hooks. Incoming
 * messages 25, 26 and 27 pass through MapXfer_On_Message, which checks who sent them before the
 * ready table, the sender or the receiver acts. The room's hooks fill and clear ready rows and
 * hand over the settings' map name and checksum. Install_Map_Transfer must run before any of this
 * takes effect.
 */
#include "netgame/mapxfer/map_xfer_install.h"

#include "core/defs/le_bytes.h"
#include "engine/files/file_layer.h"
#include "netgame/mapxfer/map_ready.h"
#include "netgame/mapxfer/map_receive.h"
#include "netgame/mapxfer/map_sender.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"

namespace {

constexpr char TRACE_MAP_MISSING[] = "DnMapN/A:";

// The player id a message 25 or 26 names, when it is its sender's.
bool Names_Sender(const u8* payload, i32 size, i32 from) {
    // The size is tested first, so a short payload is not read; a player can speak only for
    // itself.
    return size >= NETPAY_WORD && from != 0 && Peek_I32(payload) == from;
}

void On_Map_Data(const u8* payload, i32 size, i32 from) {
    // Chunks count only from the room's host, and the host itself takes none.
    if (from == 0 || from != Net_Room_Host_Id() || NetIsHost()) return;
    MapXfer_OnChunk(payload, size);
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    const char* name = Get_Net_Map_Name();
    if (!name[0] || !File_Exist(name, "MAP")) {
        Append_Setup_Trace(TRACE_MAP_MISSING);
        Append_Setup_Trace(name);
    }
}

void Fill_Ready_Slot(i32 slot) {
    if (slot < 0 || slot >= MAP_READY_ROWS) return;
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    // The id is read and stored under one hold of the lock, so the row cannot change between;
    // Set_Map_Ready_Slot locks again, which the recursive mutex allows.
    Set_Map_Ready_Slot(slot, Get_Net_Slot_Table()[slot].playerId, 1);
}

void Clear_Ready_Slot(i32 slot) {
    Set_Map_Ready_Slot(slot, 0, 0);
}

RoomMapCheck Check_Settings_Map(char* mapName, i32 size, u32 checksum) {
    // The cast keeps the number, so RoomMapCheck must number its cases like MapLocalState: 0
    // missing, 1 matches, 2 differs.
    return static_cast<RoomMapCheck>(MapXfer_Take_Settings_Map(mapName, size, checksum));
}

}  // namespace

void MapXfer_On_Message(const u8* message, i32 length, i32 from) {
    if (!message || length < NET_HEADER_SIZE) return;
    const u8* payload = message + NET_HEADER_SIZE;
    const i32 size = length - NET_HEADER_SIZE;
    switch (Net_Message_Type(message)) {
        case NETMSG_MAP_PRESENT:
            if (Names_Sender(payload, size, from)) Mark_Player_Map_Present(from);
            return;
        case NETMSG_MAP_REQUEST:
            if (NetIsHost() && Names_Sender(payload, size, from)) Send_Map_To_Player(from);
            return;
        case NETMSG_MAP_DATA:
            return On_Map_Data(payload, size, from);
        default:
            return;
    }
}

// Resets the ready table and the receiving side; transfers queued in the sender are left alone.
void MapXfer_New_Room() {
    Clear_Map_Ready_Slots();
    MapXfer_Reset_Receive();
}

void Install_Map_Transfer() {
    Net_Dispatch_Hooks.mapMessage = MapXfer_On_Message;
    Net_Room_Hooks.setMapReadySlot = Fill_Ready_Slot;
    Net_Room_Hooks.clearMapReadySlot = Clear_Ready_Slot;
    Net_Room_Hooks.expectChecksum = MapXfer_Set_Expected_Checksum;
    Net_Room_Hooks.checkMap = Check_Settings_Map;
}
