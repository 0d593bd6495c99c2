/*
 * Checks text drawing onto a 16-bit software page: cells and shadows, line breaks, windows and
 * cursor, the caret, text widths, and GDI and proportional glyphs. The fixture builds a small font
 * whose shapes are known pixel by pixel and draws on page 1; the tests read that page back, often
 * through Look, which maps colours to letters. Font settings, the cursor and LibError carry over
 * from call to call, so the order of the lines within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/lib_error.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_render.h"
#include "engine/text/text.h"
#include "tests/engine/display_fixture.h"
#include "tests/engine/font_test_support.h"

using namespace font_test;

namespace {

// The five colours and the cleared page's 0 are all different, because Look identifies a pixel by
// its value alone. PAPER has a zero low byte and CARET a zero high byte, so the two combined,
// 0x12FF, show both parts.
constexpr u16 TEXT = 0xF800;
constexpr u16 SHADOW = 0x0010;
constexpr u16 BACK = 0x07E0;
constexpr u16 CARET = 0x00FF;
constexpr u16 PAPER = 0x1200;

// Builds a glyph from a picture in which 'X' is a set pixel. The first row gives the width, so
// there must be at least one row and none may be longer than the first.
SyfBitmap Pattern(const std::vector<std::string>& rows) {
    SyfBitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == 'X') b.set(static_cast<int>(x), static_cast<int>(y));
        }
    }
    return b;
}

// A software page of 640 x 480 at 16 bits and a 4 x 4 font of the letters
// I, X and Y ('Y' is 2 pixels wide).
class TextPage : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_NE(Create(8), nullptr);
        Driver_Type = DRIVER_SOFTWARE;
        // Under code page 949, byte pairs such as B0 A1 are one Hangul character, which the width
        // and GDI tests rely on.
        Set_Code_Page(949);
        SyfWriter w(0, 4, 4, 'I', 0, 0, 0, 4, 4);
        w.glyph(4, Pattern({".X..", ".X..", ".X..", ".X.."}));
        // Glyphs are stored in code order without gaps, so the unused letters J to W need blank
        // ones for 'X' and 'Y' to get the right codes. 'Y' is the last, which makes 'Z' a
        // character outside the font.
        for (char c = 'J'; c < 'X'; ++c) w.glyph(4, SyfBitmap(4, 4));
        w.glyph(4, Pattern({"X..X", ".XX.", ".XX.", "X..X"}));
        w.glyph(2, Pattern({"X...", "XX..", "X...", "X..."}));
        ASSERT_TRUE(w.save("T.SYF"));
        ASSERT_EQ(Font_Load_SYF("T", &font), 1);
        Font* f = Font_Record(font);
        f->textColor = TEXT;
        f->shadowColor = SHADOW;
        f->backColor = BACK;
        f->caretColor = CARET;
        Set_Font_Page(font, 1);
        // The fourth argument is the fill colour, here 0, so untouched pixels show as '.' in Look.
        Driver_Table.Drv_Fill_Rect(1, 0, 0, 0, 640, 480);
    }
    void TearDown() override {
        Font_Free(&font);
        Font_Free(&gdi);
        String_Cache_Free();
        Driver_Type = DRIVER_NONE;
        DisplayTest::TearDown();
    }

    // The rectangle of page 1 (the back page, where the fonts draw) as text: '.' 0, 'T' text, 's'
    // shadow, 'b' background, 'c' caret, 'p' paper, '?' anything else.
    std::vector<std::string> Look(i32 x0, i32 y0, i32 w, i32 h) {
        // The page is fetched once for the whole rectangle; the picture does not follow later
        // drawing.
        std::vector<u16> page = Page(1);
        std::vector<std::string> rows;
        for (i32 y = y0; y < y0 + h; ++y) {
            std::string row;
            for (i32 x = x0; x < x0 + w; ++x) {
                u16 p = At(page, x, y);
                row += p == 0        ? '.'
                       : p == TEXT   ? 'T'
                       : p == SHADOW ? 's'
                       : p == BACK   ? 'b'
                       : p == CARET  ? 'c'
                       : p == PAPER  ? 'p'
                                     : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    Font* F() { return Font_Record(font); }

    TempDir dir{true};
    MemHandle font = 0;
    MemHandle gdi = 0;
};

using Image = std::vector<std::string>;

}  // namespace

TEST_F(TextPage, ShadowIsDrawnFirstThenTheMainPassOverIt) {
    ASSERT_EQ(Set_Font_Window(font, 10, 10, 40, 40), 1);
    ASSERT_EQ(Set_Font_Flags(font, FONT_SHADOW), 1);
    ASSERT_EQ(Draw_Text(font, "X"), 1);
    // The shadow pass fills its cell at (1, 1) with background, while the main pass leaves its
    // clear pixels alone. So row 0 still has dots between the strokes, and in row 1 the shadow
    // cell's "sbbs" keeps only its last two pixels beside the text.
    EXPECT_EQ(Look(10, 10, 6, 6), (Image{
                                      "T..T..",
                                      ".TTbs.",
                                      ".TTsb.",
                                      "TbsTb.",
                                      ".sbbs.",
                                      "......",
                                  }));
    EXPECT_EQ(F()->cursorX, 4);
    EXPECT_EQ(F()->textColor, TEXT);
    EXPECT_EQ(F()->flags, FONT_SHADOW);
}

TEST_F(TextPage, OpaqueAndTransparentCells) {
    // Paper differs from both the background and 0, so the pixels a cell does not touch can be
    // told from those it fills.
    Driver_Table.Drv_Fill_Rect(1, 0, 0, PAPER, 640, 480);
    ASSERT_EQ(Set_Font_Window(font, 0, 0, 639, 479), 1);
    ASSERT_EQ(Draw_Text(font, "Y"), 1);
    ASSERT_EQ(Set_Font_Flags(font, FONT_TRANSPARENT), 1);
    ASSERT_EQ(Draw_Text(font, "X"), 1);
    // 'Y' is two pixels wide: its opaque cell covers two columns only, and
    // without proportional advance the next cell starts one cell on.
    EXPECT_EQ(Look(0, 0, 7, 5), (Image{
                                    "TbppTpp",
                                    "TTpppTT",
                                    "TbpppTT",
                                    "TbppTpp",
                                    "ppppppp",
                                }));
}

TEST_F(TextPage, NewlineAndWrapPlaceTheNextCharacter) {
    ASSERT_EQ(Set_Font_Window(font, 10, 10, 20, 30), 1);
    ASSERT_EQ(Set_Font_Flags(font, FONT_TRANSPARENT), 1);
    ASSERT_EQ(Draw_Text(font, "I\nI"), 1);
    EXPECT_EQ(F()->cursorX, 4);
    // The cell is 4 high and the spacing 0, so a line step is 4 + 0 + 1 = 5.
    EXPECT_EQ(F()->cursorY, 5);  // draw height + spacing + 1
    // The second X would pass the window's right edge (20): a new line starts
    // after it, at (0, 10).
    ASSERT_EQ(Set_Font_Cursor(font, 0, 10), 1);
    // The window is 10 wide. After two letters the cursor is at 8, and a cell of 4 would end at
    // 12, so the third goes to the start of the next line, at y 10 + 5 = 15.
    ASSERT_EQ(Draw_Text(font, "XXX"), 1);
    EXPECT_EQ(Look(10, 10, 10, 19),
              (Image{
                  ".T........", ".T........", ".T........", ".T........", "..........",
                  ".T........", ".T........", ".T........", ".T........", "..........",
                  "T..TT..T..", ".TT..TT...", ".TT..TT...", "T..TT..T..", "..........",
                  "T..T......", ".TT.......", ".TT.......", "T..T......",
              }));
    EXPECT_EQ(F()->cursorX, 4);
    EXPECT_EQ(F()->cursorY, 15);
}

TEST_F(TextPage, TextWindowIsSortedAndClampedToTheScreen) {
    // Setting a window also puts the cursor at the font's spacing in both directions, hence the
    // cursor at (1, 1) below.
    F()->spacing = 1;
    LibError = 0;
    EXPECT_EQ(Set_Font_Window(font, 10, 20, 5, 0), 1);
    EXPECT_EQ(LibError, 0);
    EXPECT_EQ(F()->windowX0, 5);
    EXPECT_EQ(F()->windowY0, 0);
    EXPECT_EQ(F()->windowX1, 10);
    EXPECT_EQ(F()->windowY1, 20);
    EXPECT_EQ(F()->cursorX, 1);
    EXPECT_EQ(F()->cursorY, 1);
    // Corners outside the screen are pulled in and reported through LibError, but the call still
    // succeeds. Merely swapped corners, as above, are no error.
    EXPECT_EQ(Set_Font_Window(font, -3, 0, 640, 500), 1);
    EXPECT_EQ(LibError, 20003);
    EXPECT_EQ(F()->windowX0, 0);
    EXPECT_EQ(F()->windowX1, 639);
    EXPECT_EQ(F()->windowY1, 479);
    LibError = 0;
    // Sorting and clamping work together: 700 and 3 become 3 and 639.
    EXPECT_EQ(Set_Font_Clip(font, 700, 5, 3, 1), 1);
    EXPECT_EQ(LibError, 20003);
    EXPECT_EQ(F()->clipX0, 3);
    EXPECT_EQ(F()->clipY0, 1);
    EXPECT_EQ(F()->clipX1, 639);
    EXPECT_EQ(F()->clipY1, 5);
}

TEST_F(TextPage, CursorOutsideTheWindowRefusesTheCharacter) {
    ASSERT_EQ(Set_Font_Window(font, 10, 10, 20, 20), 1);
    // The cursor is relative to the window, which is 10 wide, so 11 lies past its right edge. The
    // refused character must not move it.
    ASSERT_EQ(Set_Font_Cursor(font, 11, 0), 1);
    EXPECT_EQ(Draw_Char(font, Memory_Single('X')), 0);
    EXPECT_EQ(LibError, 13000);
    EXPECT_EQ(F()->cursorX, 11);
    ASSERT_EQ(Set_Font_Cursor(font, 0, 0), 1);
    EXPECT_EQ(Draw_Char(font, 0x4100), 0);  // a display code below 0x8000
    EXPECT_EQ(LibError, 20002);
    // 12345 is no font handle, which is reported with an error code of its own.
    EXPECT_EQ(Draw_Text(12345, "X"), 0);
    EXPECT_EQ(LibError, 20004);
}

TEST_F(TextPage, CaretIsDrawnOverTheScreenAndErasedAgain) {
    Driver_Table.Drv_Fill_Rect(1, 0, 0, PAPER, 640, 480);
    ASSERT_EQ(Set_Font_Window(font, 0, 0, 639, 479), 1);
    Image before = Look(0, 0, 6, 5);
    // A bar: the two leftmost columns. The caret colour's zero high byte
    // lets the paper's high byte through.
    ASSERT_EQ(Set_Font_Flags(font, 0x80), 1);
    EXPECT_EQ(Set_Font_Flags(font, FONT_CARET_SHOWN), 1);
    EXPECT_EQ(F()->caretX, 0);
    std::vector<u16> page = Page(1);
    EXPECT_EQ(At(page, 0, 0), PAPER | CARET);
    EXPECT_EQ(At(page, 1, 3), PAPER | CARET);
    EXPECT_EQ(At(page, 2, 0), PAPER);
    // Flags that keep the caret leave it shown; drawing moves it along.
    EXPECT_EQ(Clear_Font_Flags(font, 0xF7), 1);
    EXPECT_NE(F()->flags & FONT_CARET_SHOWN, 0);
    // The caret follows the cursor to the next cell at x 4. The letter's cell is opaque and its
    // column 0 is clear, so the caret's old place shows the background.
    ASSERT_EQ(Draw_Text(font, "I"), 1);
    EXPECT_EQ(F()->caretX, 4);
    page = Page(1);
    EXPECT_EQ(At(page, 4, 0), PAPER | CARET);
    EXPECT_EQ(At(page, 0, 0), BACK);  // the caret's old place now holds the cell
    // The caret is already on the screen, so turning it on again reports 0; turning it off once it
    // is gone does the same below.
    EXPECT_EQ(Font_Caret_On(font), 0);
    EXPECT_EQ(Clear_Font_Flags(font, 0xDF), 1);
    EXPECT_EQ(F()->caretX, CARET_NOT_DRAWN);
    // Erasing brings back the paper that was under the caret, not the font's background colour.
    EXPECT_EQ(Look(4, 0, 2, 5), (Image{"pp", "pp", "pp", "pp", "pp"}));
    EXPECT_EQ(Font_Caret_Off(font), 0);
}

TEST_F(TextPage, FailingCharacterEndsTheStringAfterWhatWasDrawn) {
    ASSERT_EQ(Set_Font_Window(font, 0, 0, 639, 479), 1);
    // Drawing stops at 'Z', so the last 'I' is not drawn either: the cursor stays after two cells
    // of 4, and the row is empty from column 8 on.
    EXPECT_EQ(Draw_Text_Plain(font, "IIZI"), 0);  // 'Z' is past the font's last glyph
    EXPECT_EQ(LibError, 20001);
    EXPECT_EQ(F()->cursorX, 8);
    EXPECT_EQ(Look(0, 0, 12, 1), (Image{"bTbbbTbb...."}));
    EXPECT_EQ(Draw_Text(font, ""), 0);
}

TEST_F(TextPage, TextWidth) {
    F()->spacing = 1;
    EXPECT_EQ(Get_Text_Width(font, ""), 0);
    EXPECT_EQ(Get_Text_Width(font, nullptr), 0);
    EXPECT_EQ(Get_Text_Width(font, "YX"), 2 * (4 + 1));  // fixed pitch: one cell each
    Set_Font_Flags(font, FONT_PROPORTIONAL_ADVANCE);
    // Each character counts its own width plus the spacing of 1: 2 + 1 for 'Y' and 4 + 1 for 'X'.
    EXPECT_EQ(Get_Text_Width(font, "YX"), 2 + 4 + 2);
    EXPECT_EQ(Get_Text_Width(font, "Y\xB0\xA1X"),
              3 + 5 + 5);                             // a double-byte character is one cell
    EXPECT_EQ(Get_Text_Width(font, "Y\xB0"), 3 + 5);  // a cut lead byte counts once
    EXPECT_EQ(Get_Text_Width(font, "a"), 1);          // outside the font: width 0
}

TEST_F(TextPage, GdiGlyphAtTheRightEdgeIsDrawnUpToTheLastColumn) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &gdi, 0, 0), 1);
    Set_Font_Page(gdi, 1);
    Font* g = Font_Record(gdi);
    g->textColor = TEXT;
    ASSERT_EQ(Set_Font_Flags(gdi, FONT_TRANSPARENT), 1);
    // 'H' whose black box starts at the last column but one.
    i32 origin = Get_Glyph_Metrics(g, 'H');
    // The black box starts at the cursor plus the origin. Taking the origin off puts its left edge
    // at column 638, which leaves two columns of the glyph on the screen.
    ASSERT_EQ(Set_Font_Cursor(gdi, 638 - origin, 0), 1);
    ASSERT_EQ(Draw_Text(gdi, "H"), 1);
    std::vector<u16> page = Page(1);
    bool last = false, before = false;
    // Which rows hold ink depends on the font's design, so one text pixel anywhere in the column
    // is enough.
    for (i32 y = 0; y < 16; ++y) {
        last = last || At(page, 639, y) == TEXT;
        before = before || At(page, 638, y) == TEXT;
    }
    EXPECT_TRUE(before);
    EXPECT_TRUE(last);
    // Left of the screen: cut, and nothing lands on the right edge.
    Driver_Table.Drv_Fill_Rect(1, 0, 0, 0, 640, 480);
    ASSERT_EQ(Set_Font_Window(gdi, 0, 0, 639, 479), 1);
    ASSERT_EQ(Set_Font_Cursor(gdi, -5, 0), 1);
    ASSERT_EQ(Draw_Text(gdi, "W"), 1);
    page = Page(1);
    // Rows follow each other in memory, so a pixel written at x -1 would show up in column 639 of
    // the row above.
    for (i32 y = 0; y < 16; ++y) EXPECT_EQ(At(page, 639, y), 0);
}

TEST_F(TextPage, GdiSpaceDrawsNothingAndAdvances) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &gdi, 0, 0), 1);
    Set_Font_Page(gdi, 1);
    Font* g = Font_Record(gdi);
    g->textColor = TEXT;
    ASSERT_EQ(Draw_Text(gdi, " "), 1);
    // The space is the first glyph in the metrics; its advance alone moves the cursor, as it has
    // no ink.
    EXPECT_EQ(g->cursorX, g->glyphCache->metrics[0].gmCellIncX);
    std::vector<u16> page = Page(1);
    EXPECT_EQ(std::count(page.begin(), page.end(), TEXT), 0);
    // A character with ink, drawn the same way, shows that the count of 0 above was not due to a
    // font that draws nothing.
    ASSERT_EQ(Draw_Text(gdi, "\xB0\xA1"), 1);  // 가
    page = Page(1);
    EXPECT_GT(std::count(page.begin(), page.end(), TEXT), 10);
}

TEST_F(TextPage, ProportionalGlyphsMixTheirCoverage) {
    SyfWriter w(3, 4, 2, 'a', 0, 0, 0, 4, 2);
    // Three columns by two rows of coverage from 0 to 31. The first row, 0, 31 and 16, gives the
    // three cases checked below: background, full text colour and a mix.
    w.prop_glyph(0, 'a', 3, {0, 31, 16, 31, 0, 31});
    ASSERT_TRUE(w.save("P.SYF"));
    MemHandle prop = 0;
    ASSERT_EQ(Font_Load_SYF("P", &prop), 1);
    Font* p = Font_Record(prop);
    Set_Font_Page(prop, 1);
    p->textColor = 0xFFFF;
    p->backColor = 0;
    ASSERT_EQ(Draw_Text(prop, "a"), 1);
    std::vector<u16> page = Page(1);
    EXPECT_EQ(At(page, 0, 0), 0);
    // Full coverage is the text colour's 5-bit components packed again.
    EXPECT_EQ(At(page, 1, 0), Driver_Table.Drv_Make_Color(248, 248, 248));
    u16 half = At(page, 2, 0);
    EXPECT_NE(half, 0);
    EXPECT_NE(half, 0xFFFF);
    EXPECT_EQ(p->cursorX, 3 + 1);  // its own width + spacing
    // TearDown does not know this local handle, so the test frees it itself.
    Font_Free(&prop);
}
