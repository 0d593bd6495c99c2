/*
 * Tests fonts made from an installed face and fonts loaded from .wnf files, which share one record
 * type and one glyph cache. Buffer_Glyph draws a single glyph into a 32 by 32 buffer, where 0
 * means no ink, so two fonts can be compared pixel by pixel. The .wnf tests write a file from a
 * font in handle a and load it into b. The code page decides which characters have a cache entry,
 * so a test that needs another one sets it before creating its font.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/lib_error.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_render.h"
#include "engine/text/text.h"
#include "engine/textures/texture.h"
#include "tests/engine/font_test_support.h"
#include "tools/formats/wnf_writer.h"

using namespace font_test;

namespace {

class GdiFontTest : public FontEnv {
  protected:
    // Fonts are freed before the base fixture is torn down, so the base call has to stay last.
    void TearDown() override {
        for (MemHandle* h : {&a, &b}) Font_Free(h);
        FontEnv::TearDown();
    }
    MemHandle a = 0, b = 0;
};

// The pixels a glyph draws into a buffer (software driver off).
std::vector<u16> Buffer_Glyph(Font* font, u32 code, i32* advance) {
    std::vector<u16> pixels(32 * 32, 0);
    EXPECT_EQ(Render_GDI_Char_1555(font, code, pixels.data(), 0, 0, 32, 32, advance, nullptr), 1);
    return pixels;
}

}  // namespace

TEST(GlyphCacheIndex, MapsCharactersToEntries) {
    struct Case {
        i32 codePage;
        u32 code;
        i32 entry;
    };
    // Single bytes count from the space, so 0x61 is entry 0x61 - 0x20 = 65. Code page 949 adds
    // rows of 94 after entry 94: 0xC8FE is 95 + 39 x 94 + 93 = 3854. Trail bytes outside 0xA1 to
    // 0xFE, and lead bytes past 0xC8, have no entry.
    const Case cases[] = {
        {949, 0x20, 0},    {949, 0x3F, 31},    {949, 0x7E, 94},    {949, 0x7F, -1},
        {949, 0xA1A1, 95}, {949, 0xA1FE, 188}, {949, 0xA2A1, 189}, {949, 0xC8FE, 3854},
        {949, 0xC9A1, -1}, {949, 0xA1A0, -1},  {949, 0xB0FF, -1},  {1252, 0xA1A1, -1},
        {1252, 0x61, 65},  {866, 0x80, 96},    {866, 0xFF, 223},   {1252, 0x80, -1},
        {949, 0x1F, -1},
    };
    for (const Case& c : cases) {
        Set_Code_Page(c.codePage);
        EXPECT_EQ(Glyph_Cache_Index(c.code), c.entry) << c.codePage << " " << std::hex << c.code;
    }
}

TEST_F(GdiFontTest, CreatesAKoreanFontWithAFullCache) {
    ASSERT_EQ(Font_Create_GDI("\xB1\xBC\xB8\xB2", 16, &a, 0, 0),
              1);  // 굴림: a face that covers Hangul stands in
    Font* f = Font_Record(a);
    EXPECT_EQ(f->kind, FONT_GDI);
    EXPECT_EQ(f->cellHeight, 16);
    // The side is the power of two strictly above the cell, so a cell 16 high already needs 32.
    EXPECT_EQ(f->textureSide, 32);
    EXPECT_EQ(f->glyphTexture[0]->width, 32);
    EXPECT_EQ(f->glyphBytes, Gdi_Row_Bytes(f->cellWidth) * 16);
    // The cache keeps the name asked for, whatever face GDI supplied.
    EXPECT_STREQ(f->glyphCache->faceName, "\xB1\xBC\xB8\xB2");
    EXPECT_EQ(f->glyphCache->height, 16);
    // 가 and the question mark are cached with bitmaps; the space has none.
    i32 ga = Glyph_Cache_Index(0xB0A1);
    EXPECT_NE(f->glyphCache->bitmaps[ga], nullptr);
    EXPECT_GT(f->glyphCache->metrics[ga].gmCellIncX, 0);
    EXPECT_NE(f->glyphCache->bitmaps[GLYPH_CACHE_QUESTION_MARK], nullptr);
    EXPECT_EQ(f->glyphCache->bitmaps[0], nullptr);
    EXPECT_GT(f->glyphCache->metrics[0].gmCellIncX, 0);
    EXPECT_GE(Mem_Handle_Size(f->glyphScratch), f->glyphBytes);
}

TEST_F(GdiFontTest, TextureSideIsThePowerOfTwoAboveTheCell) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 15, &a, 0, 0), 1);
    Font* f = Font_Record(a);
    u32 larger = f->cellWidth > f->cellHeight ? f->cellWidth : f->cellHeight;
    // The loop goes on at equality: 16 gives 32, while 15 stays at 16.
    u32 side = 1;
    while (side <= larger) side *= 2;
    EXPECT_EQ(f->textureSide, side);
    EXPECT_EQ(Font_Create_GDI("NanumGothic", 40000, &b, 0, 0), 0);
    EXPECT_EQ(b, 0);
}

TEST_F(GdiFontTest, LatinCodePageCachesOnlyTheFirst63AndRendersTheRestOnDemand) {
    Set_Code_Page(1252);
    ASSERT_EQ(Font_Create_GDI("Arial", 13, &a, 0, 0), 1);
    Font* f = Font_Record(a);
    EXPECT_GT(f->glyphCache->metrics[62].gmCellIncX, 0);  // '^'
    // Entry 63 is 0x5F - 0x20. A gmCellIncX of 0 marks an entry not filled yet.
    EXPECT_EQ(f->glyphCache->metrics[63].gmCellIncX, 0);  // '_' not cached
    EXPECT_EQ(f->glyphCache->metrics[65].gmCellIncX, 0);  // 'a'
    // 'a' is asked of GDI: its width is its own, not the question mark's.
    GLYPHMETRICS m{};
    // Each FIXED is written fraction first, so {0, 1} is 1.0 and the glyph is measured unscaled.
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    ASSERT_NE(GetGlyphOutlineA(f->dc, 'a', GGO_METRICS, &m, 0, nullptr, &identity), GDI_ERROR);
    // The width is the larger of the advance and the right edge of the ink, with the ink cut at
    // the cell. With a cell of 8, origin 1, box 9 and advance 7, the ink is cut to 7 and the width
    // is 8.
    i32 expected = std::max<i32>(
        m.gmCellIncX,
        m.gmptGlyphOrigin.x + std::min<i32>(f->cellWidth - m.gmptGlyphOrigin.x, m.gmBlackBoxX));
    EXPECT_EQ(Get_Char_Width(f, 'a'), expected);
    EXPECT_EQ(Get_Glyph_Metrics(f, 'a'), m.gmptGlyphOrigin.x);
    i32 advance = 0;
    std::vector<u16> pixels = Buffer_Glyph(f, 'a', &advance);
    EXPECT_EQ(advance, expected);
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));
}

// A glyph rendered on demand stays in its cache entry: drawn or measured
// again it comes from there, even with the font's device context gone.
TEST_F(GdiFontTest, AGlyphRenderedOnDemandIsKeptForTheNextDraw) {
    Set_Code_Page(1252);
    ASSERT_EQ(Font_Create_GDI("Arial", 13, &a, 0, 0), 1);
    Font* f = Font_Record(a);
    i32 first = 0, again = 0;
    const std::vector<u16> drawn = Buffer_Glyph(f, 'a', &first);
    ASSERT_GT(f->glyphCache->metrics[65].gmCellIncX, 0);
    // Measured first, then drawn: 'z' is kept by the measure.
    const i32 width = Get_Char_Width(f, 'z');
    ASSERT_GT(f->glyphCache->metrics[90].gmCellIncX, 0);
    HDC dc = f->dc;
    // With no device context GDI cannot be asked, so whatever still matches came from the cache.
    f->dc = nullptr;
    EXPECT_EQ(Buffer_Glyph(f, 'a', &again), drawn);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Get_Char_Width(f, 'z'), width);
    // A code without an entry still needs the face.
    EXPECT_EQ(Buffer_Glyph(f, 0xE9, &again), Buffer_Glyph(f, '?', &first));
    // Handed back so that Font_Free finds the font as it was made.
    f->dc = dc;
}

TEST_F(GdiFontTest, BoldFlagSetsSpacingAndDrawsEveryPixelTwice) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &a, 0, 0), 1);
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &b, 1, 0), 1);
    EXPECT_EQ(Font_Record(a)->spacing, 0);
    // The flag shows as one pixel of spacing, while the advance of the glyph itself stays the same
    // as without it.
    EXPECT_EQ(Font_Record(b)->spacing, 1);
    i32 plainAdvance = 0, boldAdvance = 0;
    std::vector<u16> plain = Buffer_Glyph(Font_Record(a), 'I', &plainAdvance);
    std::vector<u16> bold = Buffer_Glyph(Font_Record(b), 'I', &boldAdvance);
    EXPECT_EQ(plainAdvance, boldAdvance);
    for (int y = 0; y < 32; ++y) {
        // Stops one short of the edge because the second copy of a pixel lies at x + 1.
        for (int x = 0; x + 1 < 32; ++x) {
            if (plain[y * 32 + x] != 0) {
                EXPECT_NE(bold[y * 32 + x], 0);
                EXPECT_NE(bold[y * 32 + x + 1], 0);
            }
        }
    }
}

TEST_F(GdiFontTest, BufferGlyphsStayInsideTheBuffer) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &a, 1, 0), 1);
    Font* f = Font_Record(a);
    // A 6 x 6 buffer with guards: a bold 'W' at its right edge, a 'g' whose
    // top lies above it.
    std::vector<u16> guarded(6 * 6 + 12, 0x1234);
    // Six guard values lie on either side: the picture takes 6 to 41 of the 48, and the loop below
    // checks 0 to 5 and 42 to 47.
    u16* pixels = guarded.data() + 6;
    i32 advance = 0, origin = 0;
    EXPECT_EQ(Render_GDI_Char_1555(f, 'W', pixels, 3, 0, 6, 6, &advance, &origin), 1);
    EXPECT_EQ(Render_GDI_Char_4444(f, 'g', pixels, 0, -12, 6, 6, &advance, nullptr), 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(guarded[i], 0x1234);
        EXPECT_EQ(guarded[6 + 36 + i], 0x1234);
    }
}

TEST_F(GdiFontTest, WnfHoldsTheSameGlyphsAsTheFontItWasSavedFrom) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &a, 0, 0), 1);
    Font* gdi = Font_Record(a);
    ASSERT_TRUE(
        Wnf_From_Font(*gdi, static_cast<int>(Mem_Handle_Size(gdi->glyphScratch))).save("UI16.WNF"));
    // The extension .dat gives way to .WNF, as the file loaded is the UI16.WNF saved above.
    char name[] = "ui16.dat";
    ASSERT_EQ(Font_Load_WNF(name, &b), 1);
    EXPECT_STREQ(name, "ui16.dat");  // the caller's name is left alone
    Font* wnf = Font_Record(b);
    EXPECT_EQ(wnf->kind, FONT_GDI);
    EXPECT_EQ(wnf->cellWidth, gdi->cellWidth);
    EXPECT_EQ(wnf->cellHeight, gdi->cellHeight);
    EXPECT_EQ(wnf->textureSide, gdi->textureSide);
    EXPECT_STREQ(wnf->glyphCache->faceName, "NanumGothic");
    EXPECT_NE(wnf->dc, nullptr);  // Korean: the face is created again for characters outside
    // Two letters, the space without a bitmap, and the first and last Hangul syllables of the
    // cached rows, the last being entry 3854.
    for (u32 code : {u32{'A'}, u32{'g'}, u32{' '}, u32{0xB0A1}, u32{0xC8FE}}) {
        EXPECT_EQ(Get_Char_Width(wnf, code), Get_Char_Width(gdi, code)) << std::hex << code;
        i32 x = 0, y = 0;
        EXPECT_EQ(Buffer_Glyph(wnf, code, &x), Buffer_Glyph(gdi, code, &y)) << std::hex << code;
    }
}

TEST_F(GdiFontTest, OutsideTheCacheWithoutAFaceDrawsTheQuestionMark) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &a, 0, 0), 1);
    Font* gdi = Font_Record(a);
    WnfWriter writer = Wnf_From_Font(*gdi, static_cast<int>(Mem_Handle_Size(gdi->glyphScratch)));
    WnfWriter nameless("", 16, 0, 0, gdi->cellWidth, gdi->cellHeight,
                       static_cast<int>(Mem_Handle_Size(gdi->glyphScratch)));
    // Every entry is copied over, so the two fonts agree glyph for glyph. One without a bitmap
    // keeps its metrics, as the space still needs its advance.
    for (int i = 0; i < GLYPH_CACHE_ENTRIES; ++i) {
        std::vector<u8> bits;
        if (gdi->glyphCache->bitmaps[i])
            bits.assign(gdi->glyphCache->bitmaps[i],
                        gdi->glyphCache->bitmaps[i] + gdi->glyphCache->sizes[i]);
        nameless.glyph(i, bits, gdi->glyphCache->metrics[i]);
    }
    ASSERT_TRUE(nameless.save("Q.WNF"));
    char name[] = "Q";
    ASSERT_EQ(Font_Load_WNF(name, &b), 1);
    Font* wnf = Font_Record(b);
    EXPECT_EQ(wnf->dc, nullptr);
    i32 x = 0, y = 0;
    // 0xCAA1, a Hanja past the cached rows, has no entry: the question mark stands in.
    EXPECT_EQ(Buffer_Glyph(wnf, 0xCAA1, &x), Buffer_Glyph(gdi, '?', &y));
    EXPECT_EQ(x, y);
    EXPECT_EQ(Get_Char_Width(wnf, 0xCAA1), Get_Char_Width(gdi, '?'));
}

TEST_F(GdiFontTest, MalformedWnfFilesAreRefused) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 12, &a, 0, 0), 1);
    Font* gdi = Font_Record(a);
    std::string good = Wnf_From_Font(*gdi, 64).build().str();
    // Counted with font a alive, so an equal count later means a refused file left no block on the
    // heap.
    u32 blocks = Mem_Get_Used_Blocks();
    auto save = [](const std::string& bytes) {
        FILE* f = std::fopen("M.WNF", "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    char name[] = "M";
    // Cut short anywhere.
    for (size_t cut : {size_t{0}, size_t{100}, good.size() / 2, good.size() - 1}) {
        save(good.substr(0, cut));
        EXPECT_EQ(Font_Load_WNF(name, &b), 0) << cut;
    }
    // A bitmap smaller than its metrics say.
    WnfWriter small = Wnf_From_Font(*gdi, 64);
    i32 w = Glyph_Cache_Index('W');
    GLYPHMETRICS big = gdi->glyphCache->metrics[w];
    // The box grows by 10 rows while the bitmap keeps its size, so the stored bytes can no longer
    // cover it.
    big.gmBlackBoxY += 10;
    small.glyph(w,
                std::vector<u8>(gdi->glyphCache->bitmaps[w],
                                gdi->glyphCache->bitmaps[w] + gdi->glyphCache->sizes[w]),
                big);
    save(small.build().str());
    EXPECT_EQ(Font_Load_WNF(name, &b), 0);
    EXPECT_EQ(LibError, 10503);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(Mem_Get_Used_Blocks(), blocks);
    // Metrics beyond 16 bits, also of a glyph without a bitmap, whose box is
    // otherwise kept as stored.
    const struct {
        const char* what;
        void (*spoil)(GLYPHMETRICS&);
    } absurd[] = {
        {"box width", [](GLYPHMETRICS& m) { m.gmBlackBoxX = 0x80000000u; }},
        {"box height", [](GLYPHMETRICS& m) { m.gmBlackBoxY = 0x10000; }},
        {"origin x", [](GLYPHMETRICS& m) { m.gmptGlyphOrigin.x = INT32_MIN; }},
        {"origin y", [](GLYPHMETRICS& m) { m.gmptGlyphOrigin.y = 0x10000; }},
    };
    // In this loop a hides the font handle of the same name; gdi still points to that font's
    // record.
    for (const auto& a : absurd) {
        // The space has no bitmap, so a size check against one cannot be what refuses the file.
        GLYPHMETRICS m = gdi->glyphCache->metrics[Glyph_Cache_Index(' ')];
        a.spoil(m);
        WnfWriter spoilt = Wnf_From_Font(*gdi, 64);
        spoilt.glyph(Glyph_Cache_Index(' '), {}, m);
        save(spoilt.build().str());
        EXPECT_EQ(Font_Load_WNF(name, &b), 0) << a.what;
        EXPECT_EQ(Mem_Get_Used_Blocks(), blocks) << a.what;
    }
    // A missing file keeps the file layer's code.
    EXPECT_EQ(Font_Load_WNF("nothing.wnf", &b), 0);
}

TEST_F(GdiFontTest, FaceListHoldsInstalledTrueTypeFacesOnce) {
    Font_Enum_Faces();
    FaceList* list = Get_Font_Face_List();
    ASSERT_GT(list->count, 0);
    EXPECT_LE(list->count, 99);
    // Counted over the whole list rather than searched, since a duplicate is what the test is
    // after.
    int nanum = 0;
    for (int i = 0; i < list->count; ++i) {
        if (std::strcmp(list->names[i], "NanumGothic") == 0) ++nanum;
    }
    EXPECT_EQ(nanum, 1);  // listed under Western and Hangul, kept once
}
