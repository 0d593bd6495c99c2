/*
 * Checks the cache of drawn strings: how a string becomes a record of one texture per character,
 * what finds that record again and when it gives way to a newer one. The tests draw through a
 * driver that notes its calls in Calls, then compare that list and the record from
 * String_Cache_Find with expected values. Loads stands still when a draw reuses textures already
 * built, which tells a hit from a rebuild. Cache, fonts and driver table are shared global state,
 * so the fixture sets them up and clears them around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/lib_error.h"
#include "engine/memory/heap.h"
#include "engine/text/glyph_render.h"
#include "engine/text/string_cache.h"
#include "engine/text/text.h"
#include "engine/textures/texture.h"
#include "tests/engine/font_test_support.h"
#include "tests/support/child_process.h"

using namespace font_test;

namespace {

class StringCache : public FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        Install_Recording_Driver();
        Driver_Type = DRIVER_DIRECT3D;
        Hardware_3D = 1;
        Calls.clear();
        Loads = 0;
        ASSERT_TRUE(Test_Syf(8, 10, 0x20, 95, true).save("S.SYF"));
        ASSERT_EQ(Font_Load_SYF("S", &font), 1);
        // The three channels differ in both colours, so a recorded colour call also shows the
        // channel order: 0x00102030 must arrive as 0x10, 0x20, 0x30.
        Font_Record(font)->textColor = 0x00102030;
        Font_Record(font)->shadowColor = 0x00010203;
        // The window's top left corner is the origin of the sprite positions below: with the
        // cursor at its start, the first glyph lands at (100, 50).
        Set_Font_Window(font, 100, 50, 600, 400);
    }
    // The cache is emptied while the fonts and the recording driver are still in place; the driver
    // table is cleared only after that.
    void TearDown() override {
        String_Cache_Free();
        Font_Free(&font);
        Font_Free(&other);
        Driver_Table = DriverTable{};
        FontEnv::TearDown();
    }

    // Keeps the sprite calls in drawing order, so a test can compare positions without the colour
    // and state calls between them.
    std::vector<Call> Sprites() const {
        std::vector<Call> sprites;
        for (const Call& c : Calls) {
            if (c.what == "sprite") sprites.push_back(c);
        }
        return sprites;
    }

    // Most tests leave the second handle at 0, and TearDown passes it to Font_Free all the same.
    MemHandle font = 0, other = 0;
};

}  // namespace

TEST_F(StringCache, StringIsDrawnAsOneTexturePerCharacterInTheTextColour) {
    char text[] = "AB\xB0\xA1";  // two Latin letters and a double-byte character
    ASSERT_EQ(Draw_Text(font, text), 1);
    CachedString* record = String_Cache_Find(font, text);
    ASSERT_NE(record, nullptr);
    // The glyph count is in characters and the length in bytes: the Hangul character takes two
    // bytes but one glyph, giving 3 and 4.
    EXPECT_EQ(record->glyphCount, 3);
    EXPECT_EQ(record->cell, 16);
    EXPECT_EQ(record->length, 4);
    EXPECT_EQ(record->glyphs[0]->format, 5);  // single-byte: ARGB 4444
    EXPECT_EQ(record->glyphs[2]->format, 6);  // composed Hangul: ARGB 1555
    // The test font's widths depend on the character code: 8 - 65 % 3 = 6 for 'A' and 8 - 66 % 3 =
    // 8 for 'B'. The glyphs therefore start at 0, 6 and 14, and the sprites at x 100, 106 and 114.
    i32 wa = 8 - 'A' % 3, wb = 8 - 'B' % 3;
    EXPECT_EQ(record->xOffsets[1], wa);
    EXPECT_EQ(record->xOffsets[2], wa + wb);
    // One colour, two states and three sprites make six calls; the size is asserted first because
    // the next lines index the list.
    ASSERT_GE(Calls.size(), 6u);
    EXPECT_EQ(Calls[0], (Call{"color", nullptr, 0x10, 0x20, 0x30}));
    EXPECT_EQ(Calls[1], (Call{"state", nullptr, 4, 0, 0}));
    EXPECT_EQ(Calls[2], (Call{"state", nullptr, 7, 0, 0}));
    EXPECT_EQ(Sprites(), (std::vector<Call>{{"sprite", record->glyphs[0], 100, 50, 0},
                                            {"sprite", record->glyphs[1], 100 + wa, 50, 0},
                                            {"sprite", record->glyphs[2], 100 + wa + wb, 50, 0}}));
    // The cursor moves by the text width, not by the glyph advances.
    EXPECT_EQ(Font_Record(font)->cursorX, Get_Text_Width(font, text));
    // Glyphs are white on transparent: the letter A's middle row carries 'A'.
    auto* pixels = static_cast<const u16*>(record->glyphs[0]->Get_Pixels());
    // The texture is 16 pixels wide, so this is row 5. Bits count from the left: 0x41 is 01000001,
    // which leaves column 0 clear and sets column 1.
    EXPECT_EQ(pixels[5 * 16 + 1], 0xFFFF);  // 'A' = 0x41: bit 1 set
    EXPECT_EQ(pixels[5 * 16 + 0], 0);
    EXPECT_EQ(Font_Record(font)->textColor, 0x00102030);
}

// Both passes use the same white texture; only the colour call before each differs. The shadow
// goes first, one pixel right and down, so that the text covers it where they overlap.
TEST_F(StringCache, ShadowedStringIsDrawnTwiceFromOneRecord) {
    Set_Font_Flags(font, FONT_SHADOW);
    char text[] = "A";
    ASSERT_EQ(Draw_Text(font, text), 1);
    CachedString* record = String_Cache_Find(font, text);
    ASSERT_NE(record, nullptr);
    std::vector<Call> colors;
    for (const Call& c : Calls) {
        if (c.what == "color") colors.push_back(c);
    }
    EXPECT_EQ(colors, (std::vector<Call>{{"color", nullptr, 1, 2, 3},
                                         {"color", nullptr, 0x10, 0x20, 0x30}}));
    EXPECT_EQ(Sprites(), (std::vector<Call>{{"sprite", record->glyphs[0], 101, 51, 0},
                                            {"sprite", record->glyphs[0], 100, 50, 0}}));
    // The shadow pass must not leave its own flags or colour behind in the font.
    EXPECT_EQ(Font_Record(font)->flags, FONT_SHADOW);
    EXPECT_EQ(Font_Record(font)->textColor, 0x00102030);
}

TEST_F(StringCache, RecordsAreReusedInRotationAfter200) {
    std::vector<std::string> texts;
    // The list is complete before the first draw. The cache goes by the buffer's address, and a
    // growing vector could move its strings.
    for (int i = 0; i < 202; ++i) texts.push_back("s" + std::to_string(i));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Draw_Cached_String(font, texts[i].c_str()), 1);
    CachedString* first = String_Cache_Find(font, texts[0].c_str());
    CachedString* second = String_Cache_Find(font, texts[1].c_str());
    ASSERT_NE(first, nullptr);
    // The 201st string finds no free record and takes over the oldest one: the same address now
    // answers for texts[200], while texts[1] keeps its record until the next new string.
    ASSERT_EQ(Draw_Cached_String(font, texts[200].c_str()), 1);
    EXPECT_EQ(String_Cache_Find(font, texts[0].c_str()), nullptr);
    EXPECT_EQ(String_Cache_Find(font, texts[200].c_str()), first);
    EXPECT_EQ(String_Cache_Find(font, texts[1].c_str()), second);
    ASSERT_EQ(Draw_Cached_String(font, texts[201].c_str()), 1);
    EXPECT_EQ(String_Cache_Find(font, texts[201].c_str()), second);
    // Drawing a cached string again builds nothing.
    i32 loads = Loads;
    // Only the records of texts[0] and texts[1] have been taken over, so texts[150] is still held.
    ASSERT_EQ(Draw_Cached_String(font, texts[150].c_str()), 1);
    EXPECT_EQ(Loads, loads);
}

TEST_F(StringCache, KeyIsFontBufferAndText) {
    // Two arrays with equal text but different addresses, which must give two records.
    char one[] = "Hi", two[] = "Hi";
    ASSERT_EQ(Draw_Cached_String(font, one), 1);
    ASSERT_EQ(Draw_Cached_String(font, two), 1);
    EXPECT_NE(String_Cache_Find(font, one), String_Cache_Find(font, two));

    // The same file loaded again gives another font handle, so the same buffer and text still need
    // a record of their own.
    ASSERT_EQ(Font_Load_SYF("S", &other), 1);
    ASSERT_EQ(Draw_Cached_String(other, one), 1);
    EXPECT_NE(String_Cache_Find(other, one), String_Cache_Find(font, one));

    // The same buffer with other text is a new record; the old text, back in
    // the buffer, finds its record again.
    CachedString* hi = String_Cache_Find(font, one);
    std::strcpy(one, "Ho");
    ASSERT_EQ(Draw_Cached_String(font, one), 1);
    CachedString* ho = String_Cache_Find(font, one);
    EXPECT_NE(ho, hi);
    std::strcpy(one, "Hi");
    i32 loads = Loads;
    Font_Record(font)->textColor = 0x00FF0000;  // a colour change needs no rebuild
    ASSERT_EQ(Draw_Cached_String(font, one), 1);
    EXPECT_EQ(String_Cache_Find(font, one), hi);
    EXPECT_EQ(Loads, loads);
    // A two-letter string makes five calls, colour, two states and two sprites, so the fifth from
    // the end is the last draw's colour.
    EXPECT_EQ(Calls[Calls.size() - 5], (Call{"color", nullptr, 0xFF, 0, 0}));
}

TEST_F(StringCache, LongestStringIs255Bytes) {
    std::string longest(255, 'x');
    std::string tooLong(256, 'x');
    Set_Font_Window(font, 0, 0, 639, 479);
    EXPECT_EQ(Draw_Cached_String(font, longest.c_str()), 1);
    EXPECT_EQ(String_Cache_Find(font, longest.c_str())->glyphCount, 255);
    // Without this, the sprites of the 255-byte string would still be in the list when the refused
    // one is checked.
    Calls.clear();
    EXPECT_EQ(Draw_Cached_String(font, tooLong.c_str()), 0);
    EXPECT_TRUE(Sprites().empty());
    EXPECT_EQ(Draw_Cached_String(9999, "x"), 0);
    EXPECT_EQ(LibError, 20004);
}

TEST_F(StringCache, CharactersGoThroughTheCacheToo) {
    // The cursor then moves by the letter's own width, 6 for 'A', as the last check expects.
    Set_Font_Flags(font, FONT_PROPORTIONAL_ADVANCE);
    ASSERT_EQ(Draw_Char(font, Memory_Single('A')), 1);
    EXPECT_EQ(Sprites().size(), 1u);
    EXPECT_EQ(Font_Record(font)->cursorX, 8 - 'A' % 3);
}

TEST_F(StringCache, GdiGlyphsSitAtTheirOrigin) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &other, 0, 0), 1);
    Set_Font_Window(other, 10, 20, 600, 400);
    Font* g = Font_Record(other);
    char text[] = "Wj";
    ASSERT_EQ(Draw_Text(other, text), 1);
    CachedString* record = String_Cache_Find(other, text);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->cell, g->textureSide);
    EXPECT_EQ(record->glyphs[0]->format, 6);
    // A GDI glyph is placed at the pen position plus its own origin, so even the first offset need
    // not be 0. For 'j' the pen has already moved by the full width of 'W'.
    EXPECT_EQ(record->xOffsets[0], Get_Glyph_Metrics(g, 'W'));
    EXPECT_EQ(record->xOffsets[1], Get_Char_Width(g, 'W') + Get_Glyph_Metrics(g, 'j'));
    EXPECT_EQ(g->cursorX, Get_Text_Width(other, text));
}

TEST_F(StringCache, LongStringsNeverUseUpTheHeapsHandles) {
    // Each glyph takes two of the heap's handles: 100 distinct strings of
    // 244 characters would take far more than the heap has.
    constexpr int STRINGS = 100;
    constexpr size_t LENGTH = 244;
    std::vector<std::string> texts;
    for (int i = 0; i < STRINGS; ++i) {
        std::string text = "text " + std::to_string(i) + " ";
        // The number keeps the strings distinct when the filler letter comes round again after 26
        // strings.
        text.resize(LENGTH, static_cast<char>('a' + i % 26));
        texts.push_back(text);
    }
    Set_Font_Window(font, 0, 0, 639, 479);
    // A first run in a child process turns an exit inside the heap or the cache into a failed
    // check with its output, instead of ending the whole test program. 100 strings of 244 glyphs
    // at two handles each would need 48800.
    const ChildResult r = Run_In_Child([&] {
        for (const std::string& text : texts)
            if (Draw_Cached_String(font, text.c_str()) != 1) std::exit(1);
        std::exit(0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.out;

    // The same strings are drawn again in this process, where the cache can be inspected: the
    // glyph total must be within the budget after each draw, not just at the end.
    for (const std::string& text : texts) {
        ASSERT_EQ(Draw_Cached_String(font, text.c_str()), 1);
        ASSERT_LE(String_Cache_Glyphs(), String_Cache_Glyph_Budget());
    }
    EXPECT_LT(Mem_Get_Used_Blocks(), Mem_Get_Handle_Count() / 2);
    // The strings drawn last are kept whole; the first ones went first.
    const CachedString* last = String_Cache_Find(font, texts.back().c_str());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->glyphCount, static_cast<i32>(LENGTH));
    EXPECT_EQ(String_Cache_Find(font, texts.front().c_str()), nullptr);
    // A string drawn again after it went is built again, whole.
    ASSERT_EQ(Draw_Cached_String(font, texts.front().c_str()), 1);
    EXPECT_EQ(String_Cache_Find(font, texts.front().c_str())->glyphCount, static_cast<i32>(LENGTH));
}
