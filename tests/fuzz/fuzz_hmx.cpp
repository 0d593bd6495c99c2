// Loads arbitrary bytes as a .HMX sprite set in each way the engine loads
// sets, then runs every decoder into guarded buffers and every draw function
// into a guarded 800x600 page, checking the guards after each call.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/sprites/palette.h"
#include "tests/engine/sprite_test_page.h"
#include "tests/fuzz/fuzz_work_dir.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/pak_writer.h"

namespace {
// Files go to a folder of their own, named by absolute path: libFuzzer reads
// and writes its corpus folders by relative path, so the working folder
// stays put. The palettes that paletted seeds name live in a pack.
std::string g_setPath;

bool Setup() {
    const std::string pattern = fuzz::Make_Work_Dir("hmx");
    g_setPath = pattern + "/FUZZ";
    if (!Init_Mem(64 << 20, 64 << 20, 60000)) return false;
    const std::string pack = pattern + "/PALS.PAK";
    PakWriter()
        .add("P.CLM", ClmWriter().fill([](int i) { return i * 0x050301u; }).marker(0).build().str())
        .add("Q.CLM", ClmWriter().marker(250).build().str())
        .save(pack);
    if (Open_Pack(pack.c_str()) == 0) return false;
    Screen_Format = PIXEL_RGB565;
    Build_Pixel_Tables();
    return true;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

// A buffer of n bytes with guard bytes on both sides.
struct GuardedBuffer {
    static constexpr std::size_t GUARD = 64;
    explicit GuardedBuffer(std::size_t n) : bytes(n + 2 * GUARD, 0x5A), size(n) {}
    u8* data() { return bytes.data() + GUARD; }
    bool intact() const {
        auto clean = [](u8 b) { return b == 0x5A; };
        return std::all_of(bytes.begin(), bytes.begin() + GUARD, clean) &&
               std::all_of(bytes.begin() + GUARD + size, bytes.end(), clean);
    }
    std::vector<u8> bytes;
    std::size_t size;
};

void Decode_All(const HMXSprite& set, i32 frame) {
    const i32 w = set.width, h = set.height;
    const i32 windows[][4] = {{0, 0, std::min(w, 64), std::min(h, 64)},
                              {w / 2, h / 2, 17, 9},
                              {w > 0 ? w - 1 : 0, h > 0 ? h - 1 : 0, 3, 3},
                              {1, 2, 0, 5}};
    for (const auto& win : windows) {
        const std::size_t n = static_cast<std::size_t>(std::max(win[2], 0)) *
                              static_cast<std::size_t>(std::max(win[3], 0));
        GuardedBuffer words(n * 2), pal(n), shade(n * 3);
        HMX_Decode_Frame(&set, reinterpret_cast<u16*>(words.data()), win[0], win[1], win[2], win[3],
                         frame);
        HMX_Decode_Frame_Pal(&set, pal.data(), win[0], win[1], win[2], win[3], frame);
        HMX_Decode_Frame_Shade(&set, shade.data(), win[0], win[1], win[2], win[3], frame);
        Check(words.intact() && pal.intact() && shade.intact());
    }
}

i32 Clamp(i64 v) {
    return static_cast<i32>(std::clamp<i64>(v, INT32_MIN, INT32_MAX));
}

void Draw_All(HMXSprite& set, sprite_test::GuardedPage& page, i32 frame) {
    const i64 w = set.width, h = set.height;
    const i32 spots[][2] = {{0, 0},
                            {Clamp(800 - w), Clamp(600 - h)},
                            {Clamp(-w / 2), Clamp(-h / 2)},
                            {790, 590},
                            {50, 50}};
    const i32 clips[][4] = {{0, 0, 799, 599}, {100, 100, 300, 200}, {60, 0, 60, 599}};
    for (const auto& at : spots) {
        const i32 x = at[0], y = at[1];
        HMX_Draw(&set, 1, x, y, frame);
        HMX_Draw_Grey(&set, 1, x, y, frame);
        HMX_Draw_Blend(&set, 1, x, y, frame);
        for (const auto& c : clips) {
            HMX_Draw_Clipped(&set, 1, x, y, c[0], c[1], c[2], c[3], frame, 255, 255, 255);
            HMX_Draw_Clipped(&set, 1, x, y, c[0], c[1], c[2], c[3], frame, 10, 200, 90);
            HMX_Draw_Grey_Clipped(&set, 1, x, y, c[0], c[1], c[2], c[3], frame);
            HMX_Draw_Half_Clipped(&set, 1, x, y, c[0], c[1], c[2], c[3], frame);
            HMX_Draw_Blend_Clipped(&set, 1, x, y, c[0], c[1], c[2], c[3], frame, 0, 0, 0);
            HMX_Draw_Pal_Half_Clipped(&set, 1, x, y, c[0], c[1], c[2], c[3], frame, 0, 255, 255,
                                      255);
            HMX_Draw_Light_Clipped(&set, 1, x, y, c[0], c[1], c[2], c[3], frame, 0, 0, 0);
            Check(page.guards_intact());
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    Check(ready);
    FILE* f = std::fopen((g_setPath + ".HMX").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    Driver_Type = size % 2 ? DRIVER_SOFTWARE : DRIVER_NONE;
    // One page for the whole run: building it costs more than a draw.
    static sprite_test::GuardedPage page;
    for (int kind = 0; kind < 3; ++kind) {
        HMXSprite set;
        HMX_Init(&set);
        const i32 loaded = kind == 0 ? HMX_Load_Screen(&set, g_setPath.c_str())
                                     : HMX_Load(&set, g_setPath.c_str(), kind - 1);
        if (loaded) {
            const i32 frames[] = {-1, 0, 1, set.frameCount - 1, set.frameCount};
            for (i32 frame : frames) {
                Decode_All(set, frame);
                Draw_All(set, page, frame);
            }
        }
        HMX_Free(&set);
    }
    Palette_Free_All();
    return 0;
}
