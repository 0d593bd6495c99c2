// The span routines: the per-pixel inner loops of the software rasterizer.
// Each draws one horizontal run of 16-bit pixels on the raster target with
// one fixed pixel operation. They take no arguments: they read the span
// parameters, the target and the texture the rasterizer keeps, and the
// shared colour tables.
#pragma once

#include "platform/types.h"

// Every routine is a straight run of this many pixel steps entered part way,
// so a span costs one computed jump and no per-pixel loop control. 800 is
// the width of the widest video mode.
constexpr i32 SPAN_MAX_PIXELS = 800;

// The span the next routine call draws; written by the scan converter and
// the sprite drawer.
struct SpanParams {
    i32 row = 0;
    i32 first = 0;  // columns, both inclusive
    i32 last = 0;
    i32 u = 0;  // 16.16 texel coordinates at the first pixel (u column, v row)
    i32 v = 0;
    i32 du = 0;  // 16.16 steps per pixel
    i32 dv = 0;
    i32 shade = 0;                // level 0..15 of the shaded spans
    u16 colour = 0;               // screen pixel of the tinted and flat spans
    i32 translucency = 0;         // low 16 bits: level 0..15; bits 4..7: additive level
    const u16* sprite = nullptr;  // the ARGB 4444 texel of the sprite span's first pixel
};

// The page the spans draw on.
struct RasterTarget {
    u8* pixels = nullptr;
    i32 pitch = 0;  // bytes between rows
    i32 width = 0;
    i32 height = 0;
    i32 lastColumn = -1;  // width - 1
    i32 lastRow = -1;     // height - 1
};

// The texture the textured spans read: square, rows of size texels without gaps.
struct RasterTexture {
    const u8* pixels = nullptr;
    i32 log2Size = 0;     // L: 4..8 for sizes 16..256
    i32 columnShift = 0;  // 16 - L: aligns the column coordinate to the top of U
};

extern SpanParams Span_Params;
extern RasterTarget Raster_Target;
extern RasterTexture Raster_Texture;

using SpanRoutine = void (*)();

// Screen-format texels (16-bit, Screen_Format layout).
void Span_Copy();          // t
void Span_Shaded();        // t darkened to the shade level
void Span_Half();          // t and the page averaged
void Span_Tinted();        // the span colour darkened to t's brightness
void Span_Shaded_Blend();  // shaded t blended over the page at the translucency level
void Span_Tinted_Blend();  // tinted t blended over the page at the translucency level
// Untextured.
void Span_Flat_Blend();  // the span colour blended over the page
void Span_Flat_Add();    // the span colour, darkened to the additive level, added to the page
// Shade-byte + colour texels (format 8, three bytes), alpha from the shade byte.
void Span_Alpha_Blend();
void Span_Alpha_Or();
// ARGB 4444 texels read in sequence from Span_Params.sprite, alpha-blended.
void Span_Sprite_4444();
