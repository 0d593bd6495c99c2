// A typical battle frame's RepaintFrame at 800 x 600 on the work page: the
// map view's ground and 300 sprites of the demo's soldier drawn by stand-in
// layers inside the repainted box, a panel rectangle, the box copied to the
// screen; against a plain copy of a whole page. Also counts the heap
// allocations of the frames, which must be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include "bench/ratio.h"
#include "bench/work_dir.h"
#include "control/repaint/refresh_regions.h"
#include "control/repaint/repaint.h"
#include "control/repaint/repaint_layers.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/graphics_mode.h"
#include "engine/display/display_core.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx_draw.h"
#include "platform/message.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_data.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counting replacements; kept out of line so the compiler does not pair a
// new it sees with the free inside.
__attribute__((noinline)) void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kSprites = 300;
constexpr size_t kPageBytes = 800 * 600 * 2;

LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

struct Sprite {
    i32 x, y, frame;
};

HMXSprite unitSet{};
std::vector<Sprite> sprites;

void Draw_View(u32 min, u32 max) {
    const i32 x0 = Point_X(min), y0 = Point_Y(min);
    const i32 x1 = Point_X(max), y1 = std::min<i32>(Point_Y(max), ViewBottom);
    if (y0 > y1) return;
    Driver_Table.Drv_Fill_Rect(1, static_cast<i16>(x0), static_cast<i16>(y0), 0x2945,
                               static_cast<u16>(x1 - x0 + 1), static_cast<u16>(y1 - y0 + 1));
    for (const Sprite& s : sprites)
        HMX_Draw_Clipped(&unitSet, 1, s.x, s.y, x0, y0, x1, y1, s.frame, 1.0f, 1.0f, 1.0f);
}

void Draw_Panel(u32 min, u32 max) {
    const i32 y0 = std::max<i32>(Point_Y(min), ViewBottom + 1), y1 = Point_Y(max);
    if (y0 > y1) return;
    Driver_Table.Drv_Fill_Rect(1, Point_X(min), static_cast<i16>(y0), 0x4208,
                               static_cast<u16>(Point_X(max) - Point_X(min) + 1),
                               static_cast<u16>(y1 - y0 + 1));
}

struct RepaintFixture {
    RepaintFixture() : a(kPageBytes), b(kPageBytes) {
        setenv("TORV_BACKEND", "headless", 1);
        Enter_Bench_Dir("repaint");
        for (const auto& [name, bytes] : Demo_Pack_Files())
            if (name == DEMO_UNIT) std::ofstream(name, std::ios::binary) << bytes;
        if (!Init_Mem(16 << 20, 16 << 20, 4000)) std::abort();
        ApplicationRecord app{Proc, nullptr, nullptr, "bench"};
        if (!Create_Display(DisplayParams{5, &app, nullptr, 2, 0})) std::abort();
        HMX_Init(&unitSet);
        if (!HMX_Load(&unitSet, "UNIT", 0)) std::abort();
        // A crowd spread over the view, some cut by its edges.
        u32 seed = 12345;
        for (int i = 0; i < kSprites; ++i) {
            seed = seed * 1103515245u + 12345u;
            const i32 x = static_cast<i32>(seed >> 8) % 820 - 20;
            const i32 y = static_cast<i32>(seed >> 4) % 480 - 30;
            sprites.push_back({x, y, i % DEMO_UNIT_FRAMES});
        }
        Repaint_Layers.Map_DrawView = Draw_View;
        Repaint_Layers.Redraw_Panel = Draw_Panel;
        displayUsable = 1;
        battleRunning = 1;
        Set_Screen_Layout(5);
        ResetRefreshRegions();
        SetScreenLimits();
    }
    std::vector<u8> a;
    std::vector<u8> b;
};

void BM_RepaintFrame(benchmark::State& state) {
    static RepaintFixture f;
    i32 step = 0;
    long inFrames = 0, frames = 0;
    Run_With_Ratio(
        state,
        [&] {
            const long before = allocations;
            ++frames;
            // One unit's information changed on the panel this frame.
            const i32 x = 300 + (++step & 63);
            AddRefreshRect(Pack_Point(x, 500), Pack_Point(x + 120, 560));
            RepaintFrame();
            inFrames += allocations - before;
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(f.b.data(), f.a.data(), kPageBytes);
            benchmark::ClobberMemory();
        });
    state.counters["allocations_per_frame"] =
        static_cast<double>(inFrames) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_RepaintFrame);

}  // namespace
