// GDI fonts: a font made from an installed face, its glyphs rendered once
// into the font's glyph cache.
#include <cstdio>
#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/text/font_shared.h"

namespace {

constexpr int LATIN_CACHE_ENTRIES = 63;  // 0x20..0x5E
// Each FIXED is written as fraction, then whole part, so {0, 1} is 1.0 and glyphs come out neither
// scaled nor turned.
constexpr MAT2 GDI_IDENTITY = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

u8 Code_Page_Charset(i32 codePage) {
    switch (codePage) {
        case 866:
            return RUSSIAN_CHARSET;
        case 874:
            return THAI_CHARSET;
        case 949:
            return HANGUL_CHARSET;
        case 950:
            return CHINESEBIG5_CHARSET;
        default:
            return DEFAULT_CHARSET;
    }
}

// The character code of the cache entry after `code`.
u32 Next_Cache_Code(int entry, u32 code) {
    // Entries 0 to 94 are 0x20 to 0x7E, and entry 95 starts the double-byte characters. Their
    // trail bytes run from 0xA1 to 0xFE, so 0xA1FE is followed by 0xA2A1.
    if (entry + 1 == 95) return 0xA1A1;
    if ((code & 0xFF) == 0xFE) return ((code >> 8) + 1) * 256 + 0xA1;
    return code + 1;
}

}  // namespace

// The inverse of the order in which Next_Cache_Code walks the codes; the two must be changed
// together. A code without an entry gives -1.
i32 Glyph_Cache_Index(u32 code) {
    if (Get_Code_Page() == 949 && code >= 0xA1A1 && code <= 0xC8FE &&
        Font_Is_Lead_Byte(static_cast<u8>(code >> 8)) && (code & 0xFF) >= 0xA1 &&
        (code & 0xFF) <= 0xFE) {
        // Each lead byte covers 94 trail bytes. 0xA1A1 gives 161 * 94 + 161 - 15200 = 95, just
        // after the single-byte entries, and 0xC8FE gives 3854, the last entry.
        return static_cast<i32>((code >> 8) * 94 + (code & 0xFF)) - 15200;
    }
    if (code >= 32 && code <= 126) return static_cast<i32>(code) - 32;
    if (Get_Code_Page() == 866 && code >= 127 && code <= 255) return static_cast<i32>(code) - 32;
    return -1;
}

// The weight is the same whatever bold says; Font_Create_GDI records bold as a spacing of 1
// instead.
HFONT Create_Charset_Font(const char* face, i32 height, i32, i32 italic) {
    LOGFONTA log{};
    log.lfHeight = height;
    log.lfWeight = FW_NORMAL;
    log.lfItalic = italic != 0 ? 1 : 0;
    log.lfCharSet = Code_Page_Charset(Get_Code_Page());
    // Copies at most 31 characters; the zeroed structure supplies the terminator for longer names.
    std::strncpy(log.lfFaceName, face != nullptr ? face : "", LF_FACESIZE - 1);
    return CreateFontIndirectA(&log);
}

// Refills the cache from the font selected into the DC, so that selection must come first. On
// failure a cache allocated here is freed again, while one that existed before stays with the
// font, filled only as far as the loop got.
i32 Font_Build_Glyph_Cache(Font* font) {
    bool allocated = false;
    if (font->glyphCache == nullptr) {
        font->glyphCache = static_cast<GlyphCache*>(New_Mem(sizeof(GlyphCache)));
        if (font->glyphCache == nullptr) return 0;
        std::memset(font->glyphCache, 0, sizeof(GlyphCache));
        allocated = true;
    }
    GlyphCache* cache = font->glyphCache;
    for (int i = 0; i < GLYPH_CACHE_ENTRIES; ++i) {
        if (cache->bitmaps[i] != nullptr) Free_Mem(cache->bitmaps[i]);
        cache->bitmaps[i] = nullptr;
        cache->sizes[i] = 0;
        cache->metrics[i] = GLYPHMETRICS{};
    }
    int count = Get_Code_Page() == 949 ? GLYPH_CACHE_ENTRIES : LATIN_CACHE_ENTRIES;
    i32 largest = 0;
    u32 code = 0x20;
    bool ok = true;
    // The code is advanced before the index, so Next_Cache_Code receives the index of the entry
    // just finished.
    for (int i = 0; i < count && ok; code = Next_Cache_Code(i, code), ++i) {
        GLYPHMETRICS metrics{};
        // Without a buffer the call only reports the size needed; the second call below fetches
        // the bits and must return that same size.
        DWORD size =
            GetGlyphOutlineA(font->dc, code, GGO_BITMAP, &metrics, 0, nullptr, &GDI_IDENTITY);
        if (size == GDI_ERROR) {
            std::printf("1GetLastError() = %d\n", static_cast<int>(GetLastError()));
            ok = false;
            break;
        }
        // Sizes are kept in 16 bits, in the cache and in .wnf files.
        if (size > 0xFFFF) {
            ok = false;
            break;
        }
        cache->sizes[i] = static_cast<u16>(size);
        cache->metrics[i] = metrics;
        // A glyph without pixels, such as a space, is no failure. Its metrics are already stored,
        // and its bitmap stays null.
        if (size == 0) continue;
        cache->bitmaps[i] = static_cast<u8*>(New_Mem(size));
        if (cache->bitmaps[i] == nullptr ||
            GetGlyphOutlineA(font->dc, code, GGO_BITMAP, &metrics, size, cache->bitmaps[i],
                             &GDI_IDENTITY) != size) {
            ok = false;
            break;
        }
        if (static_cast<i32>(size) > largest) largest = static_cast<i32>(size);
    }
    if (!ok) {
        if (allocated) Glyph_Cache_Free(font);
        return 0;
    }
    return largest;
}

