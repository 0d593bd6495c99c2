// Strings and characters at a font's cursor, with the one-pixel shadow, and
// strings into a caller's 16-bit buffer.
#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_render.h"
#include "engine/text/string_cache.h"
#include "engine/text/text.h"

namespace {

// The memory-form code of the character at text and its byte count.
u32 Next_Code(const char* text, i32* bytes) {
    auto b0 = static_cast<u8>(text[0]);
    auto b1 = static_cast<u8>(text[1]);
    // A lead byte right before the terminator counts as a single character, so that a loop adding
    // the byte count cannot step over the end of the string.
    if (Font_Is_Lead_Byte(b0) && b1 != 0) {
        *bytes = 2;
        // The first byte goes in the low half: 0xB0 followed by 0xA1 gives 0xA1B0.
        return b0 | (static_cast<u32>(b1) << 8);
    }
    *bytes = 1;
    // A single byte goes in the high half over a filler of 0xFF, so 'A' (0x41) becomes 0x41FF.
    return 0xFFu | (static_cast<u32>(b0) << 8);
}

// Draws in two passes: the shadow one pixel right and down in the shadow
// colour, then the text itself, transparent, over it. The cursor and colour
// are restored between the passes; the main pass's result is returned.
template <typename Pass>
i32 Shadowed(Font* font, MemHandle handle, Pass pass) {
    i16 x = font->cursorX, y = font->cursorY;
    i32 color = font->textColor;
    // Every pass starts from the font's cursor and colour, so both are changed in the record
    // itself. They are put back even when the shadow pass fails, and the cursor then stands where
    // it began.
    font->cursorX = static_cast<i16>(x + 1);
    font->cursorY = static_cast<i16>(y + 1);
    font->textColor = font->shadowColor;
    i32 shadow = pass();
    font->cursorX = x;
    font->cursorY = y;
    font->textColor = color;
    if (!shadow) return 0;
    u8 flags = font->flags;
    Set_Font_Flags(handle, FONT_TRANSPARENT);
    i32 result = pass();
    // Restoring the saved byte, rather than clearing the bit, keeps transparency on for a font
    // that already had it. The cursor is left where the main pass put it.
    font->flags = flags;
    return result;
}

}  // namespace

i32 Draw_Char(MemHandle handle, u32 memoryCode) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    // Font and code are captured once, so the shadow and the main pass render the same character.
    auto pass = [&] { return Font_Render_Char(handle, memoryCode); };
    return (font->flags & FONT_SHADOW) == 0 ? pass() : Shadowed(font, handle, pass);
}

i32 Draw_Next_Char(MemHandle handle, const char* text) {
    i32 bytes = 0;
    u32 code = Next_Code(text, &bytes);
    // Returns the bytes used, 1 or 2, so that a caller can step to the next character; 0 means
    // that drawing failed.
    return Draw_Char(handle, code) ? bytes : 0;
}

i32 Draw_Text_Plain(MemHandle handle, const char* text) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr || text == nullptr) return 0;
    // Under a 3D driver the string goes to the cache without a shadow, which Draw_Text adds. In
    // software each character still gets its shadow in Draw_Char if the flag is set.
    if (Hardware_3D != 0) return Draw_Cached_String(handle, text);
    // The caret is lifted for the whole string, or its saved background would be out of date once
    // characters cover it. Both ways out below put it back, at the cursor's new place.
    bool caret = Font_Caret_Off(handle) != 0;
    i32 count = 0;
    for (const char* p = text; *p != '\0'; ++count) {
        i32 used = Draw_Next_Char(handle, p);
        if (used == 0) {
            if (caret) Font_Caret_On(handle);
            return 0;
        }
        p += used;
    }
    if (caret) Font_Caret_On(handle);
    // Counts characters, not bytes. An empty string gives 0, the same as a failure, and Draw_Text
    // passes that on as 0.
    return count;
}

i32 Draw_Text(MemHandle handle, const char* text) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    // In software Draw_Char already shadows each character, so adding a shadow here as well would
    // draw it twice.
    if ((font->flags & FONT_SHADOW) == 0 || Hardware_3D == 0)
        return Draw_Text_Plain(handle, text) != 0 ? 1 : 0;
    // Under the string cache the whole string is shadowed at once.
    i32 result = Shadowed(font, handle, [&] { return Draw_Text_Plain(handle, text); });
    return result != 0 ? 1 : 0;
}

i32 Draw_Text_To_Buffer(MemHandle handle, const char* text, u16* pixels, i32 x, i32 y, i32 width,
                        i32 height) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr || text == nullptr) return 0;
    // The local x serves as the pen, so the font's cursor is not moved here. If a character fails
    // the result is 0, but those before it are already in the buffer.
    i32 count = 0;
    for (const char* p = text; *p != '\0'; ++count) {
        i32 bytes = 0;
        u32 memoryCode = Next_Code(p, &bytes);
        if (font->kind == FONT_GDI) {
            u32 display = Display_Code(memoryCode);
            // The GDI renderer takes the display form of the code, with only the low byte kept for
            // a single-byte character.
            u32 code = bytes == 2 ? display : (display & 0xFF);
            i32 advance = 0;
            if (!Render_GDI_Char_4444(font, code, pixels, x, y, width, height, &advance, nullptr))
                return 0;
            x += advance;
        } else {
            i32 drawn = 0;
            if (!Render_Char_4444(handle, memoryCode, pixels, x, y, width, height, &drawn))
                return 0;
            // The spacing is added here because this renderer reports only the width drawn, while
            // the GDI advance above is used as it comes.
            x += drawn + font->spacing;
        }
        p += bytes;
    }
    return count;
}

i32 Draw_Text_Box(MemHandle handle, const char* text, u16* pixels, i32 x, i32 y, i32 width,
                  i32 height) {
    Font* font = Resolve_Font(handle);
    if (font == nullptr) return 0;
    if ((font->flags & FONT_SHADOW) == 0)
        return Draw_Text_To_Buffer(handle, text, pixels, x, y, width, height) ? 1 : 0;
    // Two passes as in Shadowed, but the position is passed as an argument, so only the colour has
    // to be swapped and restored. A null text fails in the first pass.
    i32 color = font->textColor;
    font->textColor = font->shadowColor;
    i32 shadow = Draw_Text_To_Buffer(handle, text, pixels, x + 1, y + 1, width, height);
    font->textColor = color;
    if (!shadow) return 0;
    u8 flags = font->flags;
    Set_Font_Flags(handle, FONT_TRANSPARENT);
    i32 result = Draw_Text_To_Buffer(handle, text, pixels, x, y, width, height);
    font->flags = flags;
    return result != 0 ? 1 : 0;
}
