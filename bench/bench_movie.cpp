// Decoding a 640 x 480 movie frame, converting it to 5-6-5 and putting it
// on the 2D page, against memcpy of the frame's bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/movie/movie_player.h"
#include "bench/ratio.h"
#include "bench/work_dir.h"
#include "engine/display/display_core.h"
#include "engine/memory/heap.h"
#include "platform/message.h"
#include "tools/formats/movie_writer.h"

namespace {

constexpr std::size_t kMovieFrameBytes = 640 * 480 * 2;
constexpr VideoMode kMovieBenchMode = 8;  // 640 x 480 x 16 in a window

LRESULT Movie_Bench_Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

struct MovieFixture {
    MovieFixture() : a(kMovieFrameBytes), b(kMovieFrameBytes) {
        setenv("TORV_BACKEND", "headless", 1);
        Enter_Bench_Dir("movie");
        MovieSpec spec;
        spec.width = 640;
        spec.height = 480;
        spec.frames = 48;
        spec.toneHertz = 0;
        if (!Write_Movie("BENCH.BIK", spec)) std::abort();
        if (!Init_Mem(16 << 20, 16 << 20, 1000)) std::abort();
        ApplicationRecord app{Movie_Bench_Proc, nullptr, nullptr, "bench"};
        if (!Create_Display(DisplayParams{kMovieBenchMode, &app, nullptr, 2, 0})) std::abort();
        if (!player.Open("BENCH", -1, -1, 1)) std::abort();
    }
    std::vector<u8> a;
    std::vector<u8> b;
    MoviePlayer player;
};

MovieFixture& Movie_Fixture() {
    static MovieFixture f;
    return f;
}

// The movie starts again after its last frame, so every call shows one.
void BM_MovieFrame(benchmark::State& state) {
    MovieFixture& f = Movie_Fixture();
    Run_With_Ratio(
        state,
        [&] {
            if (!f.player.NextFrame()) std::abort();
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(f.b.data(), f.a.data(), kMovieFrameBytes);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_MovieFrame);

}  // namespace
