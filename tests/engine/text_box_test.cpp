/*
 * Checks text drawn into a plain memory buffer of ARGB 4444 pixels instead of a screen page. The
 * fixture writes and loads a font with the single 4 x 4 letter 'X', and Look turns the resulting
 * pixels into rows of characters that can be compared as a picture. The tests cover the order of
 * the shadow and main passes and what is returned when text runs over the buffer's right edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/text/glyph_bitmap.h"
#include "engine/text/text.h"
#include "tests/engine/font_test_support.h"

using namespace font_test;

namespace {

class TextBox : public FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        SyfWriter w(0, 4, 4, 'X', 0, 0, 0, 4, 4);
        SyfBitmap x(4, 4);
        x.set(0, 0).set(3, 0).set(1, 1).set(2, 1).set(1, 2).set(2, 2).set(0, 3).set(3, 3);
        w.glyph(4, x);
        ASSERT_TRUE(w.save("X.SYF"));
        ASSERT_EQ(Font_Load_SYF("X", &font), 1);
        // The shadow is black but drawn with full alpha, so its pixels differ from the untouched
        // zeros and Look can tell 's' from '.'.
        Font_Record(font)->textColor = 0x00FFFFFF;
        Font_Record(font)->shadowColor = 0x00000000;
    }
    void TearDown() override {
        Font_Free(&font);
        FontEnv::TearDown();
    }

    std::vector<std::string> Look(const std::vector<u16>& pixels, int width) {
        std::vector<std::string> rows;
        // The row count follows from the buffer's size, which must be a whole number of rows: 60
        // pixels at width 10 give 6.
        for (size_t y = 0; y * width < pixels.size(); ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                u16 p = pixels[y * width + x];
                row += p == 0                              ? '.'
                       : p == To_ARGB4444(0x00FFFFFF, 255) ? 'T'
                       : p == To_ARGB4444(0, 255)          ? 's'
                                                           : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    MemHandle font = 0;
};

}  // namespace

TEST_F(TextBox, ShadowPassThenMainPassIntoTheBuffer) {
    // Two letters take 8 x 4 pixels and the shadow adds one column and one row, so a spare column
    // and row stay empty to show any overrun. In row 1 the shadow of row 0 falls on columns 1, 4,
    // 5 and 8, and the main pass covers 1 and 5.
    std::vector<u16> pixels(10 * 6, 0);
    Set_Font_Flags(font, FONT_SHADOW);
    ASSERT_EQ(Draw_Text_Box(font, "XX", pixels.data(), 0, 0, 10, 6), 1);
    EXPECT_EQ(Look(pixels, 10), (std::vector<std::string>{
                                    "T..TT..T..",
                                    ".TT.sTT.s.",
                                    ".TTs.TTs..",
                                    "T.sTT.sT..",
                                    ".s..ss..s.",
                                    "..........",
                                }));
    EXPECT_EQ(Font_Record(font)->flags, FONT_SHADOW);
    EXPECT_EQ(Font_Record(font)->textColor, 0x00FFFFFF);
}

TEST_F(TextBox, CharacterPastTheBufferEndsThePass) {
    std::vector<u16> pixels(6 * 4, 0);
    // The letters start at columns 0, 4 and 8 of a buffer 6 wide: the second still has two columns
    // inside, the third has none.
    EXPECT_EQ(Draw_Text_To_Buffer(font, "XX", pixels.data(), 0, 0, 6, 4), 2);  // the second is cut
    EXPECT_EQ(Draw_Text_To_Buffer(font, "XXX", pixels.data(), 0, 0, 6, 4),
              0);  // the third starts past it
    EXPECT_EQ(Draw_Text_To_Buffer(font, "X", pixels.data(), 0, 0, 6, 4), 1);
    // Column 6 is the first one past the buffer, so not even one letter can start.
    EXPECT_EQ(Draw_Text_Box(font, "X", pixels.data(), 6, 0, 6, 4), 0);
}