i32 Font_Create_GDI(const char* face, i32 height, MemHandle* out, i32 bold, i32 italic) {
    if (height >= 32768) return 0;
    MemHandle handle = Alloc_Mem(sizeof(Font));
    Font* font = Font_Record(handle);
    if (font == nullptr) {
        LibError = LIBERR_FONT_MEMORY;
        return 0;
    }
    // The kind must be set before the reset, which keeps it and zeroes the rest. From here on
    // Font_Free can undo a half-built font, because it finds null in whatever has not been made
    // yet.
    font->kind = FONT_GDI;
    Font_Init_Screen(font);

    HFONT gdiFont = Create_Charset_Font(face, height, bold, italic);
    HWND window = GetActiveWindow();
    HDC windowDc = GetDC(window);
    HDC dc = CreateCompatibleDC(windowDc);
    ReleaseDC(window, windowDc);
    // Stored before they are checked, so that Font_Free deletes both objects if either check
    // fails.
    font->window = window;
    font->dc = dc;
    font->gdiFont = gdiFont;
    SelectObject(dc, gdiFont);
    TEXTMETRICA metrics{};
    if (gdiFont == nullptr || !GetTextMetricsA(dc, &metrics)) {
        Font_Free(&handle);
        return 0;
    }
    font->cellWidth = static_cast<u8>(metrics.tmMaxCharWidth + metrics.tmOverhang);
    font->cellHeight = static_cast<u8>(metrics.tmHeight);
    font->spacing = bold != 0 ? 1 : 0;
    font->drawWidth = font->cellWidth;
    font->drawHeight = font->cellHeight;
    // Rows are padded to 4 bytes: a cell 20 wide and 36 high takes 4 bytes a row, 144 in all.
    font->glyphBytes = static_cast<u16>(Gdi_Row_Bytes(font->cellWidth) * font->cellHeight);

    i32 largest = Font_Build_Glyph_Cache(font);
    if (largest == 0) {
        Font_Free(&handle);
        return 0;
    }
    GlyphCache* cache = font->glyphCache;
    // A name too long for the field is stored as empty, not cut short.
    if (face != nullptr && std::strlen(face) < FACE_NAME_SIZE) {
        std::strcpy(cache->faceName, face);
    } else {
        cache->faceName[0] = '\0';
    }
    cache->height = height;
    cache->bold = bold;
    cache->italic = italic;

    u32 scratch = font->glyphBytes;
    // The same cell with width and height exchanged can need more room through row padding: 20 by
    // 36 takes 144 bytes upright but 8 * 20 = 160 this way. The scratch gets the largest of both
    // and the biggest cached bitmap.
    u32 rotated = Gdi_Row_Bytes(font->cellHeight) * font->cellWidth;
    if (rotated > scratch) scratch = rotated;
    if (static_cast<u32>(largest) > scratch) scratch = static_cast<u32>(largest);
    if (!Font_Alloc_Scratch(font, scratch) || !Font_Create_Gdi_Textures(font)) {
        Font_Free(&handle);
        LibError = LIBERR_FONT_MEMORY;
        return 0;
    }
    *out = handle;
    return 1;
}
