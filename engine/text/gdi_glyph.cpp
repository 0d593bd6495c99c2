// Glyphs of GDI fonts: from the glyph cache, rendered on demand, or the
// cache's question mark in their place; at the cursor on the page, into a
// caller's 16-bit buffer, and their widths.
#include <cstdio>
#include <cstring>

#include "engine/display/display_state.h"
#include "engine/memory/heap.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_bitmap.h"
#include "engine/text/glyph_render.h"
#include "engine/textures/texture.h"

namespace {

constexpr MAT2 GDI_IDENTITY_MATRIX = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

bool Cached(const Font* font, i32 entry) {
    return entry >= 0 && font->glyphCache != nullptr &&
           font->glyphCache->metrics[entry].gmCellIncX != 0;
}

// A glyph rendered on demand is kept in its cache entry, so that drawing it
// again takes it from the cache instead of rendering it once more. A glyph
// without an advance is not kept (the entry would not count as cached), nor
// one whose copy finds no memory.
void Keep(GlyphCache* cache, i32 entry, const GLYPHMETRICS& metrics, const u8* bitmap) {
    if (cache == nullptr || entry < 0 || metrics.gmCellIncX == 0) return;
    const u32 bytes = Gdi_Row_Bytes(metrics.gmBlackBoxX) * metrics.gmBlackBoxY;
    if (bytes > 0xFFFF) return;
    u8* copy = nullptr;
    if (bytes != 0) {
        copy = static_cast<u8*>(New_Mem(bytes));
        if (copy == nullptr) return;
        std::memcpy(copy, bitmap, bytes);
    }
    if (cache->bitmaps[entry] != nullptr) Free_Mem(cache->bitmaps[entry]);
    cache->bitmaps[entry] = copy;
    cache->sizes[entry] = static_cast<u16>(bytes);
    cache->metrics[entry] = metrics;
}

// The glyph of a code into the font's glyph scratch, with its metrics and
// the bytes of bitmap it left there (none for a cached glyph without one,
// whatever its black box says).
bool Lookup(Font* font, u32 code, GLYPHMETRICS& metrics, u32& bytes) {
    u8* scratch = static_cast<u8*>(Handle2Ptr(font->glyphScratch));
    u32 capacity = font->glyphScratchBytes;
    GlyphCache* cache = font->glyphCache;
    auto use_entry = [&](i32 entry) {
        bytes = 0;
        if (cache->bitmaps[entry] != nullptr) {
            if (cache->sizes[entry] > capacity) return false;
            std::memcpy(scratch, cache->bitmaps[entry], cache->sizes[entry]);
            bytes = cache->sizes[entry];
        }
        metrics = cache->metrics[entry];
        return true;
    };
    i32 entry = Glyph_Cache_Index(code);
    if (Cached(font, entry) && use_entry(entry)) return true;
    bytes = capacity;
    if (font->dc != nullptr && Glyph_Render_GDI(font->dc, code, &metrics, scratch, capacity)) {
        Keep(cache, entry, metrics, scratch);
        return true;
    }
    return cache != nullptr && cache->bitmaps[GLYPH_CACHE_QUESTION_MARK] != nullptr &&
           use_entry(GLYPH_CACHE_QUESTION_MARK);
}

i32 Min_I32(i32 a, i32 b) {
    return a < b ? a : b;
}
i32 Max_I32(i32 a, i32 b) {
    return a > b ? a : b;
}

// Rows of the glyph's bitmap that the scratch really holds.
i32 Rows_In_Scratch(const GLYPHMETRICS& m, u32 bytes) {
    u32 rowBytes = Gdi_Row_Bytes(m.gmBlackBoxX);
    if (rowBytes == 0 || m.gmBlackBoxY > 0xFFFF) return 0;
    return Min_I32(static_cast<i32>(m.gmBlackBoxY), static_cast<i32>(bytes / rowBytes));
}

bool Bit(const u8* bitmap, u32 rowBytes, i32 x, i32 y) {
    return (bitmap[static_cast<size_t>(y) * rowBytes + static_cast<u32>(x) / 8] &
            (0x80 >> (x % 8))) != 0;
}

i32 Advance_Width(const Font* font, const GLYPHMETRICS& m) {
    i32 ox = m.gmptGlyphOrigin.x;
    return Max_I32(m.gmCellIncX,
                   ox + Min_I32(font->cellWidth - ox, static_cast<i32>(m.gmBlackBoxX)));
}

enum class GdiFormat { ARGB4444, ARGB1555 };

i32 Render_To_Buffer(Font* font, u32 code, u16* pixels, i32 x, i32 y, i32 width, i32 height,
                     i32* outAdvance, i32* outOrigin, GdiFormat format) {
    GLYPHMETRICS m{};
    u32 bytes = 0;
    if (font == nullptr || font->kind != FONT_GDI || !Lookup(font, code, m, bytes)) return 0;
    i32 columns = Min_I32(width - x, static_cast<i32>(m.gmBlackBoxX));
    i32 rows = Min_I32(height - y, Rows_In_Scratch(m, bytes));
    if (Driver_Type != DRIVER_SOFTWARE) {
        const u8* bitmap = static_cast<const u8*>(Handle2Ptr(font->glyphScratch));
        u32 rowBytes = Gdi_Row_Bytes(m.gmBlackBoxX);
        i32 top = y + font->cellHeight - m.gmptGlyphOrigin.y - 1;
        i32 left =
            x + (format == GdiFormat::ARGB4444 && outOrigin == nullptr ? m.gmptGlyphOrigin.x : 0);
        u32 text = static_cast<u32>(font->textColor);
        u16 colour = format == GdiFormat::ARGB4444 ? To_ARGB4444(text, 255) : To_ARGB1555(text);
        bool bold = font->glyphCache != nullptr && font->glyphCache->bold != 0;
        // Rows above the buffer and pixels past either edge are cut.
        for (i32 r = 0; r < rows; ++r) {
            i32 py = top + r;
            if (py < 0) continue;
            if (py >= height) break;
            u16* out = pixels + static_cast<std::ptrdiff_t>(py) * width;
            for (i32 c = 0; c < columns; ++c) {
                if (!Bit(bitmap, rowBytes, c, r)) continue;
                for (i32 px = left + c; px <= left + c + (bold ? 1 : 0); ++px) {
                    if (px >= 0 && px < width) out[px] = colour;
                }
            }
        }
    }
    if (outAdvance != nullptr) *outAdvance = Advance_Width(font, m);
    if (outOrigin != nullptr) {
        i32 origin = m.gmptGlyphOrigin.x;
        if (font->cursorX + origin < 0) {
            origin = -font->cursorX;
        } else if (font->cursorX + origin > Screen_Width - 1) {
            origin = Screen_Width - 1 - font->cursorX;
        }
        *outOrigin = origin;
    }
    return 1;
}

// The glyph through the font's current GDI texture, drawn as a quad (twice,
// one pixel apart, for a bold font).
bool Texture_Glyph(Font* font, const GLYPHMETRICS& m, i32 x, i32 y, i32 columns, i32 rows) {
    u32 side = font->textureSide;
    u16* buffer = font->gdiTextureBuffer[font->currentTexture & 1];
    Texture* texture = font->glyphTexture[font->currentTexture & 1];
    if (buffer == nullptr || texture == nullptr) return false;
    std::memset(buffer, 0, static_cast<size_t>(side) * side * 2);
    const u8* bitmap = static_cast<const u8*>(Handle2Ptr(font->glyphScratch));
    u32 rowBytes = Gdi_Row_Bytes(m.gmBlackBoxX);
    u16 colour = To_ARGB1555(static_cast<u32>(font->textColor));
    for (i32 r = 0; r < rows; ++r) {
        for (i32 c = 0; c < columns; ++c) {
            if (Bit(bitmap, rowBytes, c, r))
                buffer[static_cast<u32>(r) * side + static_cast<u32>(c)] = colour;
        }
    }
    Draw_Texture_Quad(texture, static_cast<i32>(side), 0, 0, Screen_Width - 1, Screen_Height - 1, x,
                      y, columns, rows);
    if (font->glyphCache != nullptr && font->glyphCache->bold != 0) {
        Draw_Texture_Quad(texture, static_cast<i32>(side), 0, 0, Screen_Width - 1,
                          Screen_Height - 1, x + 1, y, columns, rows);
    }
    return true;
}

}  // namespace

