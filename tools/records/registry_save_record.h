// The registries' parts of a saved game, field by field in the saved order.
// Counts can be set apart from the lists to make broken records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ByteWriter;

// The no-attack regions and the detectors: an i32 count, then each object's
// instance index.
struct ObjectListRecord {
    std::vector<std::int32_t> indexes;
    std::optional<std::int32_t> count;  // default: the list's size

    void write(ByteWriter& w) const;
    std::string str() const;
};

// The SDI registry: nine u16 team counts, then per team and node the SDI
// unit's and the spotter's instance indexes (0 for none).
struct SDIRegistryRecord {
    struct Node {
        std::int32_t unit = 0;
        std::int32_t spotter = 0;
    };
    std::array<std::vector<Node>, 9> teams;
    std::array<std::optional<std::uint16_t>, 9> counts;  // default: the lists' sizes

    void write(ByteWriter& w) const;
    std::string str() const;
};
