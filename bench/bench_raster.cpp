// The software rasterizer's span routines and triangle fillers against
// memcpy (textured) or memset (flat) of the same pixel bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "render3d/soft/raster.h"

namespace {

// The fixture points the rasterizer's globals at an 800 x 600 page of 16-bit pixels held in a
// vector, and every benchmark here draws into that page. Span benchmarks fill the shared
// Span_Params and call one routine row by row; triangle benchmarks go through the scan converter
// or the flat filler. Each reference writes to a separate buffer with memcpy or memset. Fixture()
// has to run before any drawing, since it sets the target, viewport, texture and pixel tables.
constexpr i32 kWidth = 800;
constexpr i32 kHeight = 600;
constexpr i32 kSpanRows = 256;

struct RasterFixture {
    RasterFixture()
        : page(kWidth * kHeight, 0x1234),
          reference(kWidth * kHeight),
          texture(3 * 256 * 256),
          sprite(kWidth * kSpanRows) {
        // The format is chosen before the pixel tables are built.
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        // Keeps the low byte of each product, giving a repeatable pattern: texel byte 0 is 11, and
        // byte 7 is 270 - 256 = 14.
        for (size_t i = 0; i < texture.size(); ++i) texture[i] = static_cast<u8>(i * 37 + 11);
        for (size_t i = 0; i < sprite.size(); ++i) sprite[i] = static_cast<u16>(i * 7919);
        // Page 1 is the only one with memory behind it, which is why the flat page is set to 1;
        // entry 0 stays null.
        pages[1] = reinterpret_cast<u8*>(page.data());
        Page_Table = pages;
        Page_Count = 2;
        Screen_Width = kWidth;
        Screen_Height = kHeight;
        Raster_Flat_Page = 1;
        Raster_Set_Target(reinterpret_cast<u8*>(page.data()), kWidth, kHeight, kWidth * 2);
        Raster_Viewport = RasterViewport{0, 0, kWidth - 1, kHeight - 1};
        Raster_Set_Texture(texture.data(), 256);
    }
    // The rasterizer's globals hold raw pointers into these vectors, so they must not be resized
    // after the constructor.
    std::vector<u16> page;
    std::vector<u16> reference;
    std::vector<u8> texture;  // large enough for 256 x 256 three-byte texels
    std::vector<u16> sprite;
    u8* pages[2] = {};
};

RasterFixture& Fixture() {
    static RasterFixture f;
    return f;
}

// kSpanRows full-width spans of the routine, against copying or setting the
// same bytes.
void Span_Bench(benchmark::State& state, SpanRoutine routine, bool textured) {
    RasterFixture& f = Fixture();
    SpanParams& p = Span_Params;
    // These settings stay the same for all rows and are set outside the timed part; the row, its
    // ends, the texture start and the sprite pointer change with each span.
    p.shade = 9;
    p.colour = 0x7BEF;
    p.translucency = 0x97;
    p.du = 40000;
    p.dv = 300;
    Run_With_Ratio(
        state,
        [&] {
            for (i32 row = 0; row < kSpanRows; ++row) {
                p.row = row;
                p.first = 0;
                // The last pixel is inclusive, so 0 to 799 covers 800 pixels, matching the 1600
                // bytes of the reference.
                p.last = kWidth - 1;
                p.u = row * 65536;
                p.v = row * 65536 / 2;
                p.sprite = f.sprite.data() + row * kWidth;
                routine();
            }
            benchmark::ClobberMemory();
        },
        [&] {
            for (i32 row = 0; row < kSpanRows; ++row) {
                u16* to = f.reference.data() + row * kWidth;
                if (textured) {
                    std::memcpy(to, f.sprite.data() + row * kWidth, kWidth * 2);
                } else {
                    std::memset(to, row, kWidth * 2);
                }
            }
            benchmark::ClobberMemory();
        });
}

// The routine's name serves both as the function to time and as part of the benchmark's name. The
// flag chooses the reference: true for memcpy, false for memset.
#define SPAN_BENCH(name, textured)            \
    void BM_##name(benchmark::State& state) { \
        Span_Bench(state, name, textured);    \
    }                                         \
    BENCHMARK(BM_##name);

SPAN_BENCH(Span_Copy, true)
SPAN_BENCH(Span_Shaded, true)
SPAN_BENCH(Span_Half, true)
SPAN_BENCH(Span_Tinted, true)
SPAN_BENCH(Span_Shaded_Blend, true)
SPAN_BENCH(Span_Tinted_Blend, true)
SPAN_BENCH(Span_Flat_Blend, false)
SPAN_BENCH(Span_Flat_Add, false)
SPAN_BENCH(Span_Alpha_Blend, true)
SPAN_BENCH(Span_Alpha_Or, true)
SPAN_BENCH(Span_Sprite_4444, true)

// The large triangle's rows: the first and last pixel the scan converter draws.
std::vector<std::pair<i32, i32>> Triangle_Rows;
void Record_Row() {
    Triangle_Rows[Span_Params.row] = {Span_Params.first, Span_Params.last};
}

const RasterCorner kTop{400, 0}, kRight{799, 599}, kLeft{0, 599};

void BM_Raster_Draw_Triangle(benchmark::State& state) {
    RasterFixture& f = Fixture();
    // A last pixel of -1 marks a row as empty, so rows the scan converter never reports are
    // skipped by the reference.
    Triangle_Rows.assign(kHeight, {0, -1});
    // One untimed draw with the recording hook captures each row's extent. Span_Copy must be put
    // back afterwards, or the timed draws would record rows instead of drawing pixels.
    Raster_Span = Record_Row;
    i32 u[3] = {0, 65536, 0}, v[3] = {0, 65536, 65536};
    Raster_Draw_Triangle(&kTop, &kRight, &kLeft, u, v);
    Raster_Span = Span_Copy;
    Run_With_Ratio(
        state,
        [&] {
            Raster_Draw_Triangle(&kTop, &kRight, &kLeft, u, v);
            benchmark::ClobberMemory();
        },
        [&] {
            // The texture's 196,608 bytes hold 98,304 pixels. The furthest row starts at 255 * 256
            // = 65,280, so even a full 800-pixel copy stays inside.
            const u16* from = reinterpret_cast<const u16*>(f.texture.data());
            for (i32 row = 0; row < kHeight; ++row) {
                auto [first, last] = Triangle_Rows[row];
                if (last >= first)
                    std::memcpy(f.reference.data() + row * kWidth + first, from + (row % 256) * 256,
                                (last - first + 1) * 2);
            }
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Raster_Draw_Triangle);

void BM_Raster_Flat_Triangle(benchmark::State& state) {
    RasterFixture& f = Fixture();
    Run_With_Ratio(
        state,
        [&] {
            // Both bytes of the colour are 0x55, so the bytewise memset of the reference writes
            // the same pixel value.
            Raster_Flat_Triangle(&kTop, &kRight, &kLeft, 0x5555);
            benchmark::ClobberMemory();
        },
        [&] {
            // The same rows, both ends inclusive, as the filler draws them.
            for (i32 row = 0; row < kHeight; ++row) {
                i32 half = row * 400 / 599;
                std::memset(f.reference.data() + row * kWidth + 400 - half, 0x55,
                            (2 * half + 1) * 2);
            }
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Raster_Flat_Triangle);

}  // namespace
