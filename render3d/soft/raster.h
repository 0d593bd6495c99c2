// The software rasterizer: turns screen-space triangles and sprites into
// 16-bit pixels on a locked page for the software 3D driver. Its callers
// hand it integer screen corners, texture coordinates as 16.16 fractions, a
// texture's pixel block and the choice of a span routine. All state is
// global, main thread only.
#pragma once

#include "platform/types.h"
#include "render3d/soft/span.h"

// A vertex record as the rasterizer reads it: records that begin with these
// two fields (the driver's transformed vertices derive from it).
struct RasterCorner {
    i32 x = 0;
    i32 y = 0;
};

// The clip rectangle, bounds inclusive; the software driver stores it.
struct RasterViewport {
    u16 x0 = 0;
    u16 y0 = 0;
    u16 x1 = 0;
    u16 y1 = 0;
};

// Texture coordinates are limited to 0..this (just under 1.0) so an edge at
// 1.0 stays inside the texture.
constexpr i32 RASTER_UV_CAP = 65470;
// Corners must lie within +-this and differ by less than this + 1 in x and
// in y, or the 16.16 edge steps would overflow: such a face is not drawn.
constexpr i32 RASTER_CORNER_LIMIT = 32767;
// Rows of the flat filler's edge tables.
constexpr i32 RASTER_FLAT_ROWS = 800;

extern RasterViewport Raster_Viewport;
// Page_Table entry the flat filler draws into (the driver sets 1).
extern u16 Raster_Flat_Page;
// 1: triangles of either winding are drawn.
extern i32 Raster_Double_Sided;
// The routine the scan converter calls per scanline; Span_Copy at start.
extern SpanRoutine Raster_Span;

// Records the target; pitch in bytes.
void Raster_Set_Target(u8* pixels, i32 width, i32 height, i32 pitch);
// 1 and the texture recorded when size is 16, 32, 64, 128 or 256; else 0
// with the previous texture kept.
i32 Raster_Set_Texture(const u8* pixels, i32 size);
// Chooses the current span routine from the texture format (PixelFormat)
// and the span kind; 1, or the fatal library error 2000095 for a pair
// without a routine.
i32 Raster_Select_Span(i32 format, i32 kind, u16 colour);
void Raster_Set_Translucency(i32 value);
void Raster_Set_Double_Sided(i32 flag);
// Draws one triangle with the current span routine. u and v are three 16.16
// fractions of the texture each (65536 = 1.0); values outside 0..cap are
// limited to it in the caller's arrays.
void Raster_Draw_Triangle(const RasterCorner* a, const RasterCorner* b, const RasterCorner* c,
                          i32 u[3], i32 v[3]);
// Fills one triangle with the colour, opaque, either winding, edges
// inclusive, on the flat-fill page; 1.
i32 Raster_Flat_Triangle(const RasterCorner* a, const RasterCorner* b, const RasterCorner* c,
                         u16 colour);
// Draws the current texture (ARGB 4444, rows of width texels) upright at
// (x, y) with the sprite span.
void Raster_Draw_Sprite_Rows(i32 x, i32 y, i32 width, i32 height);
// 1 when the three corners lie within the limits the edge steps need.
i32 Raster_Corners_Fit(const RasterCorner* a, const RasterCorner* b, const RasterCorner* c);
