// Presenting under the software 3D driver (the scratch page copied to the
// show page, 800 x 600 x 16), against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "engine/display/display_core.h"
#include "engine/display/driver_table.h"
#include "engine/memory/heap.h"
#include "platform/message.h"

namespace {
// Times Drv_Present against a memcpy of 960,000 bytes between two ordinary buffers. The fixture is
// built once, on the first entry to the benchmark, and brings up the heap, then the renderer, then
// the display; a step that fails aborts the run, so a half-started driver yields no figure.
constexpr size_t kPageBytes = 800 * 600 * 2;

LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

struct SoftFixture {
    // Filling both buffers here touches their memory before the timing, so the memcpy does not pay
    // for first-time page faults.
    SoftFixture() : a(kPageBytes, 1), b(kPageBytes) {
        setenv("TORV_BACKEND", "headless", 1);
        setenv("RENDER3D", "SOFTWARE", 1);
        if (!Init_Mem(16 << 20, 16 << 20, 1000)) std::abort();
        ApplicationRecord app{Proc, nullptr, nullptr, "bench"};
        if (Select_Renderer(Driver_Mode_Lists) != DRIVER_SOFTWARE) std::abort();
        if (!Create_Display(DisplayParams{5, &app, nullptr, 2, 1})) std::abort();
        // Checked again because Create_Display runs after the renderer was chosen, and the timed
        // call goes through whatever Driver_Table then holds.
        if (Get_Driver_Type() != DRIVER_SOFTWARE) std::abort();
    }
    std::vector<u8> a;
    std::vector<u8> b;
};

void BM_SoftPresent(benchmark::State& state) {
    static SoftFixture f;
    Run_With_Ratio(
        state,
        [&] {
            Driver_Table.Drv_Present();
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(f.b.data(), f.a.data(), kPageBytes);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_SoftPresent);
}  // namespace
