// Model shapes against their model draw: Shape3X::DrawClipped of a model
// with 20 nodes, lit by 12 point lights and under 100 projected shadows,
// against Model_Draw_Clipped of the same model at the same place, under the
// software 3D driver (800 x 600 x 16).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/ratio.h"
#include "bench/work_dir.h"
#include "effects/shapes/scene_light.h"
#include "effects/shapes/scene_tables.h"
#include "effects/shapes/shape3x.h"
#include "engine/display/display_core.h"
#include "engine/display/driver_table.h"
#include "engine/memory/heap.h"
#include "platform/message.h"
#include "render3d/models/model_draw.h"
#include "tools/formats/mdl_writer.h"
#include "tools/formats/mdm_writer.h"
#include "tools/formats/shp_writer.h"

namespace {

// The fixture writes a small model, its motion and a shape file to disk, then loads the shape
// through Shape3X and the model directly. Lights and shadows go into the shared scene tables, and
// the shape is told to use both. Each pass draws at the same point with the same full-screen clip,
// once through the shape and once through the bare model draw. The gap between the two timings is
// therefore the cost of the shape's own work around the model.
constexpr i32 NODES = 20;
constexpr i32 X = 400, Y = 300;

LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

// A fan of 16 triangles 60 units wide under a root with 20 marker frames.
MdlFrame Model_Root() {
    MdlFrame body;
    body.name = "body";
    MdlMaterial m;
    // 17 vertices run from x = -32 to x = 32 in steps of 4, with y switching between 0 and 40, so
    // neighbouring triples form a zigzag strip.
    for (int i = 0; i <= 16; ++i) {
        MdlVertex v;
        v.x = float(i * 4 - 32);
        v.y = float((i % 2) * 40);
        v.z = float(i % 3);
        body.vertices.push_back(v);
    }
    body.normals = {{0, 0, 1}};
    // i stops at 14, the last value for which vertex i + 2 exists, which makes 15 faces.
    for (int i = 0; i + 2 <= 16; ++i) m.faces.push_back(MdlFace{i, i + 1, i + 2, 0});
    // Copies the material, so its faces must be complete by now.
    body.materials = {m};
    for (int i = 0; i < NODES; ++i) {
        MdlFrame node;
        node.name = "pt" + std::to_string(i);
        node.matrix[9] = float(i);
        body.children.push_back(node);
    }
    MdlFrame root;
    root.name = "root";
    root.children = {body};
    return root;
}

struct ModelFixture {
    ModelFixture() {
        setenv("TORV_BACKEND", "headless", 1);
        // Set before Select_Renderer, which must answer with the software driver or the benchmark
        // aborts.
        setenv("RENDER3D", "SOFTWARE", 1);
        Enter_Bench_Dir("shape3x");
        if (!Init_Mem(32 << 20, 32 << 20, 8000)) std::abort();
        ApplicationRecord app{Proc, nullptr, nullptr, "bench"};
        if (Select_Renderer(Driver_Mode_Lists) != DRIVER_SOFTWARE) std::abort();
        if (!Create_Display(DisplayParams{5, &app, nullptr, 2, 1})) std::abort();
        MdmWriter motion;
        // The track name must match the model's "body" frame.
        motion.frame_count(1).track("body").key(std::nullopt, MdmTranslation{0, 0, 0});
        Shape3xFile file;
        file.frames = file.reportedFrames = 1;
        file.left = -40;
        file.right = 40;
        file.top = 50;
        file.bottom = -5;
        // These names match the marker frames pt0 to pt19 made in Model_Root; change both
        // together.
        for (int i = 0; i < NODES; ++i) file.nodes.push_back("pt" + std::to_string(i));
        // The order matters: all three files are written before the shape loads, and the first
        // failure stops the chain and aborts.
        if (!MdlWriter(Model_Root()).save("MODEL.MDL") || !motion.save("MODEL.MDM") ||
            !file.save("MODEL.SHP") || !shape.Load("MODEL.SHP"))
            std::abort();
        model = Model_Load_MDL("MODEL.MDL");
        if (!model) std::abort();
        CreateSceneLights();
        // The 12 lights stand in a row from x = 340 to x = 450, 20 pixels above the drawing point.
        for (int i = 0; i < 12; ++i)
            AddPointLight(X - 60 + i * 10, Y - 20, 20, 1, 0.8f, 0.6f, 1.0f, 1, 200, nullptr);
        // Fills the table up to SHADOW_MAX; the left edges cycle through x = 370 to 379, so every
        // box spans the drawing point.
        for (int i = 0; i < SHADOW_MAX; ++i)
            AddProjectedShadow(X, Y, 30, Shape::Pack_Point(X - 30 + i % 10, Y - 40),
                               Shape::Pack_Point(X + 30, Y), 0.1f * float(i), 0, nullptr);
        shape.SetLit(1);
        shape.SetReceiveShadows(1);
    }
    Shape3X shape;
    Model* model = nullptr;
};

void BM_Shape3xDrawClipped(benchmark::State& state) {
    static ModelFixture f;
    const u32 ul = Shape::Pack_Point(0, 0), lr = Shape::Pack_Point(799, 599);
    // The bare model draw needs an explicit depth: (600 - 300) * 1.7173 + 1000 = 1515.19.
    // Screen_Height is read after the fixture has created the display.
    const float depth = float(Screen_Height - Y) * 1.7173f + 1000.0f;
    Run_With_Ratio(
        state,
        [&] {
            f.shape.DrawClipped(ul, lr, X, Y);
            benchmark::ClobberMemory();
        },
        [&] {
            Model_Draw_Clipped(f.model, 0, 0, 799, 599, X, Y, depth);
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Shape3xDrawClipped);

}  // namespace
