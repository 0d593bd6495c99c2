// The message lines as a saved game holds them: three chat bytes, the
// rectangle's two packed points, the active count and five 261-byte lines.
// Every field can be set to make broken records.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct MessageLineRecordLine {
    std::uint8_t reserved = 0;
    std::uint8_t inUse = 0;
    std::uint8_t life = 0;
    // Written into the 257-byte field, zero-filled; 257 bytes and more leave
    // no terminator.
    std::string text;
    std::uint8_t owner = 255;
};

struct MessageLineRecord {
    std::uint8_t chatTyping = 0, chatSendRequest = 0, chatLineIndex = 0;
    std::uint32_t rectMin = 0x7FFF7FFF, rectMax = 0x80008000;
    std::uint8_t activeCount = 0;
    std::array<MessageLineRecordLine, 5> lines;

    std::string str() const;
};
