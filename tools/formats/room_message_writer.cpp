/*
 * Builds a room message in two steps: the payload goes into a ByteWriter, then Room_Message puts
 * the header for its type in front.
 */
#include "tools/formats/room_message_writer.h"

#include "tools/formats/net_message_writer.h"

namespace {

// The shared stamp is set here alone, so the messages differ just in type and payload.
std::vector<u8> Room_Message(i32 type, const ByteWriter& payload) {
    return Net_Message(Net_Header_For(type, NET_FIXED_STAMP), payload, false);
}

}  // namespace

std::vector<u8> Room_Control_Value_Message(u16 control, u32 value) {
    ByteWriter w;
    Write_Control_Value_Payload(w, control, value);
    return Room_Message(NETMSG_CONTROL_VALUE, w);
}

std::vector<u8> Room_Slot_Message(u16 index, u16 code, const NetSlot& slot) {
    ByteWriter w;
    Write_Slot_Message_Payload(w, index, code, slot);
    return Room_Message(NETMSG_SLOT, w);
}

std::vector<u8> Room_Settings_Message(const NetGameSettings& settings) {
    ByteWriter w;
    Write_Game_Settings_Payload(w, settings);
    return Room_Message(NETMSG_GAME_SETTINGS, w);
}

// No length is written with the text: "ok" gives three payload bytes with the 0 and two without
// it.
std::vector<u8> Room_Chat_Message(const std::string& text, bool terminated) {
    ByteWriter w;
    w.bytes(text);
    if (terminated) w.u8(0);
    return Room_Message(NETMSG_ROOM_CHAT, w);
}

std::vector<u8> Room_Kick_Message(i32 playerId) {
    ByteWriter w;
    Write_Word_Payload(w, static_cast<u32>(playerId));
    return Room_Message(NETMSG_KICK, w);
}
