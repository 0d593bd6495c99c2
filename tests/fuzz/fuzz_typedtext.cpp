// Typed text of arbitrary bytes through the toolkit's text routines: fitted
// to a width, wrapped, truncated, and drawn by a clipped text picture, with
// each kind of font (fixed-cell and proportional .syf fonts made from the
// demo's face, and the GDI font of that face) under code page 949 or 1252.
// No routine may split a double-byte character.
//
// Input: byte 0 chooses (bit 0: code page 949, bits 1..2: the font, bit 3:
// a password field); byte 1 is a pixel width; the rest is the text.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "tests/fuzz/fuzz_page.h"
#include "tests/fuzz/fuzz_work_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/formats/syf_writer.h"
#include "ui/controls/control.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/pictures/picture.h"
#include "ui/text/text_measure.h"

namespace {

constexpr i32 PAGE_W = 96, PAGE_H = 32;
MemHandle fonts[3] = {};

bool Setup() {
    if (chdir(fuzz::Make_Work_Dir("typedtext").c_str()) != 0) std::abort();
    fuzz::SoftPage<PAGE_W, PAGE_H>::Install();
    if (Init_Mem(64 << 20, 64 << 20, 60000) == 0) return false;
    Set_Code_Page(949);
    if (!Syf_From_Face(DEMO_FONT_FACE, 0, 12).save("FIXED.SYF") ||
        !Syf_From_Face(DEMO_FONT_FACE, 3, 12).save("PROP.SYF"))
        return false;
    return Font_Load_SYF("FIXED.SYF", &fonts[0]) && Font_Load_SYF("PROP.SYF", &fonts[1]) &&
           Font_Create_GDI(DEMO_FONT_FACE, 12, &fonts[2], 0, 0);
}

// The character starts of text under the running code page, and its end.
std::vector<size_t> Boundaries(const std::string& text) {
    std::vector<size_t> starts;
    size_t at = 0;
    while (at < text.size()) {
        starts.push_back(at);
        at += UI_Is_Lead_Byte(static_cast<u8>(text[at])) && at + 1 < text.size() ? 2 : 1;
    }
    starts.push_back(text.size());
    return starts;
}

bool Is_Boundary(const std::vector<size_t>& starts, size_t n) {
    for (const size_t s : starts)
        if (s == n) return true;
    return false;
}

// Every lead byte of out is followed by a trail byte of its own.
bool Whole_Characters(const char* out) {
    for (const auto* p = reinterpret_cast<const u8*>(out); *p; ++p) {
        if (!UI_Is_Lead_Byte(*p)) continue;
        if (p[1] == 0 || p[1] == '\n' || p[1] == '\r') return false;
        ++p;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    if (size < 2) return 0;
    const u8 choice = data[0];
    const i32 width = data[1];
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    text = text.c_str();
    Set_Code_Page((choice & 1) ? 949 : 1252);
    const MemHandle font = fonts[((choice >> 1) & 3) % 3];
    const std::vector<size_t> starts = Boundaries(text);

    char fitted[64];
    if (FitText(fitted, text.c_str(), sizeof fitted, font, width)) {
        const size_t n = std::strlen(fitted);
        if (text.compare(0, n, fitted) != 0 || !Is_Boundary(starts, n)) std::abort();
        if (n > sizeof fitted - 4 || Font_StringWidth(font, fitted) < 0) std::abort();
    }
    std::vector<char> wrapped(text.size() * 2 + 8);
    if (Wrap_Text(wrapped.data(), text.c_str(), static_cast<i32>(wrapped.size()), font, width) &&
        !Whole_Characters(wrapped.data()))
        std::abort();
    std::string cut = text;
    Truncate_DBCS_String(cut.data(), width % 48);
    if (!Is_Boundary(starts, std::strlen(cut.c_str()))) std::abort();

    const u32 colours[COLOR_COUNT] = {0xFFFF, 1, 2, 3, 4, 5, 0, 7};
    const i32 handle = font;
    ControlDesc d;
    d.picType = PT_TEXT;
    d.x = -4;
    d.y = 2;
    d.width = width;
    d.height = 14;
    d.loaded = &handle;
    d.colours = colours;
    d.label = text.c_str();
    d.textFlags = (choice & 8) ? TEXT_PASSWORD : 0;
    d.param = choice >> 6;
    Control* c = d.CreateControl(0);
    c->picture->DrawClipped(0, 0, 0, PAGE_W - 1, PAGE_H - 1);
    c->picture->DrawClipped(0, 10, 3, 40, 12);
    delete c;
    return 0;
}
