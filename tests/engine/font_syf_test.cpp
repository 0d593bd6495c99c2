/*
 * Writes small .syf files into the test's folder, loads them by name and checks what the loader
 * made of them. A load returns 1 and fills a handle. Font_Record turns that handle into the font
 * record, whose glyph blocks are further handles that Handle2Ptr resolves. Refused files must
 * return 0, and the tests compare LibError, the handle and the heap's block count to show that a
 * failed load left nothing allocated. Proportional fonts also share one work buffer whose user
 * count follows loads and frees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/lib_error.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_bitmap.h"
#include "engine/text/glyph_render.h"
#include "engine/textures/texture.h"
#include "tests/engine/font_test_support.h"

using namespace font_test;

namespace {

class SyfLoad : public FontEnv {};

std::string Bytes(const SyfWriter& w) {
    return w.build().str();
}

// Writes raw bytes, so a test can alter or truncate a font that SyfWriter would only write whole.
// Mode "wb" empties an existing file, which lets the loops reuse one name.
bool Save(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return true;
}

}  // namespace

TEST_F(SyfLoad, NameWithoutExtensionFindsTheSyfFile) {
    // The file name is upper case and the request below lower case, so the lookup has to bridge
    // the case as well as the missing extension.
    ASSERT_TRUE(Test_Syf(8, 12, 0x20, 95, true).save("MENU.SYF"));
    MemHandle font = 0;
    ASSERT_EQ(Font_Load_SYF("menu", &font), 1) << LibError;
    Font* f = Font_Record(font);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, FONT_BITMAP);
    EXPECT_EQ(f->cellWidth, 8);
    EXPECT_EQ(f->cellHeight, 12);
    EXPECT_EQ(f->drawWidth, 8);
    EXPECT_EQ(f->firstChar, 0x20);
    EXPECT_EQ(f->singleCount, 95);
    // Initials, vowels and finals: variants times letters, plus one blank at the head of each
    // section. That is 10 * 19 + 1, 4 * 21 + 1 and 4 * 27 + 1.
    EXPECT_EQ(f->jamoCount, 191 + 85 + 109);
    // A row of 8 pixels takes one byte, times 12 rows.
    EXPECT_EQ(f->glyphBytes, 12);
    EXPECT_EQ(f->spacing, 0);
    // Defaults of a new font.
    EXPECT_EQ(f->textColor, -1);
    EXPECT_EQ(f->shadowColor, 8);
    EXPECT_EQ(f->caretColor, 7);
    EXPECT_EQ(f->caretX, CARET_NOT_DRAWN);
    EXPECT_EQ(f->autoWrap, 1);
    // Window and clip ends are inclusive, so they are one less than the 640 x 480 screen FontEnv
    // sets up.
    EXPECT_EQ(f->windowX1, 639);
    EXPECT_EQ(f->windowY1, 479);
    EXPECT_EQ(f->clipX1, 639);
    ASSERT_EQ(Font_Free(&font), 1);
    // Freeing clears the caller's handle, which is what makes a second call harmless.
    EXPECT_EQ(font, 0);
    EXPECT_EQ(Font_Free(&font), 1);  // nothing left to free
}

TEST_F(SyfLoad, StoresWidthsAndGlyphsInOrder) {
    ASSERT_TRUE(Test_Syf(10, 9, 0x41, 3, false).save("F.SYF"));
    MemHandle font = 0;
    ASSERT_EQ(Font_Load_SYF("f.syf", &font), 1);
    Font* f = Font_Record(font);
    auto* block = static_cast<SingleByteBlock*>(Handle2Ptr(f->singleBlock));
    const u8* widths = static_cast<const u8*>(Handle2Ptr(block->widths));
    const u8* bitmaps = static_cast<const u8*>(Handle2Ptr(block->bitmaps));
    for (int c = 0x41; c < 0x44; ++c) {
        // Both arrays are indexed from the first character. The widths come out as 8, 10 and 9,
        // all different, so swapped entries would show.
        EXPECT_EQ(widths[c - 0x41], 10 - c % 3);
        SyfBitmap expected = Latin_Glyph(c, 10, 9);
        EXPECT_EQ(0, std::memcmp(bitmaps + (c - 0x41) * f->glyphBytes, expected.bytes().data(),
                                 f->glyphBytes));
    }
    Font_Free(&font);
}

TEST_F(SyfLoad, KindByteOtherThanThreeLoadsAsKindZero) {
    for (int kind : {1, 2, 4}) {
        SyfWriter w = Test_Syf(8, 8, 0x20, 2, false);
        std::string bytes = Bytes(w);
        // The first byte of the file is the kind, which Test_Syf writes as 0.
        bytes[0] = static_cast<char>(kind);
        ASSERT_TRUE(Save("K.SYF", bytes));
        MemHandle font = 0;
        ASSERT_EQ(Font_Load_SYF("K", &font), 1) << kind;
        EXPECT_EQ(Font_Record(font)->kind, FONT_BITMAP);
        Font_Free(&font);
    }
}

TEST_F(SyfLoad, FontWithoutHangulHasThreeBlankJamoGlyphs) {
    ASSERT_TRUE(Test_Syf(8, 8, 0x20, 1, false).save("N.SYF"));
    MemHandle font = 0;
    ASSERT_EQ(Font_Load_SYF("N", &font), 1);
    Font* f = Font_Record(font);
    // With no variants, each of the three sections still keeps its blank glyph.
    EXPECT_EQ(f->jamoCount, 3);
    auto* jamo = static_cast<JamoBlock*>(Handle2Ptr(f->jamoBlock));
    ASSERT_NE(jamo, nullptr);
    const u8* bitmaps = static_cast<const u8*>(Handle2Ptr(jamo->bitmaps));
    // The section pointers point straight into the bitmap block: initials first, then vowels, then
    // finals.
    EXPECT_EQ(jamo->vowels, bitmaps + f->glyphBytes);
    EXPECT_EQ(jamo->finals, bitmaps + 2 * f->glyphBytes);
    Font_Free(&font);
}

TEST_F(SyfLoad, BoxSizeChoosesGlyphTextureSize) {
    struct Case {
        int box;
        int large;
        int side;
    };
    // The sizes sit on the edges: 16 is the last box for the small texture, 17 the first for the
    // large one and 32 the last that fits at all.
    for (Case c : {Case{16, 0, 16}, Case{17, 1, 32}, Case{32, 1, 32}}) {
        ASSERT_TRUE(Test_Syf(8, 8, 0x20, 1, false, c.box).save("B.SYF"));
        MemHandle font = 0;
        ASSERT_EQ(Font_Load_SYF("B", &font), 1);
        Font* f = Font_Record(font);
        EXPECT_EQ(f->largeGlyphs, c.large);
        ASSERT_NE(f->glyphTexture[0], nullptr);
        EXPECT_EQ(f->glyphTexture[0]->width, c.side);
        EXPECT_EQ(f->glyphTexture[1]->height, c.side);
        EXPECT_EQ(f->glyphTexture[0]->format, 6);
        Font_Free(&font);
    }
    ASSERT_TRUE(Test_Syf(8, 8, 0x20, 1, false, 33).save("B.SYF"));
    MemHandle font = 0;
    // This refusal sets no error code, so LibError is cleared first to show that it stays 0.
    LibError = 0;
    EXPECT_EQ(Font_Load_SYF("B", &font), 0);
    EXPECT_EQ(LibError, 0);
    EXPECT_EQ(font, 0);
}

TEST_F(SyfLoad, FailuresReportTheirCodeAndLeaveNothingBehind) {
    u32 blocks = Mem_Get_Used_Blocks();
    MemHandle font = 0;
    EXPECT_EQ(Font_Load_SYF("missing", &font), 0);
    EXPECT_EQ(LibError, 10502);

    std::string full = Bytes(Test_Syf(8, 8, 0x20, 4, true));
    ASSERT_TRUE(Save("S.SYF", full.substr(0, 10)));
    EXPECT_EQ(Font_Load_SYF("S", &font), 0);
    EXPECT_EQ(LibError, 10503);

    // Cut inside the single-byte glyphs, then inside the jamo glyphs.
    for (size_t cut : {size_t{20}, full.size() - 1}) {
        ASSERT_TRUE(Save("S.SYF", full.substr(0, cut)));
        // Cleared on each pass, otherwise the second cut could pass on the code left by the first.
        LibError = 0;
        EXPECT_EQ(Font_Load_SYF("S", &font), 0);
        EXPECT_EQ(LibError, 12004);
    }
    EXPECT_EQ(font, 0);
    // Four loads have failed by now, two of them partway through the glyphs, and each must have
    // given back what it allocated.
    EXPECT_EQ(Mem_Get_Used_Blocks(), blocks);
}

TEST_F(SyfLoad, ProportionalFontReadsRecordsAndSharesTheWorkBuffer) {
    SyfWriter w(3, 12, 14, 0x20, 10, 4, 4, 12, 14);
    w.prop_glyph(0, 0x20, 4, {});
    // Proportional glyphs take one byte per pixel, here 5 columns by 14 rows.
    w.prop_glyph(0, 0x21, 5, std::vector<u8>(5 * 14, 31));
    // A record with a high byte replaces the bitmap of the record before it.
    w.prop_glyph(1, 0x99, 6, std::vector<u8>(6 * 14, 9));
    ASSERT_TRUE(w.save("P.SYF"));
    MemHandle a = 0, b = 0;
    ASSERT_EQ(Font_Load_SYF("P", &a), 1);
    Font* f = Font_Record(a);
    EXPECT_EQ(f->kind, FONT_PROPORTIONAL);
    EXPECT_EQ(f->spacing, 1);
    EXPECT_EQ(f->glyphTexture[0]->format, 5);
    // Each record's width is the advance of its own entry; the bitmap of
    // record 2 replaced that of entry 1 and keeps its own row width.
    EXPECT_EQ(f->propTable[0].width, 4);
    EXPECT_EQ(f->propTable[1].width, 5);
    EXPECT_EQ(f->propTable[2].width, 6);
    // 9 is the fill of the third record; the second was filled with 31.
    EXPECT_EQ(f->propTable[1].bitmap[0], 9);
    // Rows of this bitmap are 6 bytes apart although the entry advances by 5, so stepping by the
    // advance would skew the glyph.
    EXPECT_EQ(f->propTable[1].bitmapWidth, 6);
    EXPECT_EQ(f->propTable[2].bitmap, nullptr);
    // The buffer is counted per loaded proportional font and goes away only with the last one, so
    // freeing the first must leave it for the second.
    EXPECT_EQ(Prop_Work_Buffer_Users(), 1);
    ASSERT_EQ(Font_Load_SYF("P", &b), 1);
    EXPECT_EQ(Prop_Work_Buffer_Users(), 2);
    Font_Free(&a);
    EXPECT_NE(Prop_Work_Buffer(), nullptr);
    Font_Free(&b);
    EXPECT_EQ(Prop_Work_Buffer(), nullptr);
}

TEST_F(SyfLoad, ProportionalRecordsOutsideTheTableAreRefused) {
    struct Case {
        int count;
        int high;
        int low;
        int width;
    };
    const Case cases[] = {
        {97, 0, 0x20, 4},  // more records than table entries
        {1, 0, 0x1F, 4},   // below the first character
        {1, 0, 0x80, 4},   // 96 entries past it
        {1, 1, 0x21, 4},   // a high byte with no record before it
        {1, 0, 0x21, 33},  // wider than the work rows
    };
    u32 blocks = Mem_Get_Used_Blocks();
    for (const Case& c : cases) {
        SyfWriter w(3, 8, 8, 0x20, 0, 0, 0, 8, 8);
        // A single record keeps its code as given. The case of 97 steps through 0x20 to 0x80, one
        // more than the 96 entries.
        for (int i = 0; i < (c.count > 1 ? c.count : 1); ++i)
            w.prop_glyph(c.high, c.low + (c.count > 1 ? i : 0), c.width, {});
        ASSERT_TRUE(w.save("R.SYF"));
        MemHandle font = 0;
        EXPECT_EQ(Font_Load_SYF("R", &font), 0) << c.count << " " << c.low;
        EXPECT_EQ(Prop_Work_Buffer_Users(), 0);
    }
    EXPECT_EQ(Mem_Get_Used_Blocks(), blocks);
}

TEST_F(SyfLoad, WidthsWiderThanTheCellAreCut) {
    SyfWriter w(0, 8, 8, 0x41, 0, 0, 0, 8, 8);
    w.glyph(200, SyfBitmap(8, 8));
    ASSERT_TRUE(w.save("W.SYF"));
    MemHandle font = 0;
    ASSERT_EQ(Font_Load_SYF("W", &font), 1);
    Font* f = Font_Record(font);
    auto* block = static_cast<SingleByteBlock*>(Handle2Ptr(f->singleBlock));
    // The file says 200, but the stored width is limited to the cell width of 8.
    EXPECT_EQ(static_cast<const u8*>(Handle2Ptr(block->widths))[0], 8);
    Font_Free(&font);
}

TEST_F(SyfLoad, FontFromAnInstalledFaceComposesHangul) {
    ASSERT_TRUE(Syf_From_Face("NanumGothic", 0, 16).save("DEMO.SYF"));
    MemHandle font = 0;
    ASSERT_EQ(Font_Load_SYF("demo", &font), 1);
    Font_Record(font)->textColor = 0x00FFFFFF;
    std::vector<u16> pixels(16 * 16, 0);
    // 0x8861 holds initial 2, vowel 3 and final 1, the blank one. Memory_Double swaps its bytes to
    // 0x6188, the order in which text holds them.
    i32 width = 0;
    // 가 (Johab 0x8861): the initial on the left, the vowel on the right.
    ASSERT_EQ(Render_Char_1555(font, Memory_Double(0x8861), pixels.data(), 0, 0, 16, 16, &width),
              1);
    // The limits are loose because the exact shapes depend on the installed face; they only prove
    // ink in both halves.
    int left = 0, right = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) (x < 8 ? left : right) += pixels[y * 16 + x] != 0;
    }
    EXPECT_GT(left, 4);
    EXPECT_GT(right, 4);
    // Wiped so that the count below sees only the letter, not leftovers of the syllable.
    std::fill(pixels.begin(), pixels.end(), 0);
    ASSERT_EQ(Render_Char_1555(font, Memory_Single('H'), pixels.data(), 0, 0, 16, 16, &width), 1);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), To_ARGB1555(0x00FFFFFF)), 10);
    Font_Free(&font);
}
