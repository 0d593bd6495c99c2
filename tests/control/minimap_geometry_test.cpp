// The minimap's size and scale by the map's, its place in the box, the
// conversions between its points and the map's, the colour sum and the
// rectangle test.
#include <gtest/gtest.h>

#include "control/minimap/minimap.h"
#include "core/object/k2object.h"

namespace {

// Checks the minimap's arithmetic without drawing. Building a MiniMap also sets the global origin
// and end that the conversions use, so the expected points are written relative to those globals
// and the latest map built is the one in force. IsRectOnMap instead works on the map made by
// MiniMap_Create.
struct ScaleCase {
    i32 columns, rows;
    u8 half;
    i32 width, height, offsetX, offsetY;
};

TEST(MiniMapGeometry, TheScaleHalvesPastA128PixelImageAndTheImageIsCentred) {
    // A column takes two pixels and a row one, halved when either side passes 128. 65 columns
    // would need 130, so the image becomes 65 by 64, and its left margin is (128 - 65) / 2 = 31,
    // rounded down.
    const ScaleCase cases[] = {
        {64, 128, 0, 128, 128, 0, 0}, {65, 128, 1, 65, 64, 31, 32},  {64, 129, 1, 64, 64, 32, 32},
        {24, 48, 0, 48, 48, 40, 40},  {100, 40, 1, 100, 20, 14, 54},
    };
    for (const ScaleCase& c : cases) {
        MiniMap m(c.columns, c.rows);
        EXPECT_EQ(m.halfScale, c.half) << c.columns << "x" << c.rows;
        EXPECT_EQ(m.width, c.width) << c.columns << "x" << c.rows;
        EXPECT_EQ(m.height, c.height) << c.columns << "x" << c.rows;
        EXPECT_EQ(m.offsetX, c.offsetX) << c.columns << "x" << c.rows;
        EXPECT_EQ(m.offsetY, c.offsetY) << c.columns << "x" << c.rows;
        EXPECT_EQ(MiniMap_OriginX, MiniMap_BoxLeft + c.offsetX);
        // The end is the last row inside the image, hence the minus one.
        EXPECT_EQ(MiniMap_EndY, MiniMap_OriginY + c.height - 1);
    }
}

TEST(MiniMapGeometry, PointsConvertByThirtyTwoOrSixtyFourPixelsAPixel) {
    MiniMap normal(24, 48);
    EXPECT_EQ(normal.ToMiniPoint(640, 320), Pack_XY(MiniMap_OriginX + 20, MiniMap_OriginY + 10));
    // Two minimap pixels to a 64-pixel cell at normal scale.
    EXPECT_EQ(normal.ToMapPoint(MiniMap_OriginX + 21, MiniMap_OriginY + 11), Pack_XY(640, 320));
    MiniMap half(100, 200);
    EXPECT_EQ(half.ToMiniPoint(640, 320), Pack_XY(MiniMap_OriginX + 10, MiniMap_OriginY + 5));
    EXPECT_EQ(half.ToMapPoint(MiniMap_OriginX + 10, MiniMap_OriginY + 5), Pack_XY(640, 320));
}

TEST(MiniMapGeometry, TheLayoutFollowsTheVideoModeAndOtherModesKeepTheBox) {
    MiniMap_SetLayoutFor(2);
    EXPECT_EQ(MiniMap_BoxLeft, 499);
    // The box is 128 pixels each way with both edges included: 499 to 626 and 346 to 473.
    EXPECT_EQ(MiniMap_BoxTop, 480 - 134);
    EXPECT_EQ(MiniMap_BoxRight, 626);
    EXPECT_EQ(MiniMap_BoxBottom, 480 - 7);
    // Has to follow mode 2, whose box it is expected to leave in place.
    MiniMap_SetLayoutFor(7);
    EXPECT_EQ(MiniMap_BoxLeft, 499);
    MiniMap_SetLayoutFor(11);
    EXPECT_EQ(MiniMap_BoxLeft, 579);
    EXPECT_EQ(MiniMap_BoxTop, 600 - 134);
    EXPECT_EQ(MiniMap_BoxBottom, 600 - 7);
}

TEST(MiniMapGeometry, ColoursSaturateByChannelAndRectanglesMeetTheMapsCells) {
    // The first amount goes to the low byte. 0xFF + 25 and 0xF0 + 20 both stop at 0xFF, while 0x10
    // + 15 gives 0x1F without spilling over.
    EXPECT_EQ(AddColorSaturate(0x10F0FF, 25, 20, 15), 0x1FFFFFu);
    EXPECT_EQ(AddColorSaturate(0x000000, 1, 2, 3), 0x030201u);
    // 24 columns by 48 rows make 48 by 48 cells, so 0 to 47 are on the map and corners count as
    // inside.
    MiniMap_Create(24, 48, 1);
    EXPECT_EQ(IsRectOnMap(Pack_XY(-5, -5), Pack_XY(0, 0)), 1);
    EXPECT_EQ(IsRectOnMap(Pack_XY(47, 47), Pack_XY(60, 60)), 1);
    EXPECT_EQ(IsRectOnMap(Pack_XY(48, 0), Pack_XY(60, 3)), 0);
    EXPECT_EQ(IsRectOnMap(Pack_XY(-9, -9), Pack_XY(-1, 4)), 0);
    MiniMap_Delete();
    // Without a minimap even a rectangle at the origin is off the map.
    EXPECT_EQ(IsRectOnMap(Pack_XY(0, 0), Pack_XY(1, 1)), 0);
}

}  // namespace
