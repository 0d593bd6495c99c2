/*
 * Lays out TCP-link frames and the records inside them, byte by byte. The frame functions gather a
 * payload in a ByteWriter of its own, and Frame_Of then puts the header in front, since the length
 * must be known first. The record writers append to whatever writer they are given, so the larger
 * records are built from the smaller ones. Link_Raw_Frame alone takes its length from the caller.
 */
#include "tools/formats/link_writer.h"

namespace {

// The header is 14 bytes: a 2-byte length and three 4-byte words. The length counts both parts, so
// a 4-byte payload gives 18.
std::string Frame_Of(std::int32_t type, std::int32_t sender, std::int32_t target,
                     const ByteWriter& payload) {
    ByteWriter w;
    Write_Link_Header(w, static_cast<std::uint16_t>(14 + payload.size()), type, sender, target);
    w.bytes(payload.data().data(), payload.size());
    return w.str();
}

}  // namespace

void Write_Link_Header(ByteWriter& w, std::uint16_t length, std::int32_t type, std::int32_t sender,
                       std::int32_t target) {
    w.u16(length).i32(type).i32(sender).i32(target);
}

void Write_Player_Record_Bytes(ByteWriter& w, const NetPlayerRecord& r) {
    // 4 + 21 + 4 + 4 + 4 = 37 bytes; the name takes its full 21 whatever its text.
    w.i32(r.playerId).bytes(r.name, 21).u32(r.flags).i32(r.dataPointer).i32(r.dataSize);
}

void Write_Session_Desc_Bytes(ByteWriter& w, const NetSessionDesc& d) {
    // The fixed fields come to 74 bytes, and the user words bring the record to 90.
    w.i32(d.flags).bytes(d.instance, 16).bytes(d.application, 16);
    w.i32(d.maxPlayers).i32(d.currentPlayers).bytes(d.name, 21).bytes(d.password, 9);
    for (const std::int32_t word : d.user) w.i32(word);
}

void Write_Online_Profile_Bytes(ByteWriter& w, const OnlineProfile& p) {
    w.i32(p.account);
    for (const std::uint16_t v : p.values) w.u16(v);
    for (const auto& row : p.heroItems.items)
        for (const std::int16_t item : row) w.i16(item);
}

void Write_Link_Slot_Bytes(ByteWriter& w, const LinkSlot& s) {
    // 15 bytes of link state, then the 37-byte player record and the 144-byte profile: 196.
    w.u8(s.used).i32(s.flags).i32(s.connection).u32(s.address).u16(s.port);
    Write_Player_Record_Bytes(w, s.player);
    Write_Online_Profile_Bytes(w, s.profile);
}

std::string Link_Data_Frame(std::int32_t sender, std::int32_t target, const std::string& data) {
    ByteWriter payload;
    payload.bytes(data);
    return Frame_Of(0, sender, target, payload);
}

std::string Link_Join_Request(const std::string& name, const std::string& password,
                              std::uint16_t port, const OnlineProfile& profile) {
    ByteWriter payload;
    // 21 + 9 + 2 bytes and the 144-byte profile make 176, so the length word says 190.
    payload.fixed(name, 21).fixed(password, 9).u16(port);
    Write_Online_Profile_Bytes(payload, profile);
    return Frame_Of(1, 0, 0, payload);
}

std::string Link_Join_Answer(std::int32_t result, const NetSessionDesc& session,
                             const NetPlayerRecord& player, const LinkSlot* table) {
    ByteWriter payload;
    payload.i32(result);
    Write_Session_Desc_Bytes(payload, session);
    Write_Player_Record_Bytes(payload, player);
    // The table must hold eight slots; all are written, used or not. The payload is 4 + 90 + 37 +
    // 8 * 196 = 1699 bytes.
    for (int i = 0; i < 8; ++i) Write_Link_Slot_Bytes(payload, table[i]);
    return Frame_Of(2, 0, 0, payload);
}

std::string Link_Refusal() {
    ByteWriter payload;
    // The type is the join answer's, but the payload ends after the result.
    payload.i32(2);
    return Frame_Of(2, 0, 0, payload);
}

std::string Link_Notice(std::int32_t type, std::int32_t playerId, const LinkSlot* table) {
    ByteWriter payload;
    payload.i32(playerId);
    for (int i = 0; i < 8; ++i) Write_Link_Slot_Bytes(payload, table[i]);
    return Frame_Of(type, 0, 0, payload);
}

std::string Link_Raw_Frame(std::uint16_t length, std::int32_t type, std::size_t payloadBytes) {
    ByteWriter w;
    // Frame_Of would count the length itself; here it may disagree with the payload that follows.
    Write_Link_Header(w, length, type, 0, 0);
    w.zeros(payloadBytes);
    return w.str();
}
