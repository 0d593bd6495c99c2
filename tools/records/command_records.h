// The player-command formats: the user command ring as a saved game holds it,
// a packed command list as machines exchange and queue it, and a machine's
// block with its command queue. Every field can be set to make broken
// records.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One 19-byte user command.
struct UserCmdRecord {
    std::int32_t code = 0;
    std::uint8_t cursorShown = 0;
    std::int16_t mouseX = 0, mouseY = 0, buttons = 0, keyCode = 0, modifiers = 0;
    std::int32_t param = 0;
};

// The ring: four words, 256 slots (those not given are zero) and the
// executor's placeholder word.
struct CommandQueueRecord {
    std::uint32_t ready = 1, readIndex = 0, writeIndex = 0, full = 0;
    std::vector<std::pair<std::uint32_t, UserCmdRecord>> slots;
    std::uint32_t executor = 0;

    std::string str() const;
};

// A packed command list: the 11-byte header, the actor indexes and the tail
// bytes as given (the caller writes them in the category's order).
struct CmdListRecord {
    std::uint8_t n = 0;
    std::uint8_t issuer = 0;
    std::int32_t tick = 0;
    std::uint8_t kind = 0;
    std::int32_t code = 0;
    std::vector<std::uint16_t> actors;
    std::string tail;

    std::string str() const;
};

// Little-endian tail pieces.
std::string Le16(std::int32_t v);
std::string Le32(std::int32_t v);

// A machine's block: its fields and its 33,316-byte queue of 300 entries of
// 111 bytes. Entries not given are void (code 100000).
struct MachineRecord {
    std::uint32_t number = 0, playerId = 0, frame = 0;
    std::int32_t closed = 1;
    std::uint32_t reserved = 0;
    std::int32_t valid = 1, readIndex = 0, writeIndex = 0, full = 0;
    std::vector<std::pair<std::uint32_t, std::string>> entries;
    std::uint32_t acknowledged = 0, received = 0;
    std::uint8_t reservedByte = 0;

    std::string str() const;
};

constexpr std::size_t MACHINE_RECORD_QUEUE_BYTES = 33316;
constexpr std::size_t MACHINE_RECORD_ENTRY_BYTES = 111;
constexpr std::size_t MACHINE_RECORD_ENTRIES = 300;
