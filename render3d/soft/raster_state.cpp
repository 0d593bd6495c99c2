// The rasterizer's global state: target, texture, span choice and flags.
#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "render3d/soft/raster.h"

// Holds the globals that the triangle and sprite drawers share with the span routines, and the
// setters that fill them. Selecting a span stores both the routine and the shade or colour it
// needs, so the choice has to be made before the triangle is drawn and stays in force until the
// next one.
SpanParams Span_Params;
RasterTarget Raster_Target;
RasterTexture Raster_Texture;
RasterViewport Raster_Viewport;
u16 Raster_Flat_Page = 0;
i32 Raster_Double_Sided = 0;
SpanRoutine Raster_Span = Span_Copy;

namespace {

constexpr i32 LIBERR_NO_SPAN = 2000095;

// What a span kind of a screen-format texture sets besides its routine.
enum SpanParam { PARAM_NONE, PARAM_SHADE, PARAM_COLOUR };

struct SpanChoice {
    SpanRoutine routine;  // null: no routine for this kind
    SpanParam param;
};

// Indexed by span kind, so the order of the rows matters; kinds 5 and 6 have no routine here.
constexpr SpanChoice SCREEN_SPANS[] = {
    {Span_Shaded, PARAM_SHADE},
    {Span_Half, PARAM_NONE},
    {Span_Tinted, PARAM_COLOUR},
    {Span_Shaded_Blend, PARAM_SHADE},
    {Span_Tinted_Blend, PARAM_COLOUR},
    {nullptr, PARAM_NONE},
    {nullptr, PARAM_NONE},
    {Span_Flat_Blend, PARAM_COLOUR},
    {Span_Flat_Add, PARAM_COLOUR},
};
constexpr i32 SCREEN_SPAN_KINDS = sizeof SCREEN_SPANS / sizeof SCREEN_SPANS[0];

}  // namespace

void Raster_Set_Target(u8* pixels, i32 width, i32 height, i32 pitch) {
    Raster_Target = RasterTarget{pixels, pitch, width, height, width - 1, height - 1};
}

i32 Raster_Set_Texture(const u8* pixels, i32 size) {
    for (i32 log2 = 4; log2 <= 8; ++log2) {
        if (size == (1 << log2)) {
            // A size of 64 is stored as 6 and 10; the triangle drawer shifts its fractions left by
            // the first to get texels.
            Raster_Texture = RasterTexture{pixels, log2, 16 - log2};
            return 1;
        }
    }
    return 0;
}

// The format is tested before the kind: the shade-byte format takes every kind.
i32 Raster_Select_Span(i32 format, i32 kind, u16 colour) {
    if (format == PIXEL_SHADE_RGB) {
        Raster_Span = kind == 5 ? Span_Alpha_Or : Span_Alpha_Blend;
        return 1;
    }
    // The lookup below relies on this check: a kind outside the table, or one with a null routine,
    // must not get past it.
    if (format == PIXEL_PALETTE8 || format != Screen_Format || kind < 0 ||
        kind >= SCREEN_SPAN_KINDS || SCREEN_SPANS[kind].routine == nullptr)
        Abort_With_Lib(LIBERR_NO_SPAN);
    const SpanChoice& choice = SCREEN_SPANS[kind];
    Raster_Span = choice.routine;
    // Light 0..255 is reduced to 16 levels, so 200 becomes 12. A kind without a parameter leaves
    // the earlier shade and colour in place.
    if (choice.param == PARAM_SHADE) Span_Params.shade = (colour >> 4) & 15;
    if (choice.param == PARAM_COLOUR) Span_Params.colour = colour;
    return 1;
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
    // Two corners can each be in range and still lie too far apart: -20000 and 20000 differ by
    // 40000, which times 65536 exceeds 32 bits. The range test comes first, so these subtractions
    // cannot overflow.
    for (i32 i = 0; i < 3; ++i) {
        const RasterCorner* p = corners[i];
        const RasterCorner* q = corners[(i + 1) % 3];
        if (p->x - q->x > RASTER_CORNER_LIMIT || q->x - p->x > RASTER_CORNER_LIMIT) return 0;
        if (p->y - q->y > RASTER_CORNER_LIMIT || q->y - p->y > RASTER_CORNER_LIMIT) return 0;
    }
    return 1;
}
