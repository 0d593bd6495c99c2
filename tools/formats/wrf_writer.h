// Writes .WRF point tables: the magic, a triangle count, then three vertices
// per triangle (x, y, a raw word, ground y).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

struct WrfVertex {
    std::int32_t x = 0, y = 0;
    std::uint32_t raw = 0;  // kept by the reader bit for bit
    std::int32_t groundY = 0;
};

struct WrfFile {
    std::string magic = "WRF";
    std::uint8_t spare = 0;
    std::vector<std::array<WrfVertex, 3>> triangles;
    // When set, replaces the triangle count written in the header.
    std::int64_t count = -1;

    ByteWriter build() const;
    bool save(const std::string& path) const { return build().save(path); }
};
