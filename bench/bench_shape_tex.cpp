// Textured sprite shapes under the software 3D driver against the sprite
// shape of the same file: ShapeTex::DrawClipped of the demo soldier (its
// tile decoded and uploaded once, then drawn as two triangles a tile into
// the scratch page) against ShapeHMX::DrawClipped of the same frame, clip
// and place.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/ratio.h"
#include "bench/work_dir.h"
#include "effects/shapes/load_shape.h"
#include "effects/shapes/shape_hmx.h"
#include "effects/shapes/shape_tex.h"
#include "engine/display/dd_pages.h"
#include "engine/display/display_core.h"
#include "engine/display/driver_table.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "platform/message.h"
#include "render3d/soft/soft3d_driver.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/pak_writer.h"

namespace {

// A clip rectangle that cuts the sprite's right edge, as at the view's border.
constexpr i32 CLIP_X0 = 0, CLIP_Y0 = 0, CLIP_X1 = 310, CLIP_Y1 = 475;
constexpr i32 X = 300, Y = 240;

LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

struct Fixture {
    Fixture() {
        Enter_Bench_Dir("shape-tex");
        setenv("TORV_BACKEND", "headless", 1);
        setenv("RENDER3D", "SOFTWARE", 1);
        if (!Init_Mem(16 << 20, 16 << 20, 2000)) std::abort();
        ApplicationRecord app{Proc, nullptr, nullptr, "bench"};
        if (Select_Renderer(Driver_Mode_Lists) != DRIVER_SOFTWARE) std::abort();
        if (!Create_Display(DisplayParams{5, &app, nullptr, 2, 1})) std::abort();
        Clear_Screen();
        PakWriter pak;
        pak.add("UNIT.HMX", Demo_Unit_Bytes())
            .add("SOLDIER.SHP", Demo_Shape_Of("UNIT", 32, 48, 6, 15, 41).build().str());
        if (!pak.save("bench.pak") || !Open_Pack("bench")) std::abort();
        if (!sprite.Load("SOLDIER.SHP") || !tex.Load("SOLDIER.SHP")) std::abort();
        sprite.SetFrame(2);
        tex.SetFrame(2);
        Shape_Draw_Page = SOFT3D_SCRATCH_PAGE;
        // Both must put the soldier on the page, or the figures mean nothing.
        if (Drawn_Pixels(sprite) < 200 || Drawn_Pixels(tex) < 200) std::abort();
    }
    static int Drawn_Pixels(Shape& shape) {
        DD_Fill_Rect(SOFT3D_SCRATCH_PAGE, 0, 0, 0, u16(Screen_Width), u16(Screen_Height));
        shape.DrawClipped(Shape::Pack_Point(CLIP_X0, CLIP_Y0), Shape::Pack_Point(CLIP_X1, CLIP_Y1),
                          X, Y);
        i32 pitch = 0;
        if (!Driver_Table.Drv_Lock_Page(SOFT3D_SCRATCH_PAGE, &pitch)) std::abort();
        int drawn = 0;
        for (i32 y = 0; y < Screen_Height; ++y) {
            const u16* row =
                reinterpret_cast<const u16*>(Page_Table[SOFT3D_SCRATCH_PAGE] + y * pitch);
            for (i32 x = 0; x < Screen_Width; ++x) drawn += row[x] != 0;
        }
        Driver_Table.Drv_Unlock_Page(SOFT3D_SCRATCH_PAGE);
        return drawn;
    }
    ShapeHMX sprite;
    ShapeTex tex;
};

void BM_ShapeTex_DrawClipped(benchmark::State& state) {
    static Fixture f;
    const u32 ul = Shape::Pack_Point(CLIP_X0, CLIP_Y0), lr = Shape::Pack_Point(CLIP_X1, CLIP_Y1);
    Run_With_Ratio(
        state,
        [&] {
            f.tex.DrawClipped(ul, lr, X, Y);
            benchmark::ClobberMemory();
        },
        [&] {
            f.sprite.DrawClipped(ul, lr, X, Y);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_ShapeTex_DrawClipped);

}  // namespace
