/*
 * Fills page 1, copies it to page 0 and captures the screen, to check how each 16-bit layout comes
 * out as RGB bytes, which Rgb picks out for one pixel.
 */
#include <gtest/gtest.h>

#include "platform/screen_capture.h"
#include "tests/engine/display_fixture.h"

namespace {
std::vector<u8> Rgb(const ScreenPicture& p, int x, int y) {
    auto at = p.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * p.width + x) * 3;
    return std::vector<u8>(at, at + 3);
}
}  // namespace

// What the backend shows is the window's part of page 0, in true colour.
TEST_F(DisplayTest, ScreenShowsTheWindowsPartOfPageZero) {
    for (DDLayout layout : {DDLayout::RGB565, DDLayout::RGB555, DDLayout::BGR565}) {
        // SetUp goes back to RGB565, so the layout is set after it and before Create; the last
        // display is left to the fixture's own TearDown.
        TearDown();
        SetUp();
        Platform_DD_Set_Layout(layout);
        ASSERT_NE(Create(11), nullptr);
        const DriverTable& d = Driver_Table;
        d.Drv_Fill_Rect(1, 0, 0, d.Drv_Make_Color(255, 0, 0), 400, 600);
        d.Drv_Fill_Rect(1, 400, 0, d.Drv_Make_Color(0, 0, 255), 400, 600);
        d.Drv_Fill_Rect(1, 0, 0, d.Drv_Make_Color(255, 255, 255), 1, 1);
        // Drv_Copy_Rect takes inclusive corners, Drv_Fill_Rect a width and height.
        ASSERT_EQ(d.Drv_Copy_Rect(0, 1, 0, 0, 799, 599), 0);
        ScreenPicture picture;
        ASSERT_TRUE(Platform_Screen_Capture(&picture));
        EXPECT_EQ(picture.width, 800);
        EXPECT_EQ(picture.height, 600);
        EXPECT_EQ(Rgb(picture, 10, 10), (std::vector<u8>{255, 0, 0}));
        EXPECT_EQ(Rgb(picture, 799, 599), (std::vector<u8>{0, 0, 255}));
        // White as the engine packs it: 5 bits of each component.
        std::vector<u8> white = Rgb(picture, 0, 0);
        EXPECT_EQ(white[0], 255);
        // In a six-bit green field 31 becomes 62 of 63, about 251 of 255.
        EXPECT_GE(white[1], 250);
        EXPECT_EQ(white[2], 255);
    }
    // A locked screen cannot be read.
    i32 pitch = 0;
    ASSERT_EQ(Driver_Table.Drv_Lock_Page(0, &pitch), 1);
    ScreenPicture picture;
    EXPECT_FALSE(Platform_Screen_Capture(&picture));
    Driver_Table.Drv_Unlock_Page(0);
}
