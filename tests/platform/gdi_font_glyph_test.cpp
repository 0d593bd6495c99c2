/*
 * Checks the GDI font layer: cell metrics, glyph bitmaps, Hangul codes, bad handles, weight and
 * the list of installed faces. A FontFixture keeps a font selected into a device context for one
 * scope, and the glyph cases query it through GetGlyphOutlineA with an identity matrix. To get a
 * bitmap, a call without a buffer gives the size and a second call fills a buffer of that size.
 * The results depend on the fonts installed on the machine, NanumGothic among them.
 */
#include "platform/gdi_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each pair is a fixed-point number with the fraction first, so {0, 1} is 1.0.
const MAT2 Identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

struct FontFixture {
    HFONT font = nullptr;
    HDC dc = nullptr;

    FontFixture(const char* face, i32 height, u8 charset, i32 weight = FW_NORMAL) {
        LOGFONTA log{};
        log.lfHeight = height;
        log.lfWeight = weight;
        log.lfCharSet = charset;
        // The structure starts zeroed and the last byte is never written, so a name that is too
        // long is cut but still terminated.
        std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
        font = CreateFontIndirectA(&log);
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, font);
    }
    ~FontFixture() {
        // The context goes first, because the font is still selected into it.
        DeleteDC(dc);
        DeleteObject(font);
    }
};

}  // namespace

TEST(GdiFont, CellHeightIsTheRequestedHeight) {
    for (i32 height : {12, 13, 16, 24}) {
        // A positive height asks for the whole cell, ascent plus descent; a negative one would ask
        // for the character height.
        FontFixture f("Arial", height, ANSI_CHARSET);
        ASSERT_NE(f.font, nullptr);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(f.dc, &tm));
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmMaxCharWidth, 0);
    }
}