i32 Glyph_Render_GDI(HDC dc, u32 code, GLYPHMETRICS* metrics, u8* buffer, u32 bufferSize) {
    DWORD size = GetGlyphOutlineA(dc, code, GGO_BITMAP, metrics, 0, nullptr, &GDI_IDENTITY_MATRIX);
    if (size == GDI_ERROR || size > bufferSize) {
        std::printf("GetLastError() = %d\n", static_cast<int>(GetLastError()));
        std::fflush(nullptr);
        return 0;
    }
    if (size != 0 &&
        GetGlyphOutlineA(dc, code, GGO_BITMAP, metrics, size, buffer, &GDI_IDENTITY_MATRIX) != size)
        return 0;
    return 1;
}

i32 Font_Render_GDI_Char(Font* font, u32 code) {
    GLYPHMETRICS m{};
    u32 bytes = 0;
    if (!Lookup(font, code, m, bytes)) return 0;
    i32 ox = m.gmptGlyphOrigin.x;
    i32 rows = Min_I32(Rows_In_Scratch(m, bytes), font->cellHeight);
    // Never wider than the cell: the pixel scratch holds one cell.
    i32 columns = Max_I32(0, Min_I32(Min_I32(static_cast<i32>(m.gmBlackBoxX), font->cellWidth - ox),
                                     font->cellWidth));
    if (font->textureSide < columns || font->textureSide < rows) {
        std::printf("maxWidth, maxHeight, texSide = %d, %d, %d\n", columns, rows,
                    font->textureSide);
        return 0;
    }
    i32 x = font->windowX0 + font->cursorX + ox;
    i32 y = font->windowY0 + font->cursorY + font->cellHeight - m.gmptGlyphOrigin.y - 1;
    bool page = Page_Output();
    if (!page && (!Texture_Output_Available() || !Texture_Glyph(font, m, x, y, columns, rows)))
        return 0;
    // The visible part on the screen, up to and including the last column
    // and row.
    i32 x0 = Max_I32(x, 0), y0 = Max_I32(y, 0);
    i32 x1 = Min_I32(Screen_Width, x + columns), y1 = Min_I32(Screen_Height, y + rows);
    if (page && columns > 0 && x1 > x0 && y1 > y0) {
        i32 w = x1 - x0, h = y1 - y0;
        u16* pixels = static_cast<u16*>(Handle2Ptr(font->pixelScratch));
        const u8* bitmap = static_cast<const u8*>(Handle2Ptr(font->glyphScratch));
        u32 rowBytes = Gdi_Row_Bytes(m.gmBlackBoxX);
        bool transparent = (font->flags & FONT_TRANSPARENT) != 0;
        if (transparent) {
            Driver_Table.Drv_Get_Image(font->page, static_cast<i16>(x0), static_cast<i16>(y0),
                                       pixels, static_cast<u16>(w), static_cast<u16>(h));
        }
        u16 text = static_cast<u16>(font->textColor);
        u16 back = static_cast<u16>(font->backColor);
        for (i32 r = 0; r < h; ++r) {
            for (i32 c = 0; c < w; ++c) {
                u16& out = pixels[r * w + c];
                if (Bit(bitmap, rowBytes, x0 - x + c, y0 - y + r)) {
                    out = text;
                } else if (!transparent) {
                    out = back;
                }
            }
        }
        Driver_Table.Drv_Put_Image(font->page, static_cast<i16>(x0), static_cast<i16>(y0), pixels,
                                   static_cast<u16>(w), static_cast<u16>(h));
    }
    font->cursorX = static_cast<i16>(font->cursorX + Max_I32(m.gmCellIncX, ox + columns));
    if (font->windowX0 + font->spacing + font->drawWidth + font->cursorX > font->windowX1 &&
        font->autoWrap != 0) {
        Font_New_Line(font);
    }
    return 1;
}

