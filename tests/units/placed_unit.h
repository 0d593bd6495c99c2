// A unit with a shape and a footprint, entered into the map with its own map
// presence, for the movement and order tests on the small maps of
// move_fixture.h; and the count of path cells an object holds.
#pragma once

#include <gtest/gtest.h>

#include "tests/units/move_fixture.h"

namespace move_test {

constexpr i32 PLACED_KIND = 1010;  // movement kind 2, 60 pixels a second, a 15-pixel footprint
constexpr u32 BLOCKS_PATHS = 0x2;

class PlacedUnit : public Unit {
  public:
    PlacedUnit(i32 px, i32 py) : Unit(PLACED_KIND) {
        x = static_cast<i16>(px);
        y = static_cast<i16>(py);
        shape = &world_test::g_box;
        SetFlags(BLOCKS_PATHS);
        Insert2Map();
    }
    ~PlacedUnit() override {
        if (IsInPathMap() && Path_Map) SetPathBlock(0);
        if (IsInserted()) RemoveFromMap();
    }
    Movement* Mover() { return mover; }
};

inline void Define_Placed_Kind() {
    const DefRow row = Unit_Row(PLACED_KIND, "U")
                           .i32_at(13, 2)
                           .i32_at(21, 60)
                           .i32_at(49, 100)
                           .u8_at(193, FOOTPRINT_RECT)
                           .i32_at(195, -7)
                           .i32_at(199, -7)
                           .i32_at(203, 7)
                           .i32_at(207, 7);
    ASSERT_EQ(Create_Definition(PLACED_KIND, row.str().data(), UNIT_ROW_SIZE), 1);
}

inline i32 Cells_Held_By(K2Object* o) {
    i32 n = 0;
    for (i32 i = 0; i < Path_Map->columns * Path_Map->rows; ++i)
        if (Path_Map->cells[i].object == o) ++n;
    return n;
}

}  // namespace move_test
