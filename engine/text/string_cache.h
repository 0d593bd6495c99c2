// The string cache used under the 3D drivers: each string is rendered once
// into one small white-on-transparent texture per character, kept in a pool
// of 200 records reused in fixed rotation, and drawn tinted by the driver
// colour. Each glyph takes two blocks of the handle heap, so the glyphs
// held together are bounded by what the heap holds: a string that would
// pass the bound first empties the records built longest ago.
#pragma once

#include "engine/text/font.h"

class Texture;

constexpr int STRING_CACHE_RECORDS = 200;
constexpr int CACHED_STRING_BYTES = 256;
// The cache's glyphs keep at most this share of the heap's handles and
// bytes (1 / the value), leaving the rest to the game.
constexpr u32 STRING_CACHE_HEAP_SHARE = 4;
// Blocks one glyph takes: its pixels and its texture.
constexpr u32 STRING_CACHE_GLYPH_BLOCKS = 2;

struct CachedString {
    i32 cell;
    i32 length;
    i32 glyphCount;
    char text[CACHED_STRING_BYTES];
    const char* textPointer;
    Texture* glyphs[CACHED_STRING_BYTES];
    i32 xOffsets[CACHED_STRING_BYTES];
    MemHandle font;
};

i32 String_Cache_Init();
CachedString* String_Cache_Find(MemHandle font, const char* text);
CachedString* String_Cache_Take();
i32 CachedString_Build(CachedString* record, MemHandle font, const char* text);
i32 CachedString_Render(CachedString* record, MemHandle font);
i32 CachedString_Draw(CachedString* record, i32 x, i32 y, u32 color);
void CachedString_Release(CachedString* record);
i32 Draw_Cached_String(MemHandle font, const char* text);
void String_Cache_Free();
// The glyphs the records hold together, and the most they may hold.
i32 String_Cache_Glyphs();
i32 String_Cache_Glyph_Budget();

// Render states the cache sets (driver numbering).
constexpr i32 RENDER_STATE_DEPTH_MODE = 4;
constexpr i32 RENDER_STATE_TEXTURE_FILTER = 7;
