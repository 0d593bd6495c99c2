// The byte layout of a saved glyph cache (.wnf): 3855 u16 sizes, the
// bitmaps of the non-empty entries in entry order, 3855 glyph metrics of 20
// bytes, the face name (260 bytes), i32 height, bold and italic flags, byte
// cell width, byte cell height, i16 glyph scratch size. Little-endian.
#pragma once

#include "engine/text/font.h"

constexpr u32 WNF_METRICS_BYTES = 20;
constexpr u32 WNF_TAIL_BYTES = FACE_NAME_SIZE + 12 + 4;

struct WnfTail {
    u8 cellWidth;
    u8 cellHeight;
    u16 scratchBytes;
    u32 largestBitmap;
};

enum class WnfRead { Ok, Malformed, NoMemory };

// Fills an empty cache from the file image: every bitmap in its own New_Mem
// block. Sizes are checked against the file, and every bitmap must hold the
// rows its metrics describe; an entry without a bitmap draws nothing. On
// failure the bitmaps made so far stay in the cache for the caller to free.
WnfRead Glyph_Cache_Read(const u8* data, u32 size, GlyphCache* cache, WnfTail& tail);

// Writes one 20-byte metrics record; reads one back.
void Glyph_Metrics_Put(u8* out, const GLYPHMETRICS& metrics);
GLYPHMETRICS Glyph_Metrics_Get(const u8* in);
