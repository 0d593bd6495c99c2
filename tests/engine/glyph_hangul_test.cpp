#include <gtest/gtest.h>

#include <vector>

#include "engine/base/lib_error.h"
#include "engine/text/glyph_bitmap.h"
#include "engine/text/glyph_render.h"
#include "engine/text/text.h"
#include "tests/engine/font_test_support.h"

using namespace font_test;

namespace {

// Johab field values.
constexpr u32 FILL_I = 1, G = 2, KK = 3, K = 17, H = 20;  // initials ㄱ ㄲ ㅋ ㅎ
constexpr u32 FILL_V = 2, A = 3, O = 13, WA = 14, U = 20, WEO = 21, EU = 27, I = 29;  // vowels
constexpr u32 FILL_F = 1, FG = 2, FH = 29;  // finals ㄱ ㅎ

struct Indices {
    i32 initial, vowel, final;
};

Indices Of(u32 code) {
    Indices r{};
    Hangul_Jamo_Indices(code, &r.initial, &r.vowel, &r.final);
    return r;
}

}  // namespace

TEST(GlyphHangul, JamoIndicesFollowTheCompositionRule) {
    struct Case {
        u32 code;
        Indices expected;
    };
    const Case cases[] = {
        {Johab(FILL_I, FILL_V, FILL_F), {0, -2, -2}},
        {Johab(G, A, FILL_F), {1, 1, -2}},                 // 가
        {Johab(G, A, FG), {2, 2, 1}},                      // 각
        {Johab(KK, A, FILL_F), {11, 3, -2}},               // 까: not ㄱ/ㅋ, vowel shape +2
        {Johab(K, O, FILL_F), {1 + 150 + 2, 1 + 32, -2}},  // 코
        {Johab(H, I, FH), {1 + 180 + 0 + 1, 1 + 80 + 2 + 1, 1 + 104 + 1}},  // 힣
        {Johab(G, WA, FG), {1 + 6 + 1, 1 + 36 + 1, 1 + 0}},
        {Johab(G, WEO, FILL_F), {1 + 8, 1 + 56, -2}},
        {Johab(G, U, FG), {1 + 4 + 1, 1 + 52 + 1, 1 + 3}},
        {Johab(G, EU, FILL_F), {1 + 2, 1 + 72, -2}},
        {Johab(FILL_I, A, FILL_F), {0, 1, -2}},
    };
    for (const Case& c : cases) {
        Indices got = Of(c.code);
        EXPECT_EQ(got.initial, c.expected.initial) << std::hex << c.code;
        EXPECT_EQ(got.vowel, c.expected.vowel) << std::hex << c.code;
        EXPECT_EQ(got.final, c.expected.final) << std::hex << c.code;
    }
}

TEST(GlyphHangul, InvalidJohabFieldsGiveBlanks) {
    for (u32 code : {Johab(0, A, FILL_F), Johab(21, A, FILL_F), Johab(31, A, FILL_F),
                     Johab(G, 0, FILL_F), Johab(G, 8, FILL_F), Johab(G, 30, FILL_F), Johab(G, A, 0),
                     Johab(G, A, 18), Johab(G, A, 31)}) {
        Indices got = Of(code);
        EXPECT_EQ(got.initial, -2) << std::hex << code;
        EXPECT_EQ(got.vowel, -2);
        EXPECT_EQ(got.final, -2);
    }
}

TEST(GlyphBitmap, OutlineOfOnePixelIsItsFourNeighbours) {
    // 16 x 4 cell, one pixel at (8, 1): it crosses a byte edge to its left.
    std::vector<u8> src(8, 0), dst(8, 0);
    src[1 * 2 + 1] = 0x80;
    Glyph_Outline(dst.data(), src.data(), 16, 4);
    std::vector<u8> expected(8, 0);
    expected[0 * 2 + 1] = 0x80;  // above
    expected[1 * 2 + 0] = 0x01;  // left, in the previous byte
    expected[1 * 2 + 1] = 0x40;  // right
    expected[2 * 2 + 1] = 0x80;  // below
    EXPECT_EQ(dst, expected);
}

