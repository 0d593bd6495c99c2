// The hook manager's part of a saved game, field by field: the 24 lists in
// kind order with their hooks, the command groups' two wait tables and the
// computer players' two saved values. Callback ids are written as given, so
// a record may name ids outside the tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ByteWriter;

struct GmAIHookRecord {
    std::uint32_t kindMask = 0;
    std::uint8_t priority = 255;
    std::int32_t enabled = 1;
    std::int16_t firesLeft = -1;
    std::int32_t period = 0;
    std::uint32_t nextDue = 0;
    std::int32_t parameter1 = 0, parameter2 = 0;
    std::uint8_t comparisonKind = 6;
    std::int32_t comparisonValue = 1;
    std::optional<std::int32_t> condition;  // table ids; none writes 0
    std::optional<std::int32_t> run;

    void write(ByteWriter& w) const;
};

struct GmAISaveRecord {
    std::array<std::vector<GmAIHookRecord>, 24> lists;
    std::array<std::uint8_t, 256> waitArrivals{}, waitMembers{};
    std::int32_t distantExpansionBudget = 0, oneOnOne = 0;

    // What a new battle holds: the three built-in listeners of kinds 1, 6
    // and 7, all due at once.
    static GmAISaveRecord New_Battle();
    void write(ByteWriter& w) const;
    std::string str() const;
};
