/*
 * Writes the session layer's payloads and frames into byte buffers. A payload is built first,
 * since Write_Session_Frame needs its length for the header, and Wrap_Session_Stream then takes
 * the finished frame.
 */
#include "tools/formats/session_writer.h"

std::vector<std::uint8_t> Write_Session_Frame(const SessionFrameHeader& h,
                                              const std::vector<std::uint8_t>& payload) {
    ByteWriter w;
    // With the length below, the header is 2 + 1 + 1 + 4 + 4 + 4 + 2 = 18 bytes. The length has 16
    // bits, so a payload must stay within 65535 bytes.
    w.u16(0x5044).u8(h.kind).u8(h.flags).u32(h.sequence).i32(h.from).i32(h.to);
    w.u16(static_cast<std::uint16_t>(payload.size()));
    w.bytes(payload.data(), payload.size());
    return w.data();
}

void Write_Session_Record(ByteWriter& w, const SessionRecordFields& r) {
    w.u32(r.flags).bytes(r.instance, 16).bytes(r.application, 16);
    w.u32(r.maxPlayers).u32(r.currentPlayers);
    w.fixed(r.name, 22).fixed(r.password, 10);
    for (std::uint32_t v : r.user) w.u32(v);
}

void Write_Query_Payload(ByteWriter& w, const std::uint8_t* application, std::uint32_t flags) {
    w.bytes(application, 16).u32(flags);
}

void Write_Join_Payload(ByteWriter& w, const std::uint8_t* instance, const std::string& password) {
    w.bytes(instance, 16).fixed(password, 10);
}

// The record follows whatever the result is, so the payload has one size: 4 + 92 = 96 bytes.
void Write_Join_Answer_Payload(ByteWriter& w, std::int32_t result, const SessionRecordFields& r) {
    w.i32(result);
    Write_Session_Record(w, r);
}

void Write_Player_Add_Payload(ByteWriter& w, std::uint32_t token, const std::string& name,
                              std::uint32_t flags) {
    w.u32(token).fixed(name, 22).u32(flags);
}

void Write_Player_New_Payload(ByteWriter& w, std::int32_t id, const std::string& name,
                              std::uint32_t flags, std::uint8_t announce) {
    w.i32(id).fixed(name, 22).u32(flags).u8(announce);
}

std::vector<std::uint8_t> Wrap_Session_Stream(const std::vector<std::uint8_t>& frame) {
    ByteWriter w;
    w.u8(0x7E).u8(0xA5).u16(static_cast<std::uint16_t>(frame.size()));
    w.bytes(frame.data(), frame.size());
    // Fletcher-16 over the length bytes and the frame.
    std::uint32_t a = 0, b = 0;
    const std::vector<std::uint8_t>& bytes = w.data();
    // Starts at 2 to leave out the sync bytes, and runs before the check is appended so that it
    // does not cover itself. For a frame of the one byte 01 the sum covers 01 00 01: a goes 1, 1,
    // 2 and b goes 1, 2, 4, giving 0x0402.
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        a = (a + bytes[i]) % 255;
        b = (b + a) % 255;
    }
    w.u16(static_cast<std::uint16_t>((b << 8) | a));
    return w.data();
}
