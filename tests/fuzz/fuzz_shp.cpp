// Loads arbitrary bytes as a .SHP shape file beside a valid sprite set,
// through the class dispatch and the HINFO reader in both tile modes: the
// sprite class and the textured sprite class (its frames' tiles built from
// the file's tile records) for real, the others as readers of the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "effects/shapes/hinfo.h"
#include "effects/shapes/load_shape.h"
#include "effects/shapes/shape_hmx.h"
#include "effects/shapes/shape_tex.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tools/formats/hmx_writer.h"

namespace {
std::string g_dir;

// Reads its file as the textured classes do before building their own
// drawing data.
class HinfoShape final : public Shape {
  public:
    i32 Load(const char* name) override {
        HinfoFile file;
        if (!Read_Hinfo(name, &file)) return 0;
        Apply_Hinfo_Box(this, file);
        Scale_Hinfo_Box(this, 0.5f);
        return 1;
    }
};

Shape* Make_Hinfo() {
    return new HinfoShape();
}

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("shp");
    fuzz::Reject_On_Fatal_Report();
    if (!Init_Mem(64 << 20, 64 << 20, 60000)) return false;
    Screen_Format = PIXEL_RGB565;
    Build_Pixel_Tables();
    Shape_Class_Hooks = {Make_Shape_HMX, Make_Shape_Tex, Make_Hinfo, Make_Hinfo};
    fuzz::InDir in(g_dir);
    return HmxWriter(2, 2, 0).frame({1, 2, 3, 4}).save("UNIT.HMX");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    FILE* f = std::fopen("FUZZ.SHP", "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (u8 mode : {0, 1}) {
        Frame_Texture_Mode = mode;
        HinfoFile file;
        Read_Hinfo("FUZZ.SHP", &file);
        try {
            delete LoadShape("FUZZ.BMP", mode);
        } catch (const fuzz::Rejected&) {
        }
    }
    return 0;
}
