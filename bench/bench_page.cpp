// Filling and copying an 800 x 600 16-bit page through the driver table,
// against memset and memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "engine/display/display_core.h"
#include "engine/memory/heap.h"
#include "platform/message.h"

namespace {
// Measures the display driver's fill and copy entries on whole pages. Both benchmarks share one
// fixture, built on first use, so the heap and the display are set up once and in that order. Its
// two byte buffers serve only the memset and memcpy references, while the driver calls name their
// pages by number.
constexpr size_t kPageBytes = 800 * 600 * 2;

LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

struct PageFixture {
    PageFixture() : a(kPageBytes), b(kPageBytes) {
        setenv("TORV_BACKEND", "headless", 1);
        if (!Init_Mem(8 << 20, 8 << 20, 1000)) std::abort();
        ApplicationRecord app{Proc, nullptr, nullptr, "bench"};
        if (!Create_Display(DisplayParams{5, &app, nullptr, 2, 0})) std::abort();
    }
    std::vector<u8> a;
    std::vector<u8> b;
};

PageFixture& Fixture() {
    static PageFixture f;
    return f;
}

void BM_PageFill(benchmark::State& state) {
    PageFixture& f = Fixture();
    u32 colour = 0x1234;
    Run_With_Ratio(
        state,
        [&] {
            Driver_Table.Drv_Fill_Rect(1, 0, 0, ++colour, 800, 600);
            benchmark::ClobberMemory();
        },
        [&] {
            // Both sides advance the same counter, so the value changes on every call; memset uses
            // only its low byte, 0x35 for 0x1235.
            std::memset(f.a.data(), static_cast<int>(++colour), kPageBytes);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_PageFill);

void BM_PageCopy(benchmark::State& state) {
    PageFixture& f = Fixture();
    Run_With_Ratio(
        state,
        [&] {
            // Takes the far corner 799, 599, where the fill is given the size 800, 600.
            Driver_Table.Drv_Copy_Rect(0, 1, 0, 0, 799, 599);
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(f.b.data(), f.a.data(), kPageBytes);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_PageCopy);
}  // namespace
