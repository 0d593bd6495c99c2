// The 1-bit cell of a .syf character, built in the font's glyph scratch.
#pragma once

#include "engine/text/font.h"

// Kind-0 single-byte glyphs and composed Hangul (display code). On success
// the cell holds drawn width x draw height pixels in rows of ceil(drawn
// width / 8) bytes. 0 with LibError 20001 for a character outside a kind-0
// font.
i32 Build_Syf_Cell(Font* font, u32 displayCode, u32* drawnWidth);

inline bool Is_Single_Byte(u32 displayCode) {
    return (displayCode >> 8) == 0xFF;
}
