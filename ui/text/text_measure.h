// Measuring and cutting text that mixes single-byte and double-byte
// characters of the running code page, without ever splitting a double-byte
// character.
#pragma once

#include "engine/memory/heap.h"
#include "platform/types.h"

// Whether the byte starts a double-byte character in the running code page.
bool UI_Is_Lead_Byte(u8 byte);

// The width of a character given in text order (first byte low), without
// spacing. A single byte outside the font's width table measures 0.
i32 Font_CharWidth(u32 code, MemHandle font);
i32 Font_StringWidth(MemHandle font, const char* text);
// The advance of a character given lead byte first, spacing included.
i32 Font_CharAdvance(MemHandle font, u32 code);
// The horizontal offset of a GDI font's glyph (lead byte first); 0 for the
// other fonts.
i32 Font_GlyphOffset(MemHandle font, u32 code);

// The longest leading part of text that fits maximum pixels, into out (size
// bytes, at most size - 4 of them characters, ended by two zero bytes).
// 0 for a null pointer, a size of 4 or less or an empty text.
i32 FitText(char* out, const char* text, i32 size, MemHandle font, i32 maximum);
