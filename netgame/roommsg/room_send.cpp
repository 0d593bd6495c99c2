// The room's senders: every message goes to the session through the
// guaranteed path with the local player as sender.
#include <cstring>
#include <mutex>

#include "core/defs/le_bytes.h"
#include "netgame/message/net_message.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/roommsg/room_send_parts.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_io.h"
#include "netgame/setup/net_setup_lock.h"

namespace {

// The payload carries no size, so it must already hold the full length that its message type calls
// for.
i32 Send_Room_Payload(i32 type, const u8* payload, i32 to) {
    u8 out[NET_MESSAGE_SIZE];
    const i32 length = Make_Netdata(type, payload, out);
    return NetSendGuaranteed(Net_Session.localPlayerId, to, out, length) ? 1 : 0;
}

}  // namespace

// Index at byte 0, code at 2, packed slot from 4: On_Slot reads the same offsets, so both must
// change together.
i32 Send_Slot_Message(const NetSlot& slot, i32 to, i32 index, u16 code) {
    u8 payload[NETPAY_SLOT];
    // A negative index has no row yet and goes out as 0xFFFF.
    Poke_U16(payload, index < 0 ? SLOT_INDEX_JOIN : static_cast<u16>(index));
    Poke_U16(payload + 2, code);
    Pack_Net_Slot(slot, payload + 4);
    return Send_Room_Payload(NETMSG_SLOT, payload, to);
}

i32 Send_Control_Value_To(i32 to, u16 control, u32 value) {
    u8 payload[NETPAY_CONTROL_VALUE];
    Poke_U16(payload, control);
    // The value starts at byte 2, right behind the id, with no padding.
    Poke_I32(payload + 2, static_cast<i32>(value));
    return Send_Room_Payload(NETMSG_CONTROL_VALUE, payload, to);
}

i32 Send_Slot_Record(const NetSlot& slot, i32 to, i32 index) {
    // The join destination is a marker, not a receiver: it picks the join code and the message
    // goes to all.
    if (to == ROOM_TO_JOIN) return Send_Slot_Message(slot, ROOM_TO_ALL, index, SLOT_CODE_JOIN);
    return Send_Slot_Message(slot, to, index, SLOT_CODE_UPDATE);
}

i32 Send_Add_Multi_All_Player(i32 to) {
    // Held over the whole loop so that the table sent is one state. The mutex is recursive, which
    // lets Host_Join call this while Net_Room_Message holds it.
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    const NetSlot* slots = Get_Net_Slot_Table();
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) {
        const u16 player = static_cast<u16>(ROOM_ID_PLAYER + i);
        // An open or closed slot has no occupant to describe, so a value of its player control is
        // enough; row 3 uses ROOM_ID_PLAYER + 3. Occupied slots need the full record.
        switch (slots[i].state) {
            case SLOT_CLOSED:
                Send_Control_Value_To(to, player, SLOT_CHOICE_CLOSED_VALUE);
                break;
            case SLOT_OPEN:
                Send_Control_Value_To(to, player, SLOT_CHOICE_OPEN_VALUE);
                break;
            case SLOT_COMPUTER:
            case SLOT_HUMAN:
                // A peer that went away cannot take the table: the join stops
                // rather than the host.
                if (!Send_Slot_Message(slots[i], to, i, SLOT_CODE_UPDATE)) return 0;
                break;
            default:
                break;
        }
    }
    return 1;
}

i32 Send_Game_Settings(i32 to) {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    u8 payload[NETPAY_GAME_SETTINGS];
    Pack_Net_Game_Settings(*Get_Net_Game_Settings(), payload);
    return Send_Room_Payload(NETMSG_GAME_SETTINGS, payload, to);
}

i32 Send_Game_Settings_Status(i32 to, i32 status) {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    // The status goes into a copy, so the refusal code Host_Join sends to one player leaves the
    // host's own settings alone.
    NetGameSettings copy = *Get_Net_Game_Settings();
    copy.JoinStatus = status;
    u8 payload[NETPAY_GAME_SETTINGS];
    Pack_Net_Game_Settings(copy, payload);
    return Send_Room_Payload(NETMSG_GAME_SETTINGS, payload, to);
}

i32 Send_Control_Value(u16 control, u32 value) {
    return Send_Control_Value_To(ROOM_TO_ALL, control, value);
}

i32 Send_Room_Chat(i32 to, const char* text) {
    if (!text) return 0;
    char payload[ROOM_CHAT_TEXT_MAX];
    // Copies at most 255 bytes, so a text of 300 is cut. strncpy fills the rest with zeros, which
    // keeps stale stack bytes out of the message.
    std::strncpy(payload, text, sizeof payload - 1);
    payload[sizeof payload - 1] = '\0';
    return Send_Room_Payload(NETMSG_ROOM_CHAT, reinterpret_cast<const u8*>(payload), to);
}

i32 Send_Kick(i32 playerId) {
    u8 payload[NETPAY_WORD];
    Poke_I32(payload, playerId);
    // The id is both payload and destination; the receiver closes its room only if the id is its
    // own.
    return Send_Room_Payload(NETMSG_KICK, payload, playerId);
}
