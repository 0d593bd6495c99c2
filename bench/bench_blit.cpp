// The run-length blitters against memcpy of the same pixel bytes: the plain
// routine on a solid frame (one run a row) and on a sprite with transparent
// gaps, the paletted routine, and the plain routine cut on every edge. The
// reference copies the frame box row by row into the same page.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/sprites/blit_rle.h"
#include "engine/sprites/hmx.h"
#include "tools/formats/hmx_writer.h"

namespace {

constexpr i32 PAGE_W = 800, PAGE_H = 600;
constexpr i32 FRAME_W = 128, FRAME_H = 128;
constexpr i32 X = 300, Y = 200;

struct Frame {
    std::string file;
    const u8* header() const { return reinterpret_cast<const u8*>(file.data()) + headerAt; }
    const u8* pixels() const { return header() + HMX_FRAME_HEADER_SIZE; }
    std::size_t headerAt;
};

Frame Make_Frame(bool paletted, double gaps) {
    std::mt19937 rng(5);
    std::vector<std::int32_t> px(FRAME_W * FRAME_H);
    for (std::int32_t& p : px) {
        const bool clear = std::uniform_real_distribution<double>(0, 1)(rng) < gaps;
        const std::uint32_t v = rng();
        p = clear      ? HMX_CLEAR
            : paletted ? static_cast<std::int32_t>(v & 255)
                       : Hmx_Pixel(31, static_cast<std::uint16_t>(v));
    }
    // Gaps come in short stretches, as in drawn sprites.
    if (gaps > 0)
        for (std::size_t i = 1; i < px.size(); ++i)
            if (px[i - 1] == HMX_CLEAR && rng() % 4) px[i] = HMX_CLEAR;
    Frame f;
    f.file = HmxWriter(FRAME_W, FRAME_H, paletted ? HMX_FLAGS_PALETTED : 0, "P").frame(px).str();
    f.headerAt = paletted ? 22 : 13;
    return f;
}

struct Page {
    Page() : pixels(PAGE_W * PAGE_H), source(FRAME_W * FRAME_H) {
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        table[1] = reinterpret_cast<u8*>(pixels.data());
        Page_Table = table;
        Page_Pitch = PAGE_W * 2;
        for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<u16>(i * 31);
        for (int i = 0; i < 256; ++i) palette[i] = static_cast<u16>(i * 257);
    }
    // The reference: the frame box's pixel bytes copied row by row.
    void Copy_Box() {
        for (i32 r = 0; r < FRAME_H; ++r)
            std::memcpy(&pixels[(Y + r) * PAGE_W + X], &source[r * FRAME_W], FRAME_W * 2);
        benchmark::DoNotOptimize(pixels.data());
    }
    std::vector<u16> pixels, source;
    u16 palette[256];
    u8* table[2] = {};
};

Page& The_Page() {
    static Page page;
    return page;
}

void BM_Blit_RLE_Solid(benchmark::State& state) {
    Page& page = The_Page();
    static const Frame f = Make_Frame(false, 0);
    Run_With_Ratio(
        state, [&] { Blit_RLE(1, X, Y, f.pixels(), f.header(), FRAME_H); },
        [&] { page.Copy_Box(); });
}

void BM_Blit_RLE_Sprite(benchmark::State& state) {
    Page& page = The_Page();
    static const Frame f = Make_Frame(false, 0.3);
    Run_With_Ratio(
        state, [&] { Blit_RLE(1, X, Y, f.pixels(), f.header(), FRAME_H); },
        [&] { page.Copy_Box(); });
}

void BM_Blit_RLE_Pal_Sprite(benchmark::State& state) {
    Page& page = The_Page();
    static const Frame f = Make_Frame(true, 0.3);
    Run_With_Ratio(
        state, [&] { Blit_RLE_Pal(1, X, Y, f.pixels(), f.header(), FRAME_H, page.palette); },
        [&] { page.Copy_Box(); });
}

void BM_Blit_RLE_Clip_All_Sprite(benchmark::State& state) {
    Page& page = The_Page();
    static const Frame f = Make_Frame(false, 0.3);
    Run_With_Ratio(
        state,
        [&] {
            Blit_RLE_Clip_All(1, X, Y, Y + FRAME_H - 1, X + 8, Y + 8, X + FRAME_W - 9,
                              Y + FRAME_H - 9, f.pixels(), f.header(), FRAME_H);
        },
        [&] { page.Copy_Box(); });
}

BENCHMARK(BM_Blit_RLE_Solid);
BENCHMARK(BM_Blit_RLE_Sprite);
BENCHMARK(BM_Blit_RLE_Pal_Sprite);
BENCHMARK(BM_Blit_RLE_Clip_All_Sprite);

}  // namespace
