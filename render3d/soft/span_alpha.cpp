// The span routines with alpha: shade-byte + colour textures and ARGB 4444
// sprites.
#include "render3d/soft/span_body.h"

namespace {

// Runs a step that maps (alpha 0..15, texel colour, page pixel) to the new
// page pixel over a span of three-byte texels.
template <typename Pixel>
void Shade_Byte_Span(Pixel pixel) {
    SpanRun run;
    if (Raster_Texture.pixels == nullptr || !Span_Setup(run)) return;
    SpanCoords c = SpanCoords::Start(run);
    // Only the start row wraps: the texture holds size x 65536 16.16 rows.
    c.v &= (u32{1} << (Raster_Texture.log2Size + 16)) - 1;
    struct Step {
        SpanCoords c;
        const u8* texels;
        Pixel pixel;
        SPAN_INLINE void operator()(u16* d) {
            const u8* t = texels + 3 * c.Next();
            *d = pixel((t[0] & 0x1e) >> 1, static_cast<u16>(t[1] | (t[2] << 8)), *d);
        }
    } step{c, Raster_Texture.pixels, pixel};
    Span_Run(run.dst, run.n, step);
}

}  // namespace

void Span_Alpha_Blend() {
    Shade_Byte_Span([](i32 a, u16 c, u16 d) SPAN_INLINE {
        return static_cast<u16>(Shade_Table[c][a] + Shade_Table[d][15 - a]);
    });
}

void Span_Alpha_Or() {
    Shade_Byte_Span([](i32 a, u16 c, u16 d)
                        SPAN_INLINE { return static_cast<u16>(Shade_Table[c][a] | d); });
}

void Span_Sprite_4444() {
    SpanRun run;
    if (Span_Params.sprite == nullptr || !Span_Setup(run)) return;
    struct Step {
        const u16* texel;
        SPAN_INLINE void operator()(u16* d) {
            u16 t = *texel++;
            i32 a = t >> 12;
            *d = static_cast<u16>(Shade_Table[Pixel4444_Table[t & 0x0fff]][a] +
                                  Shade_Table[*d][15 - a]);
        }
    } step{Span_Params.sprite + run.skipped};
    Span_Run(run.dst, run.n, step);
}
