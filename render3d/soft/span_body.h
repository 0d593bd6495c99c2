// The unrolled body shared by the span routines: SPAN_MAX_PIXELS copies of a
// pixel step in one switch, entered at step SPAN_MAX_PIXELS - 1 - n and run
// to the end, so n + 1 pixels cost one computed jump and no loop control.
#pragma once

#include "engine/display/pixel_format.h"
#include "render3d/soft/span.h"

// Forces a pixel step into the unrolled body (lambdas take it after their
// parameter list).
#define SPAN_INLINE __attribute__((always_inline))

// Where a span lands on the target, after the common set-up.
struct SpanRun {
    u16* dst;
    i32 n;        // pixels - 1
    i32 skipped;  // pixels cut at the left edge of the target
};

// The row, columns and length checks every routine starts with; false when
// the span draws nothing.
inline bool Span_Setup(SpanRun& run) {
    const SpanParams& s = Span_Params;
    const RasterTarget& t = Raster_Target;
    if (t.pixels == nullptr || static_cast<u32>(s.row) >= static_cast<u32>(t.height)) return false;
    i32 first = s.first;
    i32 skipped = 0;
    if (first < 0) {
        skipped = -first;
        first = 0;
    }
    i32 last = s.last < t.lastColumn ? s.last : t.lastColumn;
    i32 n = last - first;
    if (n < 0) return false;
    if (n > SPAN_MAX_PIXELS - 1) n = SPAN_MAX_PIXELS - 1;
    run.dst =
        reinterpret_cast<u16*>(t.pixels + static_cast<std::ptrdiff_t>(s.row) * t.pitch) + first;
    run.n = n;
    run.skipped = skipped;
    return true;
}

#if defined(SPAN_LOOPED)
// Sanitizer builds run the same steps in a loop: instrumenting 800 unrolled
// copies of every step took their compiler minutes a file.
template <typename Step>
[[gnu::always_inline]] inline void Span_Run(u16* dst, i32 n, Step& step) {
    for (i32 k = 0; k <= n; ++k) {
        step(dst);
        ++dst;
    }
}
#else
#define SPAN_STEP(k) \
    case (k):        \
        step(dst);   \
        ++dst;       \
        [[fallthrough]];
#define SPAN_STEP4(k) SPAN_STEP(k) SPAN_STEP((k) + 1) SPAN_STEP((k) + 2) SPAN_STEP((k) + 3)
#define SPAN_STEP20(k) \
    SPAN_STEP4(k) SPAN_STEP4((k) + 4) SPAN_STEP4((k) + 8) SPAN_STEP4((k) + 12) SPAN_STEP4((k) + 16)
#define SPAN_STEP100(k) \
    SPAN_STEP20(k)      \
    SPAN_STEP20((k) + 20) SPAN_STEP20((k) + 40) SPAN_STEP20((k) + 60) SPAN_STEP20((k) + 80)

template <typename Step>
[[gnu::always_inline]] inline void Span_Run(u16* dst, i32 n, Step& step) {
    static_assert(SPAN_MAX_PIXELS == 800);
    switch (SPAN_MAX_PIXELS - 1 - n) {
        SPAN_STEP100(0)
        SPAN_STEP100(100)
        SPAN_STEP100(200)
        SPAN_STEP100(300)
        SPAN_STEP100(400)
        SPAN_STEP100(500)
        SPAN_STEP100(600)
        SPAN_STEP100(700)
        default:
            break;
    }
}

#undef SPAN_STEP
#undef SPAN_STEP4
#undef SPAN_STEP20
#undef SPAN_STEP100
#endif

// Texel coordinates of a textured span: the column in the top L bits of U,
// so it wraps around the texture for free; the row in v's integer part.
struct SpanCoords {
    u32 U;
    u32 dU;
    u32 v;
    u32 dv;
    i32 L;
    i32 columnShift;  // 32 - L

    // The coordinates at the span's first drawn pixel.
    static SpanCoords Start(const SpanRun& run) {
        const SpanParams& s = Span_Params;
        const RasterTexture& tex = Raster_Texture;
        u32 u = static_cast<u32>(s.u) + static_cast<u32>(run.skipped) * static_cast<u32>(s.du);
        u32 v = static_cast<u32>(s.v) + static_cast<u32>(run.skipped) * static_cast<u32>(s.dv);
        return SpanCoords{u << tex.columnShift,
                          static_cast<u32>(s.du) << tex.columnShift,
                          v,
                          static_cast<u32>(s.dv),
                          tex.log2Size,
                          32 - tex.log2Size};
    }

    // The texel index of this pixel; moves on to the next.
    [[gnu::always_inline]] u32 Next() {
        u32 index = ((v >> 16) << L) + (U >> columnShift);
        v += dv;
        U += dU;
        return index;
    }
};

// A level 0..15 from a span parameter; values above 15 read as 15.
inline i32 Span_Level(i32 value) {
    i32 level = value & 0xffff;
    return level > 15 ? 15 : level;
}
