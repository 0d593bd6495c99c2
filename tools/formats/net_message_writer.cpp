/*
 * Lays out message payloads field by field and wraps them into whole messages. A caller fills a
 * ByteWriter with a payload function, gets a header from Net_Header_For and passes both to
 * Net_Message, which puts the header in front and computes the length and check bytes. The slot
 * and settings layouts come from the setup writer, so messages and the setup block share them.
 */
#include "tools/formats/net_message_writer.h"

#include "tools/formats/net_setup_writer.h"

void Write_Net_Header(ByteWriter& w, const NetMessageHeader& h) {
    w.u16(h.magic).u32(h.stamp).u8(h.type).u8(h.sender).u8(h.sendCounter);
    w.u32(h.sequence).u32(h.commandFrame).u16(h.length).u8(h.check).u8(h.negCheck);
}

void Write_Game_Setup_Payload(ByteWriter& w, const NetGameSetup& s) {
    w.u32(s.gameStamp);
    for (u32 v : s.colour) w.u32(v);
    for (u32 v : s.playerId) w.u32(v);
    for (u32 v : s.state) w.u32(v);
    for (u32 v : s.address) w.u32(v);
    for (const auto& node : s.node) w.bytes(node, NET_NODE_SIZE);
    for (u16 v : s.port) w.u16(v);
    for (u32 v : s.faction) w.u32(v);
    for (u32 v : s.team) w.u32(v);
    // The zero runs hold the place of bytes not taken from the struct, so the later fields keep
    // their offsets.
    w.u32(s.speed).zeros(20).u32(s.gameClock).zeros(4).u32(s.defeatRule).zeros(8);
    w.u32(s.gameType).u32(s.latency);
}

void Write_Frame_Report_Payload(ByteWriter& w, u32 acked, u32 sent, u8 mask) {
    w.u32(acked).u32(sent).u8(mask);
}

void Write_Command_Block_Payload(ByteWriter& w, const std::vector<std::string>& lists) {
    // No lengths or separators go between the lists, so a reader has to find each end from the
    // packed data. The count is one byte and holds up to 255.
    w.u8(static_cast<u8>(lists.size()));
    for (const std::string& list : lists) w.bytes(list);
}

void Write_Word_Payload(ByteWriter& w, u32 word) {
    w.u32(word);
}

void Write_Team_Setup_Payload(ByteWriter& w, const MakeTeamInfo* r) {
    for (i32 i = 0; i < TEAM_SLOTS; ++i) {
        const MakeTeamInfo& t = r[i];
        w.u8(t.used).u8(t.local).u8(t.spare).i32(t.playerId);
        w.bytes(t.address1, sizeof t.address1).bytes(t.address2, sizeof t.address2);
        w.i32(t.teamNumber).i32(t.colour).i32(t.computer).i32(t.ore).i32(t.ki).i32(t.food);
        w.i32(t.tribe).i32(t.nation).i32(t.allianceGroup).i16(t.machineValue);
    }
}

void Write_Two_Words_Payload(ByteWriter& w, u32 first, u32 second) {
    w.u32(first).u32(second);
}

void Write_Text_Payload(ByteWriter& w, const std::string& text) {
    w.bytes(text).u8(0);
}

void Write_Control_Value_Payload(ByteWriter& w, u16 control, u32 value) {
    w.u16(control).u32(value);
}

void Write_Reserved_Text_Payload(ByteWriter& w, u16 head, const std::string& text) {
    w.u16(head).bytes(text).u8(0);
}

void Write_Slot_Message_Payload(ByteWriter& w, u16 index, u16 code, const NetSlot& slot) {
    w.u16(index).u16(code);
    Write_Net_Slot(w, slot);
}

void Write_Game_Settings_Payload(ByteWriter& w, const NetGameSettings& settings) {
    Write_Net_Game_Settings(w, settings);
}

void Write_Map_Data_Payload(ByteWriter& w, u32 first, u32 second, const std::string& chunk) {
    w.u32(first).u32(second).u32(static_cast<u32>(chunk.size())).bytes(chunk);
}

void Write_Nine_Bytes_Payload(ByteWriter& w, const u8* bytes) {
    w.bytes(bytes, NETPAY_FRAME_REPORT);
}

void Write_Byte_Payload(ByteWriter& w, u8 value) {
    w.u8(value);
}

void Write_Drop_Frames_Payload(ByteWriter& w, u8 mask, const u32* frames) {
    w.u8(mask);
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) w.u32(frames[i]);
}

std::vector<u8> Net_Message(NetMessageHeader h, const ByteWriter& payload, bool checked) {
    // Set before the header is written, because the checksum covers the length bytes too.
    h.length = static_cast<u16>(NET_HEADER_SIZE + payload.size());
    ByteWriter w;
    Write_Net_Header(w, h);
    w.bytes(payload.data().data(), payload.size());
    std::vector<u8> m = w.data();
    if (checked) {
        u8 sum = 0;
        // Each byte is weighted by its position counted from 1, modulo 256, so swapping two
        // unequal neighbours changes the sum; bytes 2 and 3 at the start add 1 * 2 + 2 * 3 = 8.
        // The check bytes are left out, as they hold the result.
        for (std::size_t i = 0; i < m.size(); ++i)
            if (i != NETHDR_CHECK && i != NETHDR_NEG_CHECK)
                sum = static_cast<u8>(sum + (i + 1) * m[i]);
        m[NETHDR_CHECK] = sum;
        // The two check bytes add up to 0 modulo 256: a sum of 48 goes with 208.
        m[NETHDR_NEG_CHECK] = static_cast<u8>(0 - sum);
    }
    return m;
}

NetMessageHeader Net_Header_For(i32 type, u32 stamp, u8 sender) {
    // Sequence, send counter and command frame start at zero; a caller that needs others sets them
    // before Net_Message.
    NetMessageHeader h{};
    h.magic = NET_MAGIC;
    h.stamp = stamp;
    h.type = static_cast<u8>(type);
    h.sender = sender;
    return h;
}
