// The room's messages on arrival. The host is the authority: slot records
// but a join, settings and kicks are taken from the host only, a control
// value from the host or for the sender's own row; a message of another
// kind or sender changes nothing.
#include <cstring>
#include <mutex>

#include "core/defs/le_bytes.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_dispatch.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/roommsg/room_send_parts.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_io.h"
#include "netgame/setup/net_setup_lock.h"

namespace {

using RoomGuard = std::lock_guard<std::recursive_mutex>;

bool From_Host(i32 from) {
    return from != 0 && from == Net_Room_Host_Id();
}

// A transport that names no host: a joining guest takes the first answer
// that seats its sender in row 0, where only the host sits, as the host's.
bool Host_Row_Answer(i32 index, const NetSlot& record, i32 from) {
    return !NetIsHost() && Net_Room_Host_Id() == 0 && Get_Net_Game_Settings()->JoinStatus == 0 &&
           index == 0 && record.state == SLOT_HUMAN && record.playerId == from && from != 0;
}

// A guest may set the colour, faction, team and ready of the row it holds.
bool Own_Row_Control(u16 control, i32 from) {
    for (u16 first : {ROOM_ID_COLOUR, ROOM_ID_FACTION, ROOM_ID_TEAM, ROOM_ID_READY}) {
        const i32 row = control - first;
        if (row < 0 || row >= NET_ROOM_ROWS) continue;
        const NetSlot& s = Get_Net_Slot_Table()[row];
        return s.state == SLOT_HUMAN && s.playerId == from;
    }
    return false;
}

void On_Control_Value(const u8* p, i32 size, i32 from) {
    if (size < NETPAY_CONTROL_VALUE) return;
    const u16 control = Peek_U16(p);
    if (!From_Host(from) && !Own_Row_Control(control, from)) return;
    Apply_Control_Value(control, p + 2, 4, 1);
}

// The host's answer to a join: the table first, then the newcomer's slot to
// everyone and the settings to the newcomer, which end its wait.
// A player joins for itself, once: a seated player's repeated join would
// take row after row.
void Host_Join(const NetSlot& record, i32 from) {
    // A record of a state the room does not know had its fields left
    // unchecked on the way in, and a join takes them all.
    const bool known = record.state >= SLOT_NONE && record.state <= SLOT_HUMAN;
    if (!NetIsHost() || !known || record.playerId != from || Find_Net_Player_Name(from)) return;
    if (!Send_Add_Multi_All_Player(from)) return;
    const i32 slot = Add_Net_Player(record, -1);
    if (slot < 0) {
        Send_Game_Settings_Status(from, slot);
        return;
    }
    if (Get_Net_Game_Settings()->gameType == GAMETYPE_MAP_SETTING) {
        Set_Slot_From_Map_Start(slot);
        for (u16 id : {ROOM_ID_COLOUR, ROOM_ID_FACTION, ROOM_ID_TEAM, ROOM_ID_READY})
            Refresh_Slot_Control(static_cast<u16>(id + slot), ROOM_FIELD_TO_CONTROL, 1);
    }
    Send_Slot_Record(Get_Net_Slot_Table()[slot], ROOM_TO_ALL, slot);
    Send_Game_Settings(from);
}

void On_Slot(const u8* p, i32 size, i32 from) {
    if (size < NETPAY_SLOT) return;
    const i32 index = Peek_U16(p);
    const u16 code = Peek_U16(p + 2);
    NetSlot record{};
    if (!Read_Net_Slot_Message(p + 4, NET_SLOT_SIZE, &record)) return;
    if (code == SLOT_CODE_JOIN) return Host_Join(record, from);
    if (!From_Host(from) && !(code == SLOT_CODE_UPDATE && Host_Row_Answer(index, record, from)))
        return;
    switch (code) {
        case SLOT_CODE_UPDATE:
            if (record.state == SLOT_HUMAN && record.version == NETSLOT_VERSION)
                Add_Net_Player(record, index);
            else
                Apply_Slot_Update(record, index);
            return;
        case SLOT_CODE_LEFT:
            Remove_Net_Player_By_Id(record.playerId);
            return;
        case SLOT_CODE_FREE:
            Remove_Net_Player_Slot(index);
            return;
        default:
            return;
    }
}

void On_Room_Chat(const u8* p, i32 size) {
    // Read within the message: a text without its 0 ends with the message.
    char text[ROOM_CHAT_TEXT_MAX + 1];
    const i32 n = size < ROOM_CHAT_TEXT_MAX ? size : ROOM_CHAT_TEXT_MAX;
    i32 k = 0;
    while (k < n && p[k] != 0) {
        text[k] = static_cast<char>(p[k]);
        ++k;
    }
    text[k] = '\0';
    Add_Room_Chat_Text(text, 0);
}

void On_Kick(const u8* p, i32 size, i32 from) {
    if (size < NETPAY_WORD || !From_Host(from) || !Net_Room.panelExists) return;
    if (Peek_I32(p) == Net_Session.localPlayerId) Net_Room_Close(LEAVE_KICKED, nullptr);
}

}  // namespace

