// 1-bit glyph cells (rows of ceil(width / 8) bytes, most significant bit
// leftmost), the Johab composition rule of Hangul syllables and the 16-bit
// glyph expansions used for textures and caller buffers.
#pragma once

#include "platform/types.h"

void Glyph_Or_Shifted(u8* dst, const u8* src, u32 dstRowBytes, u32 srcRowBytes, u32 rows,
                      u32 shift);
void Glyph_Shift_Down(u8* buffer, u32 rowBytes, u32 rows, u32 n);
void Glyph_Compact_Rows(u8* buffer, u32 oldWidth, u32 rows, u32 newWidth);
// The 4-neighbour outline of the glyph without the glyph itself; the last
// row keeps its own pixels.
void Glyph_Outline(u8* dst, const u8* src, u32 width, u32 rows);
u32 Fill_Bytes(u8* dst, u8 value, u32 n);

// Colour 0x00RRGGBB to ARGB 4444 with the given alpha byte, or ARGB 1555.
u16 To_ARGB4444(u32 color, u8 alpha);
u16 To_ARGB1555(u32 color);

// Writes width x rows pixels at (x, y) of a 16-bit buffer whose rows are
// `stride` pixels: set bits in the text colour, clear bits in the background
// colour unless transparent. Returns the bitmap's row bytes.
u32 Expand_Glyph_4444(u16* pixels, i32 x, i32 y, i32 stride, const u8* bitmap, u32 width, u32 rows,
                      u32 textColor, u32 backColor, i32 transparent);
u32 Expand_Glyph_1555(u16* pixels, i32 x, i32 y, i32 stride, const u8* bitmap, u32 width, u32 rows,
                      u32 textColor, u32 backColor, i32 transparent);

// The glyph of each jamo section for a Johab code: 0 or -2 mean the blank
// glyph 0. A code whose fields are not valid jamo gives three blanks.
void Hangul_Jamo_Indices(u32 code, i32* initial, i32* vowel, i32* final);
