/*
 * Builds, collects and recognises the fixed-size blocks of the serial handshake. A sender lays a
 * text and its zero byte at the front of a block; the receiver feeds arriving bytes into a
 * SerialBlockReader until it is full and then asks for its kind. Reset must come before the reader
 * is used for another block, since a full one takes no more bytes.
 */
#include <algorithm>
#include <cstring>

#include "netgame/transport/serial_handshake.h"

const char SERIAL_GREETING[SERIAL_TEXT_LENGTH + 1] = "TORVHELLO";
const char SERIAL_ANSWER[SERIAL_TEXT_LENGTH + 1] = "TORVREADY";

namespace {

u8 Lower(u8 c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<u8>(c - 'A' + 'a') : c;
}

// The block's text (up to its zero byte, which must lie inside the block)
// against text, ignoring letter case.
bool Same_Text(const u8* block, i32 length, const char* text) {
    // The equal length keeps the loop inside text and rules out prefixes: "TORVHELL" has 8
    // characters against 9 and fails here.
    if (static_cast<size_t>(length) != std::strlen(text)) return false;
    for (i32 i = 0; i < length; ++i) {
        if (Lower(block[i]) != Lower(static_cast<u8>(text[i]))) return false;
    }
    return true;
}

}  // namespace

SerialBlockKind SerialBlock_Classify(const u8* block) {
    const u8* zero = static_cast<const u8*>(std::memchr(block, 0, SERIAL_BLOCK_SIZE));
    if (zero == nullptr) return SERIAL_BLOCK_OTHER;
    const i32 length = static_cast<i32>(zero - block);
    if (Same_Text(block, length, SERIAL_GREETING)) return SERIAL_BLOCK_GREETING;
    if (Same_Text(block, length, SERIAL_ANSWER)) return SERIAL_BLOCK_ANSWER;
    return SERIAL_BLOCK_OTHER;
}

void SerialBlock_Build(u8* block, const char* text) {
    std::memset(block, SERIAL_SEND_FILL, SERIAL_BLOCK_SIZE);
    // Leaves room for the zero byte. A text of 9 characters fills bytes 0 to 8, the zero is byte
    // 9, and the fill stays in bytes 10 to 511.
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(SERIAL_BLOCK_SIZE - 1));
    std::memcpy(block, text, length);
    block[length] = 0;
}

i32 SerialBlockReader::Feed(const u8* data, i32 length) {
    // With 500 bytes held and 30 offered, 12 are taken and the caller still has the other 18. A
    // negative length takes nothing.
    const i32 taken = std::clamp(length, 0, SERIAL_BLOCK_SIZE - filled_);
    if (taken > 0) std::memcpy(block_ + filled_, data, static_cast<size_t>(taken));
    filled_ += taken;
    return taken;
}

SerialBlockKind SerialBlockReader::Kind() const {
    // A text that has arrived with its zero byte still does not count until all 512 bytes are in,
    // which keeps the reader in step with the sender's blocks.
    return Full() ? SerialBlock_Classify(block_) : SERIAL_BLOCK_OTHER;
}

void SerialBlockReader::Reset() {
    std::memset(block_, SERIAL_READ_FILL, sizeof block_);
    filled_ = 0;
}
