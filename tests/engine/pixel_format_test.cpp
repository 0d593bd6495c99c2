/*
 * Checks the 16-bit pixel layouts and the lookup tables built from them, then the size and mono
 * expansion helpers. The parameterised tests run once per screen layout: the fixture sets
 * Screen_Format and then rebuilds the tables, an order that matters because masks, shifts and
 * tables follow the format. The remaining tests set the global format or depth themselves and put
 * it back, since both outlive a test.
 */
#include "engine/display/pixel_format.h"

#include <gtest/gtest.h>

#include "engine/display/display_state.h"

namespace {
class PixelTables : public ::testing::TestWithParam<i32> {
  protected:
    void SetUp() override {
        Screen_Format = GetParam();
        Build_Pixel_Tables();
    }
    void TearDown() override { Screen_Format = 0; }
    // BGR565 counts as 5-6-5 as well; it differs from RGB565 only in the places of red and blue.
    bool Is565() const { return GetParam() != PIXEL_RGB555; }
};
}  // namespace

TEST_P(PixelTables, LayoutAndWhite) {
    struct Layout {
        i32 r, g, b;
        u8 rs, gs, bs;
        u16 half, white;
    };
    // In the 5-6-5 rows green's mask starts at bit 5 but its shift is 6, so green has five usable
    // bits like the others. The half mask clears the lowest bit of each field, bits 0, 5 and 11
    // there, so that a shift right by one pushes nothing into the neighbouring field.
    const Layout expected =
        GetParam() == PIXEL_RGB565   ? Layout{0xF800, 0x07E0, 0x001F, 11, 6, 0, 0xF7DE, 0xFFDF}
        : GetParam() == PIXEL_RGB555 ? Layout{0x7C00, 0x03E0, 0x001F, 10, 5, 0, 0x7BDE, 0x7FFF}
                                     : Layout{0x001F, 0x07E0, 0xF800, 0, 6, 11, 0xF7DE, 0xFFDF};
    EXPECT_EQ(Red_Mask, expected.r);
    EXPECT_EQ(Green_Mask, expected.g);
    EXPECT_EQ(Blue_Mask, expected.b);
    EXPECT_EQ(Red_Shift, expected.rs);
    EXPECT_EQ(Green_Shift, expected.gs);
    EXPECT_EQ(Blue_Shift, expected.bs);
    EXPECT_EQ(Half_Mask, expected.half);
    // 5-6-5: every bit but green's lowest (bit 5); 5-5-5: bits 0 to 14.
    EXPECT_EQ(DD_Make_Color(255, 255, 255), expected.white);
    EXPECT_EQ(DD_Make_Pixel(255, 255, 255), expected.white);
    EXPECT_EQ(DD_Make_Color(0, 0, 0), 0);
    // Components come back as 5-bit values.
    u16 p = DD_Make_Color(8 * 20, 8 * 9, 8 * 30);
    EXPECT_EQ((p & Red_Mask) >> Red_Shift, 20);
    EXPECT_EQ((p & Green_Mask) >> Green_Shift, 9);
    EXPECT_EQ((p & Blue_Mask) >> Blue_Shift, 30);
    // Halving through the mask halves each component.
    u16 halved = static_cast<u16>((p & Half_Mask) >> 1);
    EXPECT_EQ((halved & Red_Mask) >> Red_Shift, 10);
    // An odd component rounds down: 9 becomes 4.
    EXPECT_EQ((halved & Green_Mask) >> Green_Shift, 4);
    EXPECT_EQ((halved & Blue_Mask) >> Blue_Shift, 15);
}

TEST_P(PixelTables, ShadeTable) {
    // The counter is 32 bits wide because a 16-bit one would wrap to 0 and never reach 65536.
    for (u32 p = 0; p < 65536; ++p) {
        ASSERT_EQ(Shade_Table[p][0], 0) << p;
        // Full level gives back every pixel the engine can compose.
        bool composable = Is565() ? (p & 0x20) == 0 : p < 0x8000;
        if (composable) {
            ASSERT_EQ(Shade_Table[p][15], p) << p;
        }
    }
    i32 p = Pack_Pixel(31, 20, 10);
    // Levels run from 0 to 15 and each component is cut separately: 31 * 7 / 15 is 14, 20 gives 9
    // and 10 gives 4.
    EXPECT_EQ(Shade_Table[p][7], Pack_Pixel(31 * 7 / 15, 20 * 7 / 15, 10 * 7 / 15));
    EXPECT_EQ(Shade_Table[p][7], Pack_Pixel(14, 9, 4));
}