i32 Render_GDI_Char_4444(Font* font, u32 code, u16* pixels, i32 x, i32 y, i32 width, i32 height,
                         i32* outAdvance, i32* outOrigin) {
    return Render_To_Buffer(font, code, pixels, x, y, width, height, outAdvance, outOrigin,
                            GdiFormat::ARGB4444);
}

i32 Render_GDI_Char_1555(Font* font, u32 code, u16* pixels, i32 x, i32 y, i32 width, i32 height,
                         i32* outAdvance, i32* outOrigin) {
    return Render_To_Buffer(font, code, pixels, x, y, width, height, outAdvance, outOrigin,
                            GdiFormat::ARGB1555);
}

namespace {

// The metrics of a code: cached, or asked of GDI. A code with a cache entry
// is rendered into it first: the glyph measured is soon drawn.
bool Query_Metrics(Font* font, u32 code, GLYPHMETRICS& m) {
    if (font == nullptr || font->kind != FONT_GDI || font->glyphCache == nullptr) return false;
    i32 entry = Glyph_Cache_Index(code);
    u32 bytes = 0;
    if (entry >= 0 && !Cached(font, entry) && font->dc != nullptr) Lookup(font, code, m, bytes);
    if (Cached(font, entry) || font->dc == nullptr) {
        m = font->glyphCache->metrics[Cached(font, entry) ? entry : GLYPH_CACHE_QUESTION_MARK];
        return true;
    }
    return GetGlyphOutlineA(font->dc, code, GGO_METRICS, &m, 0, nullptr, &GDI_IDENTITY_MATRIX) !=
           GDI_ERROR;
}

}  // namespace

i32 Get_Char_Width(Font* font, u32 code) {
    GLYPHMETRICS m{};
    return Query_Metrics(font, code, m) ? Advance_Width(font, m) : 0;
}

i32 Get_Glyph_Metrics(Font* font, u32 code) {
    GLYPHMETRICS m{};
    return Query_Metrics(font, code, m) ? m.gmptGlyphOrigin.x : 0;
}
