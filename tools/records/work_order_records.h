// The blocks of a unit's work orders in its saved block, field by field in
// their saved order, each ending with the owner's instance index. Every
// field can be set to make broken records.
#pragma once

#include <cstdint>
#include <string>

struct WorkBuildRecord {
    std::int32_t state = 0;
    std::int16_t interval = 1;
    std::uint8_t facing = 0;
    std::int32_t presence = 1;  // always 1
    std::int32_t unit = 0;
    std::string str() const;  // 15 bytes
};

struct ResearchRecord {
    std::int16_t total = 60, progress = 0;
    std::uint16_t id = 0;
    std::int32_t state = 0;
    std::int16_t interval = 4;
    std::int32_t unit = 0;
    std::string str() const;  // 16 bytes
};

struct UpgradeRecord {
    std::int32_t state = 0;
    std::int16_t interval = 16, total = 60, progress = 0;
    std::uint16_t id = 0;
    std::int32_t unit = 0;
    std::string str() const;  // 16 bytes
};

// The copy's and the change of mode's blocks.
struct StepCountRecord {
    std::int32_t state = 0;
    std::int16_t interval = 16, total = 0, progress = 0;
    std::int32_t unit = 0;
    std::string str() const;  // 14 bytes
};

struct MutateRecord {
    std::int32_t state = 0;
    std::int16_t interval = 16, total = 0, elapsed = 0;
    std::uint16_t targetKind = 0;
    std::int32_t unit = 0;
    std::string str() const;  // 16 bytes
};

struct WorkRepairRecord {
    std::int32_t state = 0;
    std::int16_t interval = 6;
    std::uint8_t facing = 0;
    std::int32_t unit = 0;
    std::string str() const;  // 11 bytes
};

struct SelfRepairRecord {
    std::int32_t state = 0;
    std::int16_t interval = 6;
    std::int16_t x = 0, y = 0, z = 0;
    std::int32_t firstStep = 0;
    std::int32_t unit = 0;
    std::string str() const;  // 20 bytes
};
