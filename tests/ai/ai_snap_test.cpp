// A structure's point on the 16-pixel placement grid, half a cell in on
// the axes its footprint flags name; other kinds keep their point.
#include <gtest/gtest.h>

#include <string>

#include "ai/site/ai_site.h"
#include "core/object/k2object.h"
#include "tests/core/defs_fixture.h"
#include "tools/formats/def_row_writer.h"

namespace {

constexpr int SNAP_FLAGS_BYTE = 194;

class AiSnap : public defs_test::DefsEnv {
  protected:
    static void Define(i32 id, u8 flags) {
        const std::string row = Unit_Row(id, "U").u8_at(SNAP_FLAGS_BYTE, flags).str();
        ASSERT_EQ(Create_Definition(id, row.data(), static_cast<i32>(row.size())), 1);
    }
};

TEST_F(AiSnap, PlacementFlagsChooseTheHalfCellOffsets) {
    struct Case {
        i32 id;
        u8 flags;
        i32 x, y, snappedX, snappedY;
    };
    const Case cases[] = {{1518, 0x00, 1001, 1003, 992, 992},  {1519, 0x01, 1001, 1003, 1000, 992},
                          {1520, 0x10, 1001, 1003, 992, 1000}, {1521, 0x11, 1001, 1003, 1000, 1000},
                          {1521, 0x11, -7, -20, 8, -8},        {1501, 0x11, 16, 31, 24, 24},
                          {1999, 0x11, 40, 40, 40, 40},        {1001, 0x11, 1001, 1003, 1001, 1003},
                          {2000, 0x11, 1001, 1003, 1001, 1003}};
    // Structures only: snapping never asks another kind's definition.
    for (i32 id : {1518, 1519, 1520, 1521, 1501, 1999}) {
        for (const Case& c : cases)
            if (c.id == id) {
                Define(id, c.flags);
                break;
            }
    }
    for (const Case& c : cases) {
        const u32 s = AI_SnapToGrid(c.id, Pack_XY(c.x, c.y));
        EXPECT_EQ(Packed_X(s), c.snappedX) << c.id << " " << c.x;
        EXPECT_EQ(Packed_Y(s), c.snappedY) << c.id << " " << c.y;
    }
}

}  // namespace
