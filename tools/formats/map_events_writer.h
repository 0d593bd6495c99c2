// The map event table's part of save block 1000 for fixtures: the check
// byte, then for each of the 2000 slots a present word and, for a present
// slot, its record: used byte, packed top-left and bottom-right cells, the
// 28-byte event and one 6-byte entry per cell (slot, link placeholder).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

class MapEventsWriter {
  public:
    static constexpr int SLOTS = 2000;

    struct Area {
        std::int16_t left, top, right, bottom;
        std::array<std::int32_t, 7> event;  // kind, value, unit, other, column, row, extra
        std::int16_t entrySlot = -1;        // -1: the area's own slot in every entry
    };

    MapEventsWriter& check(std::uint8_t value);
    MapEventsWriter& area(int slot, const Area& area);

    std::string str() const;

  private:
    std::uint8_t check_ = 105;
    std::map<int, Area> areas_;
};
