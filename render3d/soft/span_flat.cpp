// The untextured span routines.
#include "render3d/soft/span_body.h"

// Draws runs of one colour over the page through lookup tables. Both routines let Span_Setup clip
// the run, work out what stays constant, then hand a per-pixel step to Span_Run. Blending weights
// the colour by the level and the page by the rest of 15, so level 5 keeps the page at 10.
void Span_Flat_Blend() {
    SpanRun run;
    if (!Span_Setup(run)) return;
    const i32 level = Span_Level(Span_Params.translucency);
    struct Step {
        u16 source;
        i32 keep;
        SPAN_INLINE void operator()(u16* d) {
            *d = static_cast<u16>(source + Shade_Table[*d][keep]);
        }
    } step{Shade_Table[Span_Params.colour][level], 15 - level};
    Span_Run(run.dst, run.n, step);
}

void Span_Flat_Add() {
    SpanRun run;
    if (!Span_Setup(run)) return;
    // The level sits in bits 4 to 7, so a translucency of 200 (0xC8) gives 12.
    const u16 s = Shade_Table[Span_Params.colour][(Span_Params.translucency & 0xf0) >> 4];
    struct Step {
        u32 rMask, gMask, bMask;
        u8 rShift, gShift, bShift;
        const u8* rAdd;  // Add_Table rows of the span colour's components
        const u8* gAdd;
        const u8* bAdd;
        SPAN_INLINE void operator()(u16* d) {
            u32 p = *d;
            *d = static_cast<u16>((rAdd[(p & rMask) >> rShift] << rShift) |
                                  (gAdd[(p & gMask) >> gShift] << gShift) |
                                  (bAdd[(p & bMask) >> bShift] << bShift));
        }
    };
    // Add_Table [d][s] is read as a column of s over every d.
    u8 columns[3][32];
    const u32 masks[3] = {static_cast<u32>(Red_Mask), static_cast<u32>(Green_Mask),
                          static_cast<u32>(Blue_Mask)};
    const u8 shifts[3] = {Red_Shift, Green_Shift, Blue_Shift};
    for (i32 k = 0; k < 3; ++k) {
        // The source component is fixed for the whole span, so its column is gathered once and
        // each pixel needs only one lookup per component.
        u32 component = (s & masks[k]) >> shifts[k];
        for (i32 dc = 0; dc < 32; ++dc) columns[k][dc] = Add_Table[dc][component];
    }
    Step step{masks[0],  masks[1],   masks[2],   shifts[0], shifts[1],
              shifts[2], columns[0], columns[1], columns[2]};
    Span_Run(run.dst, run.n, step);
}
