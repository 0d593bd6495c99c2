/*
 * Turns player-command records into bytes by appending fields to a ByteWriter in a fixed order.
 * Sparse slots and entries are first spread over a full table, so both queues keep their length
 * however few are given.
 */
#include "tools/records/command_records.h"

#include "tools/formats/byte_writer.h"

std::string CommandQueueRecord::str() const {
    std::vector<UserCmdRecord> all(256);
    // A repeated index keeps the last pair; an index of 256 or more throws std::out_of_range.
    for (const auto& [i, c] : slots) all.at(i) = c;
    ByteWriter w;
    w.u32(ready).u32(readIndex).u32(writeIndex).u32(full);
    for (const UserCmdRecord& c : all) {
        w.i32(c.code).u8(c.cursorShown).i16(c.mouseX).i16(c.mouseY).i16(c.buttons);
        w.i16(c.keyCode).i16(c.modifiers).i32(c.param);
    }
    w.u32(executor);
    return w.str();
}

std::string CmdListRecord::str() const {
    ByteWriter w;
    // n is written as set, not taken from actors.size(), so the two can disagree.
    w.u8(n).u8(issuer).i32(tick).u8(kind).i32(code);
    for (std::uint16_t a : actors) w.u16(a);
    w.bytes(tail);
    return w.str();
}

std::string Le16(std::int32_t v) {
    return ByteWriter().i16(static_cast<std::int16_t>(v)).str();
}

std::string Le32(std::int32_t v) {
    return ByteWriter().i32(v).str();
}

std::string MachineRecord::str() const {
    // A void entry: header zero, code 100000, byte 11 zero.
    std::string voidEntry(MACHINE_RECORD_ENTRY_BYTES, '\0');
    // The code sits at byte 7 of a packed list, after n, issuer, tick and kind (1 + 1 + 4 + 1).
    voidEntry.replace(7, 4, Le32(100000));
    std::vector<std::string> all(MACHINE_RECORD_ENTRIES, voidEntry);
    for (const auto& [i, bytes] : entries) {
        std::string e = bytes;
        // Pads or cuts the entry to 111 bytes; another length would shift every field after it.
        e.resize(MACHINE_RECORD_ENTRY_BYTES, '\0');
        all.at(i) = e;
    }
    ByteWriter w;
    w.u32(number).u32(playerId).u32(frame).i32(closed).u32(reserved);
    w.i32(valid).i32(readIndex).i32(writeIndex).i32(full);
    for (const std::string& e : all) w.bytes(e);
    w.u32(acknowledged).u32(received).u8(reservedByte);
    return w.str();
}
