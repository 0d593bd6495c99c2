// The serial handshake's block reader on arbitrary line bytes, arriving in
// reads of arbitrary sizes: the first byte of each read gives its length.
// A block is a greeting or an answer only when it begins with that text,
// in any letter case, and its zero byte.
#include <cctype>
#include <cstdint>
#include <cstring>

#include "netgame/transport/serial_handshake.h"

namespace {

bool Begins_With(const u8* block, const char* text) {
    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length; ++i) {
        if (std::tolower(block[i]) != std::tolower(static_cast<unsigned char>(text[i])))
            return false;
    }
    return block[length] == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SerialBlockReader reader;
    u8 block[SERIAL_BLOCK_SIZE];
    i32 filled = 0;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t want = data[at++] * 3u + 1u;
        const i32 length = static_cast<i32>(want < size - at ? want : size - at);
        i32 offset = 0;
        while (offset < length) {
            const i32 taken = reader.Feed(data + at + offset, length - offset);
            std::memcpy(block + filled, data + at + offset, static_cast<std::size_t>(taken));
            filled += taken;
            offset += taken;
            if (!reader.Full()) {
                if (reader.Kind() != SERIAL_BLOCK_OTHER) __builtin_trap();
                break;
            }
            const SerialBlockKind kind = reader.Kind();
            if (kind != SerialBlock_Classify(block)) __builtin_trap();
            if ((kind == SERIAL_BLOCK_GREETING) != Begins_With(block, SERIAL_GREETING))
                __builtin_trap();
            if ((kind == SERIAL_BLOCK_ANSWER) != Begins_With(block, SERIAL_ANSWER))
                __builtin_trap();
            reader.Reset();
            filled = 0;
        }
        at += static_cast<std::size_t>(length);
    }
    return 0;
}
