// Loads arbitrary bytes as a .CLM palette under each driver kind, applies
// every palette effect, and draws a paletted sprite set through it into a
// guarded page.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/sprites/palette.h"
#include "tests/engine/sprite_test_page.h"
#include "tests/fuzz/fuzz_work_dir.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/pak_writer.h"

namespace {
// The palette reaches the engine inside a pack named by absolute path, so
// that the working folder, where libFuzzer keeps its corpus, stays put.
std::string g_packPath;
std::string g_sprite;

u16 Make_Pixel(i32 r, i32 g, i32 b) {
    return static_cast<u16>(DD_Make_Pixel(r, g, b));
}

bool Setup() {
    g_packPath = fuzz::Make_Work_Dir("clm") + "/CLM.PAK";
    if (!Init_Mem(64 << 20, 64 << 20, 60000)) return false;
    if (!DD_Create(nullptr, 0, 0, nullptr)) return false;
    Screen_Format = PIXEL_BGR565;
    Build_Pixel_Tables();
    Driver_Table.Drv_Make_Pixel = Make_Pixel;
    std::vector<std::int32_t> px(16 * 16);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::int32_t>(i % 256);
    g_sprite = HmxWriter(16, 16, HMX_FLAGS_PALETTED, "F").frame(px).str();
    return true;
}

void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    Check(ready);
    const std::string clm(reinterpret_cast<const char*>(data), size);
    PakWriter().add("F.CLM", clm).add("S.HMX", g_sprite).save(g_packPath);
    const i32 pack = Open_Pack(g_packPath.c_str());
    Check(pack != 0);

    const i32 drivers[] = {DRIVER_NONE, DRIVER_DIRECT3D, DRIVER_SOFTWARE};
    const u8 v = size > 0 ? data[size / 2] : 0;
    // One page for the whole run: building it costs more than a draw.
    static sprite_test::GuardedPage page;
    for (i32 driver : drivers) {
        Driver_Type = driver;
        Paletted_Textures_Available = v & 1;
        Palettes_Have_Alpha = v & 2;
        HMXSprite set;
        HMX_Init(&set);
        if (HMX_Load(&set, "S", 0)) {
            Palette* p = set.palette;
            p->Tint(v, 255 - v, 128);
            p->Tint(v, 255 - v, 128);
            p->Grey();
            p->Scale(v, 2.0f * v, 255);
            p->Colorize(v, v, 255 - v);
            p->Get_DD_Palette();
            HMX_Draw(&set, 1, 0, 0, 0);
            HMX_Draw_Grey_Clipped(&set, 1, -3, -3, 0, 0, 10, 10, 0);
            HMX_Draw_Clipped(&set, 1, 790, 590, 0, 0, 799, 599, 0, v, 255, 0);
            HMX_Draw_Pal_Half_Clipped(&set, 1, 5, 5, 0, 0, 799, 599, 0, 0, 255, 255, 255);
            p->Restore();
            Check(p->active == p->base && page.guards_intact());
        }
        HMX_Free(&set);
        Palette_Free_All();
    }
    Close_Pack_Number(pack);
    return 0;
}
