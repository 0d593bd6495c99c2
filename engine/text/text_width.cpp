// The width in pixels of a string as it would be drawn.
#include "engine/base/lib_error.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_render.h"
#include "engine/text/text.h"

namespace {

i32 Single_Width(const Font* font, u8 c) {
    // Tables start at the font's first character: with firstChar 32, 'A' (65) is entry 33.
    // Characters outside the table have width 0, so they add only the spacing to a string.
    i32 entry = c - font->firstChar;
    if (entry < 0 || entry >= font->singleCount) return 0;
    if (font->kind == FONT_PROPORTIONAL) {
        return font->propTable != nullptr && entry < PROPORTIONAL_GLYPHS
                   ? font->propTable[entry].width
                   : 0;
    }
    // Fonts of other kinds keep one width byte per character, reached through two handles: the
    // block, then its widths.
    auto* block = static_cast<const SingleByteBlock*>(Handle2Ptr(font->singleBlock));
    return block != nullptr ? static_cast<const u8*>(Handle2Ptr(block->widths))[entry] : 0;
}

}  // namespace

i32 Get_Text_Width(MemHandle handle, const char* text) {
    Font* font = Font_Record(handle);
    if (font == nullptr) {
        LibError = LIBERR_BAD_FONT;
        return 0;
    }
    if (text == nullptr) return 0;
    bool proportional = (font->flags & FONT_PROPORTIONAL_ADVANCE) != 0;
    i32 width = 0;
    const auto* p = reinterpret_cast<const u8*>(text);
    // The spacing follows every character, the last included: three fixed cells of 8 with a
    // spacing of 1 give 27.
    while (*p != 0) {
        // Fixed pitch: one cell per character, as drawing advances.
        i32 advance = font->drawWidth;
        i32 bytes = 1;
        if (font->kind == FONT_GDI) {
            bool lead = Font_Is_Lead_Byte(p[0]);
            if (lead) bytes = 2;
            if (proportional) {
                // Here the lead byte is the high one, so 0xB0 0xA1 gives 0xB0A1, the reverse of
                // the order Next_Code builds for drawing.
                u32 code = lead ? (static_cast<u32>(p[0]) << 8) | p[1] : p[0];
                advance = Get_Char_Width(font, code);
            }
        } else if ((p[0] & 0x80) != 0) {
            // Two-byte characters of non-GDI fonts keep the fixed cell width, even with
            // proportional advance.
            bytes = 2;
        } else if (proportional || font->kind == FONT_PROPORTIONAL) {
            advance = Single_Width(font, p[0]);
        }
        width += advance + font->spacing;
        // A lead byte cut off by the terminator has been counted by now; stepping on by two would
        // pass the end of the string.
        if (bytes == 2 && p[1] == 0) break;
        p += bytes;
    }
    return width;
}
