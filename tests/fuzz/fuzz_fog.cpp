// Loads arbitrary bytes as the fog grid's part of a saved game over a small
// map, then asks every query of every cell and draws the whole grid. Each
// input loads or is refused; a loaded grid never reads past the frame table
// and never stops the program while it is drawn.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "core/shape/shape.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"

namespace {

constexpr i32 W = 6;
constexpr i32 H = 3;

class Pieces final : public Shape {
  public:
    Pieces() { frameCount = 55; }
};

std::string g_savePath;
Pieces g_pieces;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("fog") + "/FUZZ";
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    Fog_Shape = &g_pieces;
    return true;
}

void Query_All() {
    for (i32 cy = 0; cy < H; ++cy)
        for (i32 cx = 0; cx < W; ++cx) {
            if (Fog_GetCellSight(Pack_XY(cx, cy)) > 12) std::abort();
            u32 found = 0;
            Fog_Grid->FindRememberedStructure(cx, cy, 1, &found);
        }
    Fog_Draw(Pack_XY(0, 0), Pack_XY(W * 32 - 1, H * 32 - 1), Pack_XY(0, 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::Save_As_Block(g_savePath, 1000, data, size);
    Fog_Create(W, H, 1);
    SaveLoadManager s;
    bool loaded = false;
    if (s.Open4Load(g_savePath.c_str()) == 1 && s.GotoBlock(1000)) {
        try {
            loaded = Fog_SL(&s) != 0;
        } catch (const fuzz::Rejected&) {
        }
    }
    s.Close();
    // A grid the load accepted must be drawable: a fatal stop while it is
    // drawn is a finding, not a rejection.
    if (loaded) {
        try {
            Query_All();
        } catch (const fuzz::Rejected&) {
            std::fprintf(stderr, "fuzz_fog: a fatal stop while the loaded grid was drawn\n");
            std::abort();
        }
    }
    Fog_Free();
    return 0;
}
