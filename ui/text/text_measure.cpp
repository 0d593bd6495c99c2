/*
 * Measures text in GDI fonts, whose widths come from Get_Char_Width, and in the other fonts, which
 * use a fixed cell or a width table. Two byte orders are in use: Font_StringWidth builds its codes
 * first byte low for Font_CharWidth, while FitText builds them lead byte first for
 * Font_CharAdvance. Swapping the two would measure the wrong character.
 */
#include "ui/text/text_measure.h"

#include <algorithm>
#include <cstring>

#include "engine/text/font.h"
#include "engine/text/glyph_render.h"
#include "platform/codepage.h"

bool UI_Is_Lead_Byte(u8 byte) {
    return IsDBCSLeadByteEx(static_cast<UINT>(Get_Code_Page()), byte) != 0;
}

namespace {

bool Proportional(const Font* f) {
    return (f->flags & FONT_PROPORTIONAL_ADVANCE) != 0;
}

// The width table entry of a single byte. Typed text reaches this, so a byte
// outside the table measures 0 rather than reading past it.
i32 Table_Width(const Font* f, u8 c) {
    // The entry is signed, so a byte below firstChar turns negative and is rejected by the next
    // test.
    const i32 entry = c - f->firstChar;
    if (entry < 0 || entry >= f->singleCount) return 0;
    if (f->kind == FONT_PROPORTIONAL)
        return f->propTable && entry < PROPORTIONAL_GLYPHS ? f->propTable[entry].width : 0;
    auto* block = static_cast<const SingleByteBlock*>(Handle2Ptr(f->singleBlock));
    const auto* widths = block ? static_cast<const u8*>(Handle2Ptr(block->widths)) : nullptr;
    return widths ? widths[entry] : 0;
}

}  // namespace

i32 Font_CharWidth(u32 code, MemHandle handle) {
    Font* f = Font_Record(handle);
    if (f == nullptr) return 0;
    const u8 low = static_cast<u8>(code), high = static_cast<u8>(code >> 8);
    // Get_Char_Width is given the lead byte first, so the bytes are swapped: with lead byte 0x81,
    // code 0x4081 becomes 0x8140.
    if (f->kind == FONT_GDI)
        return UI_Is_Lead_Byte(low) ? Get_Char_Width(f, low * 256u + high)
                                    : Get_Char_Width(f, code);
    if ((low & 0x80) || !Proportional(f)) return f->cellWidth;
    return Table_Width(f, low);
}

i32 Font_StringWidth(MemHandle handle, const char* text) {
    if (text == nullptr || text[0] == 0) return 0;
    Font* f = Font_Record(handle);
    if (f == nullptr) return 0;
    const auto* p = reinterpret_cast<const u8*>(text);
    if (!Proportional(f)) return static_cast<i32>((std::strlen(text) + f->spacing) * f->cellWidth);
    i32 width = 0;
    while (*p) {
        u32 code = *p;
        i32 bytes = 1;
        // A lead byte right before the terminator counts as a single byte; taking two would step
        // past the end of the text.
        if (UI_Is_Lead_Byte(*p) && p[1]) {
            code |= static_cast<u32>(p[1]) << 8;
            bytes = 2;
        }
        width += Font_CharWidth(code, handle) + f->spacing;
        p += bytes;
    }
    return width;
}

i32 Font_CharAdvance(MemHandle handle, u32 code) {
    Font* f = Font_Record(handle);
    if (f == nullptr) return 0;
    if (f->kind == FONT_GDI) return Get_Char_Width(f, code) + f->spacing;
    // Bit 15 is the top bit of the lead byte, so such a character takes a whole cell. A single
    // byte never sets it.
    if ((code & 0x8000) || !Proportional(f)) return f->cellWidth + f->spacing;
    return Table_Width(f, static_cast<u8>(code)) + f->spacing;
}

i32 Font_GlyphOffset(MemHandle handle, u32 code) {
    Font* f = Font_Record(handle);
    return f && f->kind == FONT_GDI ? Get_Glyph_Metrics(f, code) : 0;
}

i32 FitText(char* out, const char* text, i32 size, MemHandle font, i32 maximum) {
    if (out == nullptr || text == nullptr || size <= 4 || text[0] == 0) return 0;
    const auto* p = reinterpret_cast<const u8*>(text);
    const auto* end = p + std::min<size_t>(std::strlen(text), static_cast<size_t>(size));
    // Four bytes are kept back, two of them for the closing zeros: a size of 10 leaves room for 6
    // bytes of text.
    const i32 room = size - 4;
    i32 used = 0, width = 0;
    while (p < end && used < room) {
        i32 bytes = 1;
        u32 code = p[0];
        if (UI_Is_Lead_Byte(p[0])) {
            if (p + 1 >= end || p[1] == 0) break;
            // With one byte of room left, a double-byte character ends the copy instead of being
            // split.
            if (used + 2 > room) break;
            bytes = 2;
            code = p[0] * 256u + p[1];
        }
        const i32 advance = Font_CharAdvance(font, code);
        if (width + advance > maximum) break;
        std::memcpy(out + used, p, static_cast<size_t>(bytes));
        used += bytes;
        width += advance;
        p += bytes;
    }
    // Characters that add up to no width, as when the handle has no font record, are dropped; the
    // result is an empty text and still 1.
    if (width == 0) used = 0;
    out[used] = 0;
    out[used + 1] = 0;
    return 1;
}
