// A team's part of a saved game, field by field in the saved order: the
// plain (unmasked) resources and limits, the tables, the computer player's
// state, the structures under construction and the bases. Every field
// can be set, flags included, to make broken records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/records/base_save_record.h"

class ByteWriter;

struct TeamSaveRecord {
    std::int32_t teamNumber = 0;
    std::int32_t machine = -1;
    std::int32_t colour = 0;
    std::int32_t computer = 0;
    std::int32_t ore = 0, ki = 0, food = 0;
    std::uint8_t hasHadStructure = 0;
    std::int32_t tribe = 0, nation = 0;
    std::array<std::uint16_t, 7> limits{};
    std::int32_t outOfPlay = 0, finished = 0;
    std::array<std::int32_t, 12> statistics{};
    std::array<std::int32_t, 60> heroTable{};  // 20 x {id, best level, kills}
    std::array<std::int16_t, 65> heroItems{};
    // The technology counts and running marks; ids follow the table's own
    // order.
    std::array<std::int32_t, 554> techCounts{};
    std::array<std::uint8_t, 554> techStates{};
    std::array<std::uint8_t, 9> allies{}, boundAllies{};
    std::int32_t baseCount = 0;
    std::string name;  // 40 characters at most, zero-filled to 41
    std::uint8_t spareByte = 0, isLocal = 0;
    // First 8 words, the shortage flags, then 9 more words.
    std::array<std::int32_t, 8> plannerA{0, 0, 0, -1, 0, 0, 0, 0};
    std::uint8_t shortageFlags = 0;
    std::array<std::int32_t, 9> plannerB{};
    std::int32_t stepCount = 0, stepIndex = 0, stepTotal = 0;
    std::int32_t mfgIndex = 0, mfgCount = 0, expansionIndex = 0, expansionCount = 0;
    std::uint8_t expansionFlags = 0;
    std::int32_t waitUntil = 0, plannerEnabled = 0;
    std::vector<std::int32_t> construction;         // instance indexes
    std::optional<std::int32_t> constructionCount;  // default: the list's size
    std::int32_t needsTransports = 0, needsDetectors = 0;
    // Each flag of 1 is followed by its base.
    std::int32_t defaultBaseFlag = 1;
    BaseSaveRecord defaultBase;
    std::array<std::int32_t, 8> baseFlags{};
    std::array<BaseSaveRecord, 8> bases{};

    void write(ByteWriter& w) const;
    std::string str() const;
};
