// Reads arbitrary bytes as a .WRF point table, then lets a projected shadow
// fall on every triangle read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/shape/shape.h"
#include "effects/shapes/point_table.h"
#include "effects/shapes/scene_tables.h"
#include "engine/display/display_state.h"
#include "engine/memory/heap.h"
#include "render3d/images/tiled_image.h"
#include "tests/fuzz/fuzz_fatal.h"

namespace {
// Each input is written to FUZZ.WRF in the scratch folder and read back from there. Setup runs
// once, through the function-local static, and leaves a heap, a driver table of stubs and one
// registered shadow that all later inputs reuse.
std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("wrf");
    fuzz::Reject_On_Fatal_Report();
    if (!Init_Mem(64 << 20, 64 << 20, 60000)) return false;
    // The stubs draw nothing and the two that return a value answer 1, so shadows go through the
    // drawing path without a display.
    Driver_Table.Drv_Set_Render_State = [](i32, u32) { return 1; };
    Driver_Table.Drv_Set_Color = [](float, float, float, i32) {};
    Driver_Table.Drv_Draw_Triangle = [](MeshVertex*, MeshVertex*, MeshVertex*) { return 1; };
    Shape caster;
    AddProjectedShadow(0, 0, 10, Shape::Pack_Point(-400, -400), Shape::Pack_Point(400, 400), 1.0f,
                       0, &caster);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    FILE* f = std::fopen("FUZZ.WRF", "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    i32 count = 0;
    // The table is asked for by the shape's name, FUZZ.SHP, while the bytes lie in FUZZ.WRF.
    PointTriangle* table = ReadPointTable("FUZZ.SHP", &count);
    if (table) {
        Shape receiver;
        // The receiver's box, -20 to 20, is far smaller than the caster's, -400 to 400.
        receiver.boxLeft = -20;
        receiver.boxTop = -20;
        receiver.boxRight = 20;
        receiver.boxBottom = 20;
        TiledImage none{};
        DrawReceivedShadows(receiver, table, count, &none, TileClip{0, 0, 639, 479}, 0, 0);
    }
    Free_Point_Table(table);
    return 0;
}