TEST_P(PixelTables, MixLumaAddBrightenAnd4444) {
    for (i32 e = 0; e < 32; ++e)
        for (i32 i = 0; i < 32; ++i) {
            // The last index is the weight of the first one: 0 gives the second colour unchanged,
            // 31 the first.
            ASSERT_EQ(Mix_Table[e][i][0], i);
            ASSERT_EQ(Mix_Table[e][i][31], e);
        }
    for (i32 j = 0; j < 32; ++j) EXPECT_EQ(Mix_Table[7][7][j], 7);
    EXPECT_EQ(Mix_Table[31][0][15], 15);  // floor(31 * 15 / 31)
    EXPECT_EQ(Mix_Table[0][31][16], 15);  // floor(31 * 15 / 31)
    EXPECT_EQ(Luma_Table[DD_Make_Color(255, 255, 255)], 15);
    EXPECT_EQ(Luma_Table[0], 0);
    EXPECT_EQ(Luma_Table[Pack_Pixel(6, 6, 6)], 3);
    EXPECT_EQ(Add_Table[31][0], 31);
    EXPECT_EQ(Add_Table[0][31], 31);
    // The table is not a plain sum: 4 and 5 give 11, not 9.
    EXPECT_EQ(Add_Table[4][5], 11);
    // The values fit d + d * s / 16, capped at 31: 16 and 16 would make 32, 16 and 4 make 20, and
    // a black target stays black.
    EXPECT_EQ(Brighten_Table[16][16], 31);
    EXPECT_EQ(Brighten_Table[16][4], 20);
    EXPECT_EQ(Brighten_Table[0][31], 0);
    // Each 4-bit component is doubled into the 5-bit range, so 15 becomes 30. The index has twelve
    // bits, hence the mask that drops the top nibble in the next check.
    EXPECT_EQ(Pixel4444_Table[0x0F00], Pack_Pixel(30, 0, 0));
    EXPECT_EQ(Pixel4444_Table[0xF123 & 0x0FFF], Pack_Pixel(2, 4, 6));
}

INSTANTIATE_TEST_SUITE_P(ScreenFormats, PixelTables,
                         ::testing::Values(PIXEL_RGB565, PIXEL_RGB555, PIXEL_BGR565));

TEST(PixelFormats, BytesPerPixel) {
    Screen_Format = 0;
    EXPECT_EQ(Get_Bytes_Per_Pixel(PIXEL_SCREEN), 0);
    Screen_Format = PIXEL_RGB555;
    EXPECT_EQ(Get_Bytes_Per_Pixel(PIXEL_SCREEN), 2);
    Screen_Format = 0;
    // Slot 0 is only filler so that the format code can be the index; the loop starts at 1.
    const i32 expected[] = {0, 0, 2, 2, 2, 2, 2, 3, 3, 1, 0};
    for (i32 code = 1; code <= 10; ++code)
        EXPECT_EQ(Get_Bytes_Per_Pixel(code), expected[code]) << code;
    EXPECT_EQ(Get_Bytes_Per_Pixel(-1), 0);
}

TEST(PixelFormats, MonoExpandersFollowTheDepth) {
    EXPECT_EQ(Select_Mono_Expanders(24), 0);
    ASSERT_EQ(Select_Mono_Expanders(16), 1);
    EXPECT_EQ(Bitmap_Byte_Size(3, 3), 18);
    EXPECT_EQ(Select_Mono_Expanders(32), 0);  // nothing changes
    EXPECT_EQ(Bitmap_Byte_Size(3, 3), 18);
    EXPECT_EQ(Expand_Mono_Bitmap, &Expand_Mono_16);

    // Rows of 10 bits take two bytes each; the source moves on by whole bytes.
    const u8 bits[] = {0b10110000, 0b01000000, 0b00000000, 0b11000000};
    u16 wide[20];
    // Bits are read from the highest down, and a set bit takes the first colour. Row one uses
    // eight bits of the first byte and two of the second; the other six are skipped.
    Expand_Mono_Bitmap(wide, bits, 0xAAAA, 0x1111, 10, 2);
    const u16 A = 0xAAAA, o = 0x1111;
    const u16 expected16[20] = {A, o, A, A, o, o, o, o, o, A, o, o, o, o, o, o, o, o, A, A};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(wide[i], expected16[i]) << i;

    u16 target[5] = {1, 2, 3, 4, 5};
    const u16 mask[5] = {0, 9, 0, 0, 1};
    // A nonzero mask element of whatever value lets the colour through. The count is in pixels,
    // and the result points just past the last one.
    EXPECT_EQ(Fill_Masked(target, mask, 5, 0x7777), target + 5);
    EXPECT_EQ(target[0], 1);
    EXPECT_EQ(target[1], 0x7777);
    EXPECT_EQ(target[4], 0x7777);
    EXPECT_EQ(target[3], 4);

    ASSERT_EQ(Select_Mono_Expanders(8), 1);
    EXPECT_EQ(Bitmap_Byte_Size(3, 3), 9);
    u8 narrow[3];
    const u8 one[] = {0b01000000};
    Expand_Mono_Bitmap(narrow, one, 200, 7, 3, 1);
    EXPECT_EQ(narrow[0], 7);
    EXPECT_EQ(narrow[1], 200);
    EXPECT_EQ(narrow[2], 7);
    u8 bytes[3] = {1, 2, 3};
    const u8 byteMask[3] = {1, 0, 1};
    EXPECT_EQ(Fill_Masked(bytes, byteMask, 3, 9), bytes + 3);
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[1], 2);
    // The selected expanders are global, so the 16-bit set is put back.
    Select_Mono_Expanders(16);
}
