// Sprite shapes against their blitter: ShapeHMX::DrawClipped of the demo's
// soldier (5-5-5 colours) and of its banner (paletted, team tint set before
// every draw) against HMX_Draw_Clipped of the same frame at the same place.
// A draw must allocate nothing: the game heap's block count and the C
// heap's bytes in use are compared around a thousand draws before the timing.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "bench/work_dir.h"
#include "effects/shapes/shape_hmx.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx_draw.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/pak_writer.h"

namespace {

constexpr i32 PAGE_W = 800, PAGE_H = 600;
// A clip rectangle that cuts the sprites' right edge, as at the view's border.
constexpr i32 CLIP_X0 = 0, CLIP_Y0 = 0, CLIP_X1 = 310, CLIP_Y1 = 475;
constexpr i32 X = 300, Y = 240;

std::vector<u16> Pixels(PAGE_W* PAGE_H);
u8* Table[2];

i32 Lock(i32, i32* pitch) {
    Table[1] = reinterpret_cast<u8*>(Pixels.data());
    Page_Pitch = PAGE_W * 2;
    *pitch = Page_Pitch;
    return 1;
}
i32 Unlock(i32) {
    return 0;
}

struct Fixture {
    Fixture() {
        Enter_Bench_Dir("shape");
        if (!Init_Mem(16 << 20, 16 << 20, 2000)) std::abort();
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        Screen_Width = PAGE_W;
        Screen_Height = PAGE_H;
        Page_Table = Table;
        Driver_Table.Drv_Lock_Page = Lock;
        Driver_Table.Drv_Unlock_Page = Unlock;
        PakWriter pak;
        pak.add("UNIT.HMX", Demo_Unit_Bytes())
            .add("BANNER.HMX", Demo_Banner_Bytes())
            .add("DEMO.CLM", Demo_Palette_Bytes())
            .add("SOLDIER.SHP", Demo_Shape_Of("UNIT", 32, 48, 6, 15, 41).build().str())
            .add("FLAG.SHP", Demo_Shape_Of("BANNER", 40, 32, 4, 2, 31).build().str());
        if (!pak.save("bench.pak") || !Open_Pack("bench")) std::abort();
        if (!soldier.Load("SOLDIER.SHP") || !banner.Load("FLAG.SHP")) std::abort();
        soldier.SetFrame(2);
        banner.SetFrame(1);
    }
    ShapeHMX soldier, banner;
};

Fixture& The_Fixture() {
    static Fixture f;
    return f;
}

template <typename Draw>
void Run(benchmark::State& state, ShapeHMX& shape, Draw&& draw) {
    draw();
    const u32 used = Mem_Get_Used_Blocks();
    const std::size_t bytes = mallinfo2().uordblks;
    for (int i = 0; i < 1000; ++i) draw();
    if (Mem_Get_Used_Blocks() != used || mallinfo2().uordblks != bytes) {
        state.SkipWithError("a draw allocated memory");
        return;
    }
    Run_With_Ratio(state, draw, [&] {
        HMX_Draw_Clipped(&shape.sprite, 1, X - shape.originX, Y - shape.originY, CLIP_X0, CLIP_Y0,
                         CLIP_X1, CLIP_Y1, shape.currentFrame, 255, 255, 255);
        benchmark::ClobberMemory();
    });
}

void BM_ShapeHMX_DrawClipped(benchmark::State& state) {
    ShapeHMX& s = The_Fixture().soldier;
    Run(state, s, [&] {
        s.DrawClipped(Shape::Pack_Point(CLIP_X0, CLIP_Y0), Shape::Pack_Point(CLIP_X1, CLIP_Y1), X,
                      Y);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_ShapeHMX_DrawClipped);

void BM_ShapeHMX_DrawClipped_Tinted(benchmark::State& state) {
    ShapeHMX& s = The_Fixture().banner;
    Run(state, s, [&] {
        s.SetTint(0x00F0A030);
        s.DrawClipped(Shape::Pack_Point(CLIP_X0, CLIP_Y0), Shape::Pack_Point(CLIP_X1, CLIP_Y1), X,
                      Y);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_ShapeHMX_DrawClipped_Tinted);

}  // namespace