TEST(GlyphBitmap, CompactRowsAndOrShifted) {
    // Three rows of 16 pixels packed to rows of 8.
    std::vector<u8> cell = {0xA1, 0xFF, 0xB2, 0xFF, 0xC3, 0xFF};
    Glyph_Compact_Rows(cell.data(), 16, 3, 7);
    EXPECT_EQ(cell[0], 0xA1);
    EXPECT_EQ(cell[1], 0xB2);
    EXPECT_EQ(cell[2], 0xC3);
    std::vector<u8> same = {1, 2, 3};
    Glyph_Compact_Rows(same.data(), 9, 1, 16);  // wider: nothing moves
    EXPECT_EQ(same, (std::vector<u8>{1, 2, 3}));

    std::vector<u8> dst = {0x01, 0x00, 0x00, 0x00};
    const u8 src[2] = {0x81, 0x0F};
    Glyph_Or_Shifted(dst.data(), src, 2, 1, 2, 1);
    EXPECT_EQ(dst, (std::vector<u8>{0x41, 0x80, 0x07, 0x80}));
    std::vector<u8> rows = {1, 2, 3};
    Glyph_Shift_Down(rows.data(), 1, 3, 1);
    EXPECT_EQ(rows, (std::vector<u8>{0, 1, 2}));
}

TEST(GlyphBitmap, PixelConversions) {
    EXPECT_EQ(To_ARGB4444(0x00FF8040, 255), 0xFF84);
    EXPECT_EQ(To_ARGB4444(0x00FFFFFF, 0x80), 0x8FFF);
    EXPECT_EQ(To_ARGB1555(0x00FF8040), 0x8000 | (31 << 10) | (16 << 5) | 8);
}

namespace {

class HangulCompose : public FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        ASSERT_TRUE(Test_Syf(16, 16, 0x20, 95, true).save("H.SYF"));
        ASSERT_EQ(Font_Load_SYF("H", &font), 1);
        Font_Record(font)->textColor = 0x00FFFFFF;
    }
    void TearDown() override {
        Font_Free(&font);
        FontEnv::TearDown();
    }

    // The character drawn into a 16 x 16 buffer, as set and clear pixels.
    std::vector<bool> Draw(u32 memoryCode, i32* width = nullptr) {
        std::vector<u16> pixels(16 * 16, 0);
        i32 w = 0;
        EXPECT_EQ(Render_Char_1555(font, memoryCode, pixels.data(), 0, 0, 16, 16, &w), 1);
        if (width) *width = w;
        std::vector<bool> set;
        for (u16 p : pixels) set.push_back(p != 0);
        return set;
    }

    MemHandle font = 0;
};

std::vector<bool> Union(std::initializer_list<SyfBitmap> parts) {
    std::vector<bool> cell(16 * 16, false);
    for (const SyfBitmap& b : parts) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (b.get(x, y)) cell[y * 16 + x] = true;
            }
        }
    }
    return cell;
}

}  // namespace

TEST_F(HangulCompose, SyllableIsTheUnionOfItsJamo) {
    struct Case {
        u32 code;
        int initial, vowel, final;
    };
    const Case cases[] = {
        {Johab(G, A, FILL_F), 1, 1, 0},
        {Johab(G, A, FG), 2, 2, 1},
        {Johab(H, I, FH), 182, 84, 106},
        {Johab(K, WA, FG), 1 + 150 + 7, 1 + 36 + 1, 1},
    };
    for (const Case& c : cases) {
        i32 width = 0;
        std::vector<bool> drawn = Draw(Memory_Double(c.code), &width);
        EXPECT_EQ(width, 16);
        EXPECT_EQ(Decode_Row(drawn, 16, 1), c.initial) << std::hex << c.code;
        EXPECT_EQ(Decode_Row(drawn, 16, 5), c.vowel);
        EXPECT_EQ(Decode_Row(drawn, 16, 9), c.final);
        SyfBitmap none(16, 16);
        EXPECT_EQ(drawn, Union({Jamo_Glyph(0, c.initial), c.vowel ? Jamo_Glyph(1, c.vowel) : none,
                                c.final ? Jamo_Glyph(2, c.final) : none}));
    }
}

