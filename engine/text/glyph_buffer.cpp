// Characters of bitmap fonts into a caller's 16-bit buffer (ARGB 4444 or
// 1555): for the string cache and for text boxes. Every write is cut to the
// buffer.
#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/display/pixel_format.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_bitmap.h"
#include "engine/text/glyph_cell.h"
#include "engine/text/glyph_render.h"

namespace {

// The pixel kind decides where coverage ends up. In 4444 it is stored as alpha and the pixel below
// is overwritten; 1555 has a single alpha bit, so coverage is mixed into the colour on the spot.
enum class BufferFormat { ARGB4444, ARGB1555 };

u32 Min_U32(u32 a, u32 b) {
    return a < b ? a : b;
}

// Needs 0 <= x < width and 0 <= y < height, which its callers test first: the casts of width - x
// and height - y would turn a negative difference into a huge unsigned count. The font's cursor
// does not move on this path.
i32 Render_Prop(Font* font, u32 displayCode, u16* pixels, i32 x, i32 y, i32 width, i32 height,
                i32* outWidth, BufferFormat format) {
    const PropGlyph& glyph = Prop_Glyph(font, static_cast<u8>(displayCode));
    // A glyph 9 columns wide at x 10 of a 16-wide buffer is cut to min(9, 6) = 6 columns.
    u32 columns = Min_U32(Prop_Drawn_Width(glyph), static_cast<u32>(width - x));
    u32 rows = Min_U32(font->boxHeight, static_cast<u32>(height - y));
    u32 text = static_cast<u32>(font->textColor);
    // Takes the top five bits of each byte of an 0xRRGGBB colour, to match the 1555 channels:
    // 0xFF8000 gives 31, 16, 0.
    u32 tr = (text >> 19) & 31, tg = (text >> 11) & 31, tb = (text >> 3) & 31;
    // A glyph without a bitmap draws nothing, yet still reports its width and succeeds.
    for (u32 r = 0; glyph.bitmap != nullptr && r < rows; ++r) {
        const u8* levels = glyph.bitmap + static_cast<size_t>(r) * glyph.bitmapWidth;
        u16* out = pixels + static_cast<std::ptrdiff_t>(y + static_cast<i32>(r)) * width + x;
        for (u32 c = 0; c < columns; ++c) {
            u8 level = levels[c];
            // Uncovered pixels keep what the buffer held, so a cleared buffer stays transparent
            // around the glyph.
            if (level == 0) continue;
            if (format == BufferFormat::ARGB4444) {
                out[c] = To_ARGB4444(text, static_cast<u8>(level * 8));
            } else {
                u16 p = out[c];
                u32 r5 = Mix_Table[tr][(p >> 10) & 31][level];
                u32 g5 = Mix_Table[tg][(p >> 5) & 31][level];
                u32 b5 = Mix_Table[tb][p & 31][level];
                // Bit 15 is the alpha bit: each touched pixel becomes opaque, its colour already
                // mixed with the old one.
                out[c] = static_cast<u16>(0x8000 | (r5 << 10) | (g5 << 5) | b5);
            }
        }
    }
    // This is the width Font_Advance uses, not the columns drawn, so cutting at the buffer's edge
    // does not shorten it.
    if (outWidth != nullptr) *outWidth = glyph.width;
    return 1;
}

// All refusals come before the first write to the buffer. Each sets LibError, the one from
// Build_Syf_Cell inside that call.
i32 Render_Char(MemHandle handle, u32 memoryCode, u16* pixels, i32 x, i32 y, i32 width, i32 height,
                i32* outWidth, BufferFormat format) {
    Font* font = Font_Record(handle);
    if (font == nullptr || font->kind == FONT_GDI) {
        LibError = LIBERR_BAD_FONT;
        return 0;
    }
    if (x < 0 || y < 0 || x >= width || y >= height) {
        LibError = LIBERR_TEXT_REFUSED;
        return 0;
    }
    // The low byte of a memory code is the character's first byte in memory: 0xFF for a
    // single-byte character, otherwise the lead byte. Below 0x80 it is neither.
    if ((memoryCode & 0xFF) < 0x80) {
        LibError = LIBERR_NOT_DOUBLE_BYTE;
        return 0;
    }
    u32 display = Display_Code(memoryCode);
    if (Is_Single_Byte(display) && font->kind == FONT_PROPORTIONAL) {
        return Render_Prop(font, display, pixels, x, y, width, height, outWidth, format);
    }
    // Build_Syf_Cell only ORs bits in, so the previous character would show through without this.
    std::memset(Handle2Ptr(font->glyphScratch), 0, font->glyphScratchBytes);
    u32 drawn = 0;
    if (!Build_Syf_Cell(font, display, &drawn)) return 0;
    u32 rows = font->drawHeight < font->cellHeight ? font->drawHeight : font->cellHeight;
    const u8* cell = static_cast<const u8*>(Handle2Ptr(font->glyphScratch));
    // The cell is cut to the buffer: its rows keep their own length.
    u32 columns = Min_U32(drawn, static_cast<u32>(width - x));
    rows = Min_U32(rows, static_cast<u32>(height - y));
    // The row step comes from the uncut width: a cell 12 wide cut to 5 columns still has 2 bytes
    // per row.
    u32 rowBytes = Syf_Row_Bytes(drawn);
    u32 text = static_cast<u32>(font->textColor);
    for (u32 r = 0; r < rows && columns != 0; ++r) {
        if (format == BufferFormat::ARGB4444) {
            // One row per call, each with its own source address, so the cut column count never
            // decides where the next row starts.
            Expand_Glyph_4444(pixels, x, y + static_cast<i32>(r), width, cell + r * rowBytes,
                              columns, 1, text, 0, 1);
        } else {
            Expand_Glyph_1555(pixels, x, y + static_cast<i32>(r), width, cell + r * rowBytes,
                              columns, 1, text, 0, 1);
        }
    }
    // Moves the font's cursor although nothing was drawn on its page. A caller that must not see
    // this saves and restores cursorX, as CachedString_Render does.
    Font_Advance(font, 0, display);
    if (outWidth != nullptr) *outWidth = static_cast<i32>(drawn);
    return 1;
}

}  // namespace

i32 Render_Char_4444(MemHandle handle, u32 memoryCode, u16* pixels, i32 x, i32 y, i32 width,
                     i32 height, i32* outWidth) {
    return Render_Char(handle, memoryCode, pixels, x, y, width, height, outWidth,
                       BufferFormat::ARGB4444);
}

i32 Render_Char_1555(MemHandle handle, u32 memoryCode, u16* pixels, i32 x, i32 y, i32 width,
                     i32 height, i32* outWidth) {
    return Render_Char(handle, memoryCode, pixels, x, y, width, height, outWidth,
                       BufferFormat::ARGB1555);
}

// Expects a non-null proportional font and uses only the low byte of the code. A position outside
// the buffer gives 0 and leaves LibError alone.
i32 Render_Prop_Char_4444(Font* font, u32 displayCode, u16* pixels, i32 x, i32 y, i32 width,
                          i32 height, i32* outWidth) {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return Render_Prop(font, displayCode, pixels, x, y, width, height, outWidth,
                       BufferFormat::ARGB4444);
}

i32 Render_Prop_Char_1555(Font* font, u32 displayCode, u16* pixels, i32 x, i32 y, i32 width,
                          i32 height, i32* outWidth) {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return Render_Prop(font, displayCode, pixels, x, y, width, height, outWidth,
                       BufferFormat::ARGB1555);
}
