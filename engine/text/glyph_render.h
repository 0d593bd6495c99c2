// One character of a font into pixels: at the font's cursor on its page, or
// into a caller's 16-bit buffer. Bitmap fonts build a 1-bit cell (their
// glyph, or a Hangul syllable composed from three jamo glyphs); GDI fonts
// take their glyph from the glyph cache or render it on demand.
#pragma once

#include "engine/text/font.h"

class Texture;

// Character codes: the memory form is the character's bytes read as a
// little-endian u16 (0xFF then c for a single-byte character, lead then
// trail for a double-byte one); the display form swaps them (0xFF00 + c, or
// lead x 256 + trail).
constexpr u32 Display_Code(u32 memoryCode) {
    return ((memoryCode & 0xFF) << 8) | ((memoryCode >> 8) & 0xFF);
}

i32 Font_Render_Char(MemHandle handle, u32 memoryCode);
i32 Font_Render_Prop_Char(Font* font, u32 displayCode);
void Font_New_Line(Font* font);
i32 Font_Advance(Font* font, i32 glyphIndex, u32 displayCode);
i32 Render_Char_4444(MemHandle handle, u32 memoryCode, u16* pixels, i32 x, i32 y, i32 width,
                     i32 height, i32* outWidth);
i32 Render_Char_1555(MemHandle handle, u32 memoryCode, u16* pixels, i32 x, i32 y, i32 width,
                     i32 height, i32* outWidth);
i32 Render_Prop_Char_4444(Font* font, u32 displayCode, u16* pixels, i32 x, i32 y, i32 width,
                          i32 height, i32* outWidth);
i32 Render_Prop_Char_1555(Font* font, u32 displayCode, u16* pixels, i32 x, i32 y, i32 width,
                          i32 height, i32* outWidth);
i32 Draw_Glyph_Texture(Font* font, i32 x, i32 y);

// GDI fonts; codes are c or lead x 256 + trail.
i32 Font_Render_GDI_Char(Font* font, u32 code);
i32 Render_GDI_Char_4444(Font* font, u32 code, u16* pixels, i32 x, i32 y, i32 width, i32 height,
                         i32* outAdvance, i32* outOrigin);
i32 Render_GDI_Char_1555(Font* font, u32 code, u16* pixels, i32 x, i32 y, i32 width, i32 height,
                         i32* outAdvance, i32* outOrigin);
i32 Glyph_Render_GDI(HDC dc, u32 code, GLYPHMETRICS* metrics, u8* buffer, u32 bufferSize);
i32 Draw_Texture_Quad(Texture* texture, i32 side, i32 clipX0, i32 clipY0, i32 clipX1, i32 clipY1,
                      i32 x, i32 y, i32 width, i32 height);
i32 Get_Char_Width(Font* font, u32 code);
i32 Get_Glyph_Metrics(Font* font, u32 code);