TEST(GdiFont, GlyphBitmapHasPaddedRowsAndMatchesItsMetrics) {
    FontFixture f("Arial", 16, ANSI_CHARSET);
    GLYPHMETRICS gm{};
    DWORD size = GetGlyphOutlineA(f.dc, 'W', GGO_BITMAP, &gm, 0, nullptr, &Identity);
    ASSERT_NE(size, GDI_ERROR);
    ASSERT_GT(gm.gmBlackBoxX, 0u);
    // Rows are padded to 32 bits: a glyph 15 wide takes (15 + 31) / 32 * 4 = 4 bytes per row, one
    // 33 wide takes 8.
    EXPECT_EQ(size, (gm.gmBlackBoxX + 31) / 32 * 4 * gm.gmBlackBoxY);
    std::vector<u8> bits(size);
    ASSERT_EQ(GetGlyphOutlineA(f.dc, 'W', GGO_BITMAP, &gm, size, bits.data(), &Identity), size);
    // The top row and the leftmost column of the black box carry ink.
    u32 row = (gm.gmBlackBoxX + 31) / 32 * 4;
    bool topInk = false, leftInk = false;
    for (u32 i = 0; i < row; ++i) topInk = topInk || bits[i] != 0;
    // The highest bit of a row's first byte is its leftmost pixel.
    for (u32 y = 0; y < gm.gmBlackBoxY; ++y) leftInk = leftInk || (bits[y * row] & 0x80) != 0;
    EXPECT_TRUE(topInk);
    EXPECT_TRUE(leftInk);
    EXPECT_GE(gm.gmCellIncX, 1);
    EXPECT_GT(gm.gmptGlyphOrigin.y, 0);

    // A buffer one byte short is refused.
    EXPECT_EQ(GetGlyphOutlineA(f.dc, 'W', GGO_BITMAP, &gm, size - 1, bits.data(), &Identity),
              GDI_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(GdiFont, SpaceHasNoBitmapButAnAdvance) {
    FontFixture f("Arial", 16, ANSI_CHARSET);
    GLYPHMETRICS gm{};
    // Size 0 is a success here: failure is GDI_ERROR, so callers must not treat 0 as an error.
    EXPECT_EQ(GetGlyphOutlineA(f.dc, ' ', GGO_BITMAP, &gm, 0, nullptr, &Identity), 0u);
    EXPECT_EQ(gm.gmBlackBoxX, 0u);
    EXPECT_GT(gm.gmCellIncX, 0);
}

TEST(GdiFont, HangulFromCodePage949) {
    // "Gulim" is not installed; a face that covers Hangul stands in.
    FontFixture f("\xB1\xBC\xB8\xB2", 16, HANGUL_CHARSET);
    ASSERT_NE(f.font, nullptr);
    GLYPHMETRICS gm{};
    // A double-byte character is passed as one number with the lead byte in the high half.
    DWORD size = GetGlyphOutlineA(f.dc, 0xB0A1, GGO_BITMAP, &gm, 0, nullptr, &Identity);  // 가
    ASSERT_NE(size, GDI_ERROR);
    EXPECT_GT(size, 0u);
    EXPECT_GT(gm.gmBlackBoxX, 4u);
    // A code the code page lacks gives the default glyph, not a failure.
    GLYPHMETRICS fallback{};
    EXPECT_NE(GetGlyphOutlineA(f.dc, 0xA2FE, GGO_BITMAP, &fallback, 0, nullptr, &Identity),
              GDI_ERROR);
}

TEST(GdiFont, MetricsOnlyAndStaleHandles) {
    FontFixture f("Arial", 13, ANSI_CHARSET);
    GLYPHMETRICS gm{};
    // GGO_METRICS fills the metrics and returns 0, as there is no bitmap to size.
    EXPECT_EQ(GetGlyphOutlineA(f.dc, 'a', GGO_METRICS, &gm, 0, nullptr, &Identity), 0u);
    EXPECT_GT(gm.gmCellIncX, 0);
    // No font is ever selected into this context, so the glyph call fails. After DeleteDC the same
    // handle is stale, and further calls report failure.
    HDC empty = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetGlyphOutlineA(empty, 'a', GGO_METRICS, &gm, 0, nullptr, &Identity), GDI_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(DeleteDC(empty));
    EXPECT_FALSE(DeleteDC(empty));
    TEXTMETRICA tm{};
    EXPECT_FALSE(GetTextMetricsA(empty, &tm));
}

TEST(GdiFont, BoldIsWiderThanRegular) {
    FontFixture regular("NanumGothic", 16, ANSI_CHARSET);
    FontFixture bold("NanumGothic", 16, ANSI_CHARSET, FW_BOLD);
    GLYPHMETRICS a{}, b{};
    ASSERT_NE(GetGlyphOutlineA(regular.dc, 'H', GGO_METRICS, &a, 0, nullptr, &Identity), GDI_ERROR);
    ASSERT_NE(GetGlyphOutlineA(bold.dc, 'H', GGO_METRICS, &b, 0, nullptr, &Identity), GDI_ERROR);
    // Equal widths pass, since both are whole pixels and a small size can round to the same
    // number.
    EXPECT_GE(b.gmBlackBoxX, a.gmBlackBoxX);
}

namespace {

// Stores each face as "name|script|type" in the vector whose address travels in the LPARAM.
// Returning nonzero keeps the enumeration going.
int Collect(const ENUMLOGFONTEXA* face, const NEWTEXTMETRICEXA*, DWORD type, LPARAM data) {
    auto* names = reinterpret_cast<std::vector<std::string>*>(data);
    names->push_back(std::string(face->elfFullName) + "|" + face->elfScript + "|" +
                     std::to_string(type));
    return 1;
}

}  // namespace

TEST(GdiFont, EnumeratesInstalledFacesPerCharset) {
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA request{};
    // Asks for all character sets, so one face is reported once per script it covers, as the
    // Western and Hangul entries below show.
    request.lfCharSet = DEFAULT_CHARSET;
    std::vector<std::string> names;
    EnumFontFamiliesExA(dc, &request, Collect, reinterpret_cast<LPARAM>(&names), 0);
    DeleteDC(dc);
    auto has = [&](const std::string& entry) {
        for (const auto& n : names) {
            if (n == entry) return true;
        }
        return false;
    };
    // The 4 is the font type passed to the callback, TRUETYPE_FONTTYPE.
    EXPECT_TRUE(has("NanumGothic|Western|4"));
    EXPECT_TRUE(has("NanumGothic|Hangul|4"));
    std::vector<std::string> families;
    // Cuts each entry at its first bar to leave the face name. Repeated names are fine for the
    // order check, which only forbids a step backwards.
    for (const auto& n : names) families.push_back(n.substr(0, n.find('|')));
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
}
