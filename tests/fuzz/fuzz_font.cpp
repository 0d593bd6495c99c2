// Loads arbitrary bytes as a .syf or .wnf font and draws an arbitrary byte
// string with it (broken lead bytes, invalid Johab codes) under code page 949
// or 1252: onto a software page, into a 16-bit buffer, and measured.
//
// Input: byte 0 chooses (bit 0: .wnf, bit 1: code page 949, bits 2..5: the
// style flags transparent, outline, proportional, shadow, bit 6: a 3D driver
// and the string cache); byte 1 is the length of the text that follows; the
// rest is the font file.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "engine/text/string_cache.h"
#include "engine/text/text.h"
#include "engine/textures/texture.h"
#include "tests/fuzz/fuzz_page.h"
#include "tests/fuzz/fuzz_work_dir.h"

namespace {

constexpr i32 PAGE_W = 64, PAGE_H = 32;
std::string g_fontPath;

// The 3D entries the string cache uses; a texture's driver copy is itself.
void Use_3D_Driver(bool on) {
    Hardware_3D = on ? 1 : 0;
    Driver_Type = on ? DRIVER_DIRECT3D : DRIVER_SOFTWARE;
}

void Install_3D_Entries() {
    Driver_Table.Drv_Set_Color = [](float, float, float, i32) {};
    Driver_Table.Drv_Set_Render_State = [](i32, u32) -> i32 { return 1; };
    Driver_Table.Tex_Mem_Load = [](Texture* t) -> i32 {
        t->driverCopy = t;
        return 1;
    };
    Driver_Table.Tex_Mem_Evict = [](Texture* t) { t->driverCopy = nullptr; };
    Driver_Table.Drv_Free_Texture = [](DriverTexture*) {};
    Driver_Table.Drv_Draw_Sprite = [](DriverTexture*, i32, i32) -> i32 { return 1; };
}

bool Setup() {
    g_fontPath = fuzz::Make_Work_Dir("font") + "/FUZZ";
    fuzz::SoftPage<PAGE_W, PAGE_H>::Install();
    Install_3D_Entries();
    return Init_Mem(64 << 20, 64 << 20, 60000) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    if (size < 2) return 0;
    u8 choice = data[0];
    size_t textLength = std::min<size_t>(data[1], size - 2);
    std::string text(reinterpret_cast<const char*>(data + 2), textLength);
    text = text.c_str();  // up to the first zero byte
    bool wnf = (choice & 1) != 0;
    std::string path = g_fontPath + (wnf ? ".WNF" : ".SYF");
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(data + 2 + textLength, 1, size - 2 - textLength, f);
    std::fclose(f);

    // .wnf fonts load without re-creating their face, which only a Korean
    // code page does; drawing then runs under the chosen code page.
    Set_Code_Page(1252);
    MemHandle font = 0;
    i32 loaded = wnf ? Font_Load_WNF(path.c_str(), &font) : Font_Load_SYF(path.c_str(), &font);
    Set_Code_Page((choice & 2) != 0 ? 949 : 1252);
    if (!loaded) return 0;
    Font* record = Font_Record(font);
    record->textColor = 0xFFFF;
    record->backColor = 0x0841;
    record->shadowColor = 0x1234;
    Set_Font_Flags(font, static_cast<u8>((choice >> 2) & 0x0F));
    Set_Font_Window(font, 0, 0, PAGE_W - 1, PAGE_H - 1);
    Use_3D_Driver((choice & 0x40) != 0);
    Draw_Text(font, text.c_str());
    Set_Font_Cursor(font, -3, -2);
    Draw_Text(font, text.c_str());
    Get_Text_Width(font, text.c_str());
    std::vector<u16> buffer(40 * 20, 0);
    Draw_Text_Box(font, text.c_str(), buffer.data(), 0, 0, 40, 20);
    Draw_Text_Box(font, text.c_str(), buffer.data(), 35, 15, 40, 20);
    String_Cache_Free();
    Use_3D_Driver(false);
    Font_Free(&font);
    return 0;
}