void Net_Room_Message(const u8* m, i32 length, i32 from) {
    if (!m || length < NET_HEADER_SIZE) return;
    const u8* p = m + NET_HEADER_SIZE;
    const i32 size = length - NET_HEADER_SIZE;
    RoomGuard lock(Net_Setup_Lock);
    const i32 type = Net_Message_Type(m);
    if (type == NETMSG_ROOM_CHAT) {
        if (Net_Room.panelExists) On_Room_Chat(p, size);
        return;
    }
    if (!Net_Room.open) return;
    switch (type) {
        case NETMSG_CONTROL_VALUE:
            return On_Control_Value(p, size, from);
        case NETMSG_SLOT:
            return On_Slot(p, size, from);
        case NETMSG_GAME_SETTINGS:
            if (From_Host(from)) Receive_Game_Settings(p, size);
            return;
        case NETMSG_KICK:
            return On_Kick(p, size, from);
        default:
            return;
    }
}

void Receive_Game_Settings(const u8* payload, i32 size) {
    RoomGuard lock(Net_Setup_Lock);
    NetGameSettings received{};
    if (!Read_Net_Game_Settings(payload, size, &received)) return;
    NetGameSettings* g = Get_Net_Game_Settings();
    *g = received;
    const u32 checksum = static_cast<u32>(g->options[OPTION_MAP_CHECKSUM]);
    if (Net_Room_Hooks.expectChecksum) Net_Room_Hooks.expectChecksum(checksum);
    // A refused guest asks no map of the host.
    if (g->JoinStatus > 0) {
        const RoomMapCheck found =
            Net_Room_Hooks.checkMap
                ? Net_Room_Hooks.checkMap(g->mapPath, NET_MAP_TEXT_SIZE, checksum)
                : ROOM_MAP_MISSING;
        u8 word[NETPAY_WORD];
        Poke_I32(word, Net_Session.localPlayerId);
        u8 out[NET_MESSAGE_SIZE];
        const i32 type = found == ROOM_MAP_MATCHES ? NETMSG_MAP_PRESENT : NETMSG_MAP_REQUEST;
        const i32 length = Make_Netdata(type, word, out);
        NetSendGuaranteed(Net_Session.localPlayerId, ROOM_TO_ALL, out, length);
        Append_Setup_Trace(found == ROOM_MAP_MATCHES   ? "EXIST0"
                           : found == ROOM_MAP_MISSING ? "REQUEST1"
                                                       : "REQUEST0");
    }
    Mark_Room_Settings_Dirty();
    Refresh_Dirty_Room_Controls(ROOM_FIELD_TO_CONTROL);
}

i32 Add_Room_Chat_Text(const char* text, i32 system) {
    RoomGuard lock(Net_Setup_Lock);
    if (!text || !Net_Room.open) return 0;
    if (Net_Room_Hooks.chatLine) Net_Room_Hooks.chatLine(text, system);
    return 1;
}

void Net_Room_Host_Lost() {
    RoomGuard lock(Net_Setup_Lock);
    if (Net_Room.panelExists) Net_Room_Close(LEAVE_GAME_CLOSED, nullptr);
}

void Install_Net_Room_Messages() {
    Net_Dispatch_Hooks.roomMessage = Net_Room_Message;
    Net_Room_Hooks.hostPlayerId = Link_Host_Player_Id;
}
