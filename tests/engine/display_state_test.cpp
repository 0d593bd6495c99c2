/*
 * Checks the display mode table and the rules by which a driver is said to support a mode.
 * Get_Mode_Info is compared row by row, while Is_Mode_Supported and Is_3D_Driver are asked after
 * the tests have filled the globals behind them.
 */
#include "engine/display/display_state.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(DisplayModes, TableOfTwelveModes) {
    struct Row {
        i32 mode, width, height, bits, fullScreen;
    } rows[] = {
        {1, 640, 480, 8, 1},  {2, 640, 480, 16, 1}, {3, 640, 480, 24, 1},  {4, 800, 600, 8, 1},
        {5, 800, 600, 16, 1}, {6, 800, 600, 24, 1}, {7, 640, 480, 8, 0},   {8, 640, 480, 16, 0},
        {9, 640, 480, 24, 0}, {10, 800, 600, 8, 0}, {11, 800, 600, 16, 0}, {12, 800, 600, 24, 0},
    };
    for (const Row& r : rows) {
        // f starts at -1 because 0 is a real answer, a windowed mode, and would hide an output
        // that was not written.
        i32 w = 0, h = 0, b = 0, f = -1;
        ASSERT_EQ(Get_Mode_Info(r.mode, &w, &h, &b, &f), 1) << r.mode;
        EXPECT_EQ(w, r.width) << r.mode;
        EXPECT_EQ(h, r.height) << r.mode;
        EXPECT_EQ(b, r.bits) << r.mode;
        EXPECT_EQ(f, r.fullScreen) << r.mode;
    }
}

TEST(DisplayModes, NumbersOutsideTheTableLeaveTheOutputsAlone) {
    for (i32 mode : {0, 13, -1, 1000}) {
        i32 w = 7, h = 7, b = 7, f = 7;
        EXPECT_EQ(Get_Mode_Info(mode, &w, &h, &b, &f), 0);
        // Four outputs left at 7 add up to 28.
        EXPECT_EQ(w + h + b + f, 28);
    }
}

class ModeSupport : public ::testing::Test {
  protected:
    void TearDown() override { std::memset(Driver_Mode_Lists, 0, sizeof Driver_Mode_Lists); }
};

TEST_F(ModeSupport, DetectedListsDecide) {
    // A list belongs to the driver numbered one higher, so index 0 is driver 1.
    Driver_Mode_Lists[0] = DriverModeList{1, {2}, 1};     // Glide: only mode 2
    Driver_Mode_Lists[1] = DriverModeList{0, {2, 5}, 2};  // Direct3D not detected
    Driver_Mode_Lists[2] = DriverModeList{1, {2, 5}, 2};  // software
    // strict makes the list binding: mode 5 is missing from Glide's list, so it passes with 0 and
    // fails with 1.
    struct Row {
        i32 driver, mode, strict, expected;
    } rows[] = {
        {1, 2, 1, 1}, {1, 5, 0, 1}, {1, 5, 1, 0},  {1, 8, 0, 0},  // Glide taken at its word for 5
        {2, 2, 0, 0}, {2, 5, 0, 0},                               // not available
        {3, 2, 1, 1}, {3, 5, 1, 1}, {3, 11, 0, 0}, {0, 5, 0, 0},
        {0, 2, 1, 0}, {4, 5, 0, 0}, {-1, 5, 0, 0},  // no mode list
    };
    for (const Row& r : rows)
        EXPECT_EQ(Is_Mode_Supported(r.driver, r.mode, r.strict), r.expected)
            << r.driver << " " << r.mode << " " << r.strict;
    Driver_Mode_Lists[0].available = 0;
    EXPECT_EQ(Is_Mode_Supported(1, 5, 0), 0);  // an undetected Glide supports nothing
}

TEST_F(ModeSupport, DriverQueries) {
    for (i32 type : {0, 1, 2, 3}) {
        Driver_Type = type;
        EXPECT_EQ(Get_Driver_Type(), type);
        EXPECT_EQ(Is_3D_Driver(), type == 1 || type == 2 ? 1 : 0);
    }
    // The fixture clears only the mode lists, so the driver number is put back here.
    Driver_Type = 0;
}