TEST_F(HangulCompose, SyllablesOfTextPickTheVariantOfEachJamo) {
    // Text bytes as they stand in a string (Johab lead, trail), and the glyph
    // each section must give: the initial's variant follows the vowel's shape
    // and the final, the vowel's follows the initial (ㄱ, ㅋ or another) and
    // the final, the final's follows the vowel.
    struct Case {
        const char* name;
        u8 lead, trail;
        int initial, vowel, final;
    };
    const Case cases[] = {
        {"han", 0xD0, 0x65, 182, 4, 13},    // 한: ㅎ ㅏ ㄴ
        {"geul", 0x8B, 0x69, 4, 74, 32},    // 글: ㄱ ㅡ ㄹ
        {"tek", 0xC9, 0x42, 162, 24, 3},    // 텍: ㅌ ㅔ ㄱ
        {"seu", 0xAF, 0x61, 93, 75, 0},     // 스: ㅅ ㅡ
        {"teu", 0xCB, 0x61, 163, 75, 0},    // 트: ㅌ ㅡ
        {"ga", 0x88, 0x61, 1, 1, 0},        // 가: ㄱ ㅏ
        {"kkakk", 0x8C, 0x63, 12, 4, 5},    // 깎: ㄲ ㅏ ㄲ
        {"bwelg", 0xA6, 0xCA, 80, 64, 35},  // 뷁: ㅂ ㅞ ㄺ
        {"kwa", 0xC5, 0xC1, 157, 37, 0},    // 콰: ㅋ ㅘ, vowel as after ㄱ
    };
    Set_Font_Flags(font, FONT_PROPORTIONAL_ADVANCE);
    Set_Font_Cursor(font, 0, 0);
    for (const Case& c : cases) {
        i16 before = Font_Record(font)->cursorX;
        i32 width = 0;
        std::vector<bool> drawn = Draw(c.lead | static_cast<u32>(c.trail) << 8, &width);
        EXPECT_EQ(Decode_Row(drawn, 16, 1), c.initial) << c.name;
        EXPECT_EQ(Decode_Row(drawn, 16, 5), c.vowel) << c.name;
        EXPECT_EQ(Decode_Row(drawn, 16, 9), c.final) << c.name;
        // A syllable takes the whole cell, proportional advance or not.
        EXPECT_EQ(width, 16) << c.name;
        EXPECT_EQ(Font_Record(font)->cursorX - before, 16) << c.name;
    }
}

TEST_F(HangulCompose, BlankAndInvalidCodesDrawAnEmptyCell) {
    std::vector<bool> empty(16 * 16, false);
    EXPECT_EQ(Draw(Memory_Double(Johab(FILL_I, FILL_V, FILL_F))), empty);
    EXPECT_EQ(Draw(Memory_Double(Johab(21, 31, 31))), empty);
    EXPECT_EQ(Draw(Memory_Double(0xC8FE)), empty);  // its final field, 30, is no jamo
}

TEST_F(HangulCompose, SingleByteCharactersAndTheirErrors) {
    i32 width = 0;
    std::vector<bool> a = Draw(Memory_Single('A'), &width);
    EXPECT_EQ(width, 16 - 'A' % 3);
    EXPECT_EQ(Decode_Row(a, 16, 8), 'A');

    std::vector<u16> pixels(16 * 16);
    EXPECT_EQ(Render_Char_1555(font, Memory_Single(0x7F), pixels.data(), 0, 0, 16, 16, &width), 0);
    EXPECT_EQ(LibError, 20001);  // one past the last glyph
    EXPECT_EQ(Render_Char_1555(font, 0x41, pixels.data(), 0, 0, 16, 16, &width), 0);
    EXPECT_EQ(LibError, 20002);  // neither single- nor double-byte
    EXPECT_EQ(Render_Char_1555(font, Memory_Single('A'), pixels.data(), 16, 0, 16, 16, &width), 0);
    EXPECT_EQ(LibError, 13000);
    EXPECT_EQ(Render_Char_1555(font, Memory_Single('A'), pixels.data(), -1, 0, 16, 16, &width), 0);
    EXPECT_EQ(LibError, 13000);
}

TEST_F(HangulCompose, BufferWritesAreCutToTheBuffer) {
    // A 20 x 20 buffer inside a guard: a cell at (12, 12) writes 8 x 8.
    std::vector<u16> guarded(20 * 20 + 40, 0x1234);
    u16* pixels = guarded.data() + 20;
    i32 width = 0;
    ASSERT_EQ(
        Render_Char_4444(font, Memory_Double(Johab(H, I, FH)), pixels, 12, 12, 20, 20, &width), 1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(guarded[i], 0x1234);
        EXPECT_EQ(guarded[20 + 400 + i], 0x1234);
    }
    // Initial glyph 182 = 0b10110110 along cell row 1: its first bit at (12, 13).
    EXPECT_EQ(pixels[13 * 20 + 12], To_ARGB4444(0x00FFFFFF, 255));
    EXPECT_EQ(pixels[13 * 20 + 13], 0x1234);
}
