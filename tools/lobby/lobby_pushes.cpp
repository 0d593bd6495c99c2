/*
 * Builds lobby frames as plain byte vectors, both well-formed ones and ones with a deliberate
 * defect. Well-formed frames go through Frame, which works out the length field from the payload.
 * The defective ones either use Raw_Frame, where the caller picks the length field, or put counts,
 * offsets or texts that do not fit into a frame whose own length is right. Nothing is sent here
 * and no state is kept, so the functions can be called in any order.
 */
#include "tools/lobby/lobby_pushes.h"

#include <algorithm>

#include "tools/lobby/lobby_handler.h"

namespace testlobby {

namespace {

// Writes the length field as given, without comparing it with the payload, which is what lets a
// header contradict the bytes behind it. Frame cannot do this.
Bytes Raw_Frame(std::uint8_t type, std::uint16_t length, const Bytes& payload) {
    ByteWriter w;
    w.i32(-1).u8(type).u16(length).bytes(payload.data(), payload.size());
    return w.data();
}

// Takes the three numbers as they are, even when they contradict the bytes. The name must hold at
// least 40 bytes, since exactly 40 are read from it.
Bytes Raw_Chunk(const Bytes& name40, std::int32_t endOffset, std::int32_t total,
                std::int32_t length, const Bytes& bytes) {
    ByteWriter w;
    w.i32(endOffset).i32(total).i32(length).bytes(name40.data(), 40);
    w.bytes(bytes.data(), bytes.size());
    return Frame(52, w);
}

Bytes Name_Field(const std::string& name) {
    ByteWriter w;
    Text(w, name, 40);
    return w.data();
}

}  // namespace

// The sender field is 24 bytes wide, so 23 characters survive; the text has no fixed width and
// ends in a NUL. The text "hi" gives 7 + 4 + 1 + 24 + 2 + 1 = 39 bytes.
Bytes Chat_Frame(std::uint8_t kind, const std::string& sender, const std::string& text) {
    ByteWriter w;
    w.i32(0).u8(kind);
    Text(w, sender, 24);
    w.bytes(text).u8(0);
    return Frame(7, w);
}

Bytes Notice_Frame(std::uint8_t operation, std::int32_t slot, const std::string& text) {
    ByteWriter w;
    w.u8(operation).i32(slot).zeros(4).bytes(text).u8(0);
    return Frame(159, w);
}

// Header, three numbers and name take 7 + 12 + 40 = 59 bytes, so up to 965 bytes of data keep the
// frame within MAX_FRAME.
Bytes Chunk_Frame(const std::string& name, std::int32_t endOffset, std::int32_t total,
                  const Bytes& bytes) {
    return Raw_Chunk(Name_Field(name), endOffset, total, static_cast<std::int32_t>(bytes.size()),
                     bytes);
}

// Ten bytes with a chunkSize of 4 give end offsets 4, 8 and 10 with lengths 4, 4 and 2. Empty
// content gives no frames at all.
std::vector<Bytes> File_Frames(const std::string& name, const Bytes& content, int chunkSize,
                               bool reversed) {
    std::vector<Bytes> out;
    // At least 1, since a step of 0 would never advance the loop.
    const std::size_t step = static_cast<std::size_t>(std::max(1, chunkSize));
    const auto total = static_cast<std::int32_t>(content.size());
    for (std::size_t at = 0; at < content.size(); at += step) {
        std::size_t end = std::min(content.size(), at + step);
        Bytes part(content.begin() + static_cast<std::ptrdiff_t>(at),
                   content.begin() + static_cast<std::ptrdiff_t>(end));
        out.push_back(Chunk_Frame(name, static_cast<std::int32_t>(end), total, part));
    }
    if (reversed) std::reverse(out.begin(), out.end());
    return out;
}

Bytes Short_Length_Frame(std::uint16_t length) {
    return Raw_Frame(7, length, {});
}

// The length field and the real size agree here, 7 + 1018 bytes; only the size itself is out of
// bounds.
Bytes Oversized_Frame() {
    return Raw_Frame(200, 1025, Bytes(1025 - HEADER, 0x41));
}

// The header announces 100 bytes whatever is kept. A sent of 50 leaves 43 payload bytes, one below
// 7 cuts the header itself, and 100 or more gives the whole frame.
Bytes Truncated_Frame(std::uint8_t type, std::size_t sent) {
    Bytes whole = Raw_Frame(type, 100, Bytes(100 - HEADER, 0));
    whole.resize(std::min(sent, whole.size()));
    return whole;
}

Bytes Count_Past_Frame(std::uint8_t type) {
    ByteWriter w;
    switch (type) {
        case 120:
            // Ranks 1 to 3: three records announced, two present.
            w.i32(1).i32(3).zeros(2 * 97);
            break;
        case 145:
            w.u8(1).u16(3).zeros(2 * 16);
            break;
        case CHANNEL_USERS_TYPE:
            w.u8(1).u16(3).zeros(2 * 16);
            break;
        default: {
            // The size of one record by type, 57 for those not named. For 127 the count says 3
            // while 2 * 180 = 360 bytes follow.
            const int size = type == 121 ? 38 : type == 127 ? 180 : type == 131 ? 286 : 57;
            w.i32(3).zeros(static_cast<std::size_t>(2 * size));
        }
    }
    return Frame(type, w);
}

// Same layout as Chat_Frame, but written as raw bytes because Text would reserve a NUL. The sender
// fills its 24 bytes too, so neither string has an end.
Bytes Unterminated_Chat() {
    ByteWriter w;
    w.i32(0).u8(0).bytes(std::string(24, 'S')).bytes(std::string(200, 'T'));
    return Frame(7, w);
}

Bytes Unterminated_Notice() {
    ByteWriter w;
    w.u8(0).i32(1).zeros(4).bytes(std::string(300, 'N'));
    return Frame(159, w);
}

Bytes Unterminated_Game_Fields() {
    ByteWriter w;
    // A count of 1 and one leading byte, then a record laid out as in Put_Game, whose name and
    // password are 21 and 11 bytes wide.
    w.i32(1).u8(1).i32(9999).u8(0).u8(0).u16(2300);
    w.bytes(std::string(21, 'G')).bytes(std::string(11, 'P'));
    w.u8(4).u8(1).u32(0x0100007F).zeros(127).u8(0).u8(0).i32(1252);
    return Frame(127, w);
}

Bytes Unknown_Status(std::uint8_t type) {
    ByteWriter w;
    w.u8(99);
    switch (type) {
        case 126:
            w.zeros(323);
            break;
        case 130:
            w.zeros(285);
            break;
        case 140:
            w.zeros(123);
            break;
        default:
            w.zeros(286);
            break;
    }
    return Frame(type, w);
}

// A chunk starts at its end offset minus its length, so BeforeStart begins at 2 - 4 = -2. In the
// cases about names, end, total and length are all 4: the numbers describe a complete file and
// only the name is wrong.
std::vector<Bytes> Bad_Chunk(ChunkFault fault) {
    const Bytes four{1, 2, 3, 4};
    const Bytes name = Name_Field("pushed.txt");
    switch (fault) {
        case ChunkFault::PastTotal:
            return {Raw_Chunk(name, 12, 8, 4, four)};
        case ChunkFault::BeforeStart:
            return {Raw_Chunk(name, 2, 8, 4, four)};
        case ChunkFault::NegativeLength:
            return {Raw_Chunk(name, 4, 8, -4, four)};
        case ChunkFault::PastFrame:
            return {Raw_Chunk(name, 8, 8, 400, four)};
        case ChunkFault::ChangedTotal:
            return {Raw_Chunk(name, 4, 8, 4, four), Raw_Chunk(name, 16, 16, 4, four)};
        case ChunkFault::HugeTotal:
            return {Raw_Chunk(name, 4, 1 << 30, 4, four)};
        case ChunkFault::NegativeTotal:
            return {Raw_Chunk(name, 4, -8, 4, four)};
        case ChunkFault::FolderName:
            return {Raw_Chunk(Name_Field("maps/pushed.txt"), 4, 4, 4, four)};
        case ChunkFault::ParentName:
            return {Raw_Chunk(Name_Field(".."), 4, 4, 4, four)};
        case ChunkFault::AbsoluteName:
            return {Raw_Chunk(Name_Field("/tmp/pushed.txt"), 4, 4, 4, four)};
        case ChunkFault::UnterminatedName:
            // The parentheses matter: braces would make a vector of two bytes, and Raw_Chunk reads
            // 40.
            return {Raw_Chunk(Bytes(40, 'a'), 4, 4, 4, four)};
        case ChunkFault::EmptyName:
            return {Raw_Chunk(Name_Field(""), 4, 4, 4, four)};
    }
    return {};
}

}  // namespace testlobby
