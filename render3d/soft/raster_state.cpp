// The rasterizer's global state: target, texture, span choice and flags.
#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "render3d/soft/raster.h"

SpanParams Span_Params;
RasterTarget Raster_Target;
RasterTexture Raster_Texture;
RasterViewport Raster_Viewport;
u16 Raster_Flat_Page = 0;
i32 Raster_Double_Sided = 0;
SpanRoutine Raster_Span = Span_Copy;

namespace {
constexpr i32 LIBERR_NO_SPAN = 2000095;
}

void Raster_Set_Target(u8* pixels, i32 width, i32 height, i32 pitch) {
    Raster_Target = RasterTarget{pixels, pitch, width, height, width - 1, height - 1};
}

i32 Raster_Set_Texture(const u8* pixels, i32 size) {
    for (i32 log2 = 4; log2 <= 8; ++log2) {
        if (size == (1 << log2)) {
            Raster_Texture = RasterTexture{pixels, log2, 16 - log2};
            return 1;
        }
    }
    return 0;
}

i32 Raster_Select_Span(i32 format, i32 kind, u16 colour) {
    if (format == PIXEL_SHADE_RGB) {
        Raster_Span = kind == 5 ? Span_Alpha_Or : Span_Alpha_Blend;
        return 1;
    }
    if (format == PIXEL_PALETTE8 || format != Screen_Format) Abort_With_Lib(LIBERR_NO_SPAN);
    const i32 level = (colour >> 4) & 15;
    switch (kind) {
        case 0:
            Raster_Span = Span_Shaded;
            Span_Params.shade = level;
            return 1;
        case 1:
            Raster_Span = Span_Half;
            return 1;
        case 2:
            Raster_Span = Span_Tinted;
            Span_Params.colour = colour;
            return 1;
        case 3:
            Raster_Span = Span_Shaded_Blend;
            Span_Params.shade = level;
            return 1;
        case 4:
            Raster_Span = Span_Tinted_Blend;
            Span_Params.colour = colour;
            return 1;
        case 7:
            Raster_Span = Span_Flat_Blend;
            Span_Params.colour = colour;
            return 1;
        case 8:
            Raster_Span = Span_Flat_Add;
            Span_Params.colour = colour;
            return 1;
        default:
            Abort_With_Lib(LIBERR_NO_SPAN);
    }
}

void Raster_Set_Translucency(i32 value) {
    Span_Params.translucency = value;
}

void Raster_Set_Double_Sided(i32 flag) {
    Raster_Double_Sided = flag;
}

i32 Raster_Corners_Fit(const RasterCorner* a, const RasterCorner* b, const RasterCorner* c) {
    const RasterCorner* corners[3] = {a, b, c};
    for (const RasterCorner* p : corners) {
        if (p->x < -RASTER_CORNER_LIMIT || p->x > RASTER_CORNER_LIMIT) return 0;
        if (p->y < -RASTER_CORNER_LIMIT || p->y > RASTER_CORNER_LIMIT) return 0;
    }
    for (i32 i = 0; i < 3; ++i) {
        const RasterCorner* p = corners[i];
        const RasterCorner* q = corners[(i + 1) % 3];
        if (p->x - q->x > RASTER_CORNER_LIMIT || q->x - p->x > RASTER_CORNER_LIMIT) return 0;
        if (p->y - q->y > RASTER_CORNER_LIMIT || q->y - p->y > RASTER_CORNER_LIMIT) return 0;
    }
    return 1;
}
