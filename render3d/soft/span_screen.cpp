// The span routines over screen-format textures.
#include "render3d/soft/span_body.h"

namespace {

// Runs a step that maps (texel, page pixel) to the new page pixel over the span.
template <typename Pixel>
void Screen_Span(Pixel pixel) {
    SpanRun run;
    // Span_Setup fills run, so nothing below may execute when it fails; with no texture or no span
    // the page stays as it is.
    if (Raster_Texture.pixels == nullptr || !Span_Setup(run)) return;
    struct Step {
        SpanCoords c;
        const u16* texels;
        Pixel pixel;
        [[gnu::always_inline]] void operator()(u16* d) { *d = pixel(texels[c.Next()], *d); }
    } step{SpanCoords::Start(run), reinterpret_cast<const u16*>(Raster_Texture.pixels), pixel};
    Span_Run(run.dst, run.n, step);
}

}  // namespace

void Span_Copy() {
    Screen_Span([](u16 t, u16) SPAN_INLINE { return t; });
}

void Span_Shaded() {
    // The mask keeps the column within 0 to 15 whatever the parameter holds; 17 becomes 1.
    const i32 s = Span_Params.shade & 15;
    Screen_Span([s](u16 t, u16) SPAN_INLINE { return Shade_Table[t][s]; });
}

void Span_Half() {
    const u16 m = Half_Mask;
    // Each half is at most 0x7FFF, so the sum is at most 0xFFFE and fits 16 bits.
    Screen_Span([m](u16 t, u16 d)
                    SPAN_INLINE { return static_cast<u16>(((t & m) >> 1) + ((d & m) >> 1)); });
}

void Span_Tinted() {
    const u16 c = Span_Params.colour;
    // The texel only selects a column in the row of colour c; its own colour does not reach the
    // page.
    Screen_Span([c](u16 t, u16) SPAN_INLINE { return Shade_Table[c][Luma_Table[t]]; });
}

void Span_Shaded_Blend() {
    const i32 s = Span_Params.shade & 15;
    const i32 level = Span_Level(Span_Params.translucency);
    Screen_Span([s, level](u16 t, u16 d) SPAN_INLINE {
        // The two columns add to 15, so a level of 10 for the shaded texel leaves 5 for the page
        // pixel.
        return static_cast<u16>(Shade_Table[Shade_Table[t][s]][level] + Shade_Table[d][15 - level]);
    });
}

void Span_Tinted_Blend() {
    const u16 c = Span_Params.colour;
    const i32 level = Span_Level(Span_Params.translucency);
    Screen_Span([c, level](u16 t, u16 d) SPAN_INLINE {
        return static_cast<u16>(Shade_Table[Shade_Table[c][Luma_Table[t]]][level] +
                                Shade_Table[d][15 - level]);
    });
}
