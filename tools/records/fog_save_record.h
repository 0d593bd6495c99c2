// The fog grid's part of a saved game: every cell of the (w + 1) x (h + 1)
// grid row by row, four bytes each (sight, remembered structure, quadrant).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ByteWriter;

struct FogCellRecord {
    std::uint8_t sight = 0;
    std::uint16_t structure = 0;  // id in bits 0..11, team in bits 12..15
    std::uint8_t quadrant = 0;
};

struct FogSaveRecord {
    std::vector<FogCellRecord> cells;

    // The cells of a grid of w x h fog cells, all never seen.
    static FogSaveRecord Blank(int w, int h);
    void write(ByteWriter& out) const;
    std::string str() const;
};
