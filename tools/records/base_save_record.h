// A base of a team and its groups in a saved game, field by field in the
// saved order: the groups (type, body, main flag) up to a 0 type, then the
// base's own fields. Every field can be set, to make broken records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ByteWriter;

struct GroupNodeRecord {
    std::uint8_t ready = 0;
    std::int32_t index = -1;  // the unit's instance index
};

// A record of a command group's program: 4 bytes the loader skips, then
// type, a, b, c.
struct CmdRecordSave {
    std::int32_t tag = 0;
    std::int32_t type = 0, a = 0, b = 0, c = 0;
};

// The command group's part, after the group's own fields.
struct CmdGroupSaveRecord {
    std::int32_t current = -1;
    std::optional<std::int32_t> recordCount;  // default: the records' number
    std::int32_t hold = 0, reserved = 0;
    std::array<std::int32_t, 3> reserve{};  // ki, ore, food
    std::int32_t waitUntil = 0, waitSlot = -1, arrivalCounted = 0, regroupDeadline = -1;
    std::uint8_t lockCount = 0;
    std::vector<CmdRecordSave> records;

    void write(ByteWriter& w) const;
};

struct GroupSaveRecord {
    std::int32_t type = 1;  // 1 group, 2 command group
    std::vector<GroupNodeRecord> nodes;
    std::optional<std::int32_t> count;  // default: the nodes' number
    std::uint8_t mode = 0;
    std::int32_t priority = 0;
    std::int32_t reserved1 = 0, reserved2 = 0;
    // Written for type 2 only.
    CmdGroupSaveRecord command;
    std::uint8_t main = 0;

    void write(ByteWriter& w) const;
};

struct BaseSaveRecord {
    // A new base holds its main group only.
    std::vector<GroupSaveRecord> groups{GroupSaveRecord{.main = 1}};
    std::uint8_t reservedFlag = 0;
    std::array<std::int16_t, 3> centre{};
    std::int32_t centreRegion = 0;
    std::array<std::int32_t, 4> combat{};  // A1, A2, B1, B2
    std::int32_t peakWorkers = 0;
    std::uint32_t area1 = 0, area2 = 0;
    std::uint8_t kind = 0, placementSide = 1;
    std::int32_t garrisonKind = 0, reserved1 = 0, reserved2 = 0, reserved3 = 0;
    std::int32_t keepGarrison = 0;
    // Counts of the entries for ids 1501..1555; the last two entries are zero.
    std::array<std::int32_t, 55> structureCounts{};
    std::int16_t mapEventSlot = -1;

    void write(ByteWriter& w) const;
    std::string str() const;
};
