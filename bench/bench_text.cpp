// Drawing a 40-character line of text onto a software page against a plain
// copy of the same pixels (the line's rectangle, row by row, into the
// locked page).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "engine/display/display_core.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "platform/backend.h"
#include "platform/ddraw.h"
#include "tools/formats/syf_writer.h"

namespace {

// Three benchmarks draw one line at the top left of page 1, two with a font loaded from a SYF file
// and one with a GDI font, each against Copy_Line. They share one fixture, built on the first call
// of Fixture(), which creates the heap, the display and both fonts in that order and aborts if one
// of them fails. The text stops at "do" to make exactly 40 characters.
constexpr char LATIN[] = "The quick brown fox jumps over a lazy do";
// 40 characters: 20 Latin letters and spaces, 20 Johab syllables (가 x 20).
constexpr char MIXED[] =
    "Korean: hangul text "
    "\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61"
    "\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61\x88\x61";

LRESULT Bench_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

struct TextFixture {
    TextFixture() {
        // An array and not a pointer to a literal, since mkdtemp writes the final name over the
        // X's. The font file saved below lands in this new directory.
        char pattern[] = "/tmp/torv-bench-text-XXXXXX";
        if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
        if (Init_Mem(32 << 20, 32 << 20, 20000) == 0) std::abort();
        Platform_DD_Set_Layout(DDLayout::RGB565);
        Platform_Headless_Set_Desktop(1024, 768);
        // Static, so the address given to Create_Display stays valid after the constructor
        // returns.
        static ApplicationRecord app{Bench_Proc, nullptr, nullptr, "torv bench"};
        if (Create_Display(DisplayParams{8, &app, nullptr, 2, 0}) == nullptr) std::abort();
        Driver_Type = DRIVER_SOFTWARE;
        Set_Code_Page(949);
        // The order matters: the file must be written before it can be loaded, and a failed save
        // skips the load.
        if (!Syf_From_Face("NanumGothic", 0, 16).save("BENCH.SYF") || !Font_Load_SYF("bench", &syf))
            std::abort();
        if (!Font_Create_GDI("NanumGothic", 16, &gdi, 0, 0)) std::abort();
        // Both fonts get the same colour, page and flags, so the Latin figures differ by the kind
        // of font alone.
        for (MemHandle font : {syf, gdi}) {
            Font_Record(font)->textColor = 0xFFFF;
            Set_Font_Page(font, 1);
            Set_Font_Flags(font, FONT_TRANSPARENT | FONT_PROPORTIONAL_ADVANCE);
        }
        source.assign(static_cast<size_t>(LINE_WIDTH) * 16, 0x1234);
    }

    // 40 cells of 16 pixels, 640 in all; with 16 rows the source holds 10,240 pixels.
    static constexpr i32 LINE_WIDTH = 40 * 16;
    MemHandle syf = 0;
    MemHandle gdi = 0;
    std::vector<u16> source;
};

TextFixture& Fixture() {
    static TextFixture f;
    return f;
}

// The reference: the pixels of a 40-cell line copied into page 1.
void Copy_Line() {
    TextFixture& f = Fixture();
    i32 pitch = 0;
    Driver_Table.Drv_Lock_Page(1, &pitch);
    for (i32 y = 0; y < 16; ++y) {
        // The pitch counts bytes while the source is indexed in pixels, hence the doubling of the
        // length only. The width is capped at the screen's so that a row does not run past the
        // visible page; uncapped, a row is 1,280 bytes.
        std::memcpy(Page_Table[1] + static_cast<size_t>(y) * pitch,
                    f.source.data() + static_cast<size_t>(y) * TextFixture::LINE_WIDTH,
                    static_cast<size_t>(std::min(TextFixture::LINE_WIDTH, Screen_Width)) * 2);
    }
    Driver_Table.Drv_Unlock_Page(1);
    benchmark::ClobberMemory();
}

void Draw_Line(MemHandle font, const char* text) {
    // Puts each draw at the same place, wherever an earlier one left the cursor.
    Set_Font_Cursor(font, 0, 0);
    Draw_Text(font, text);
    benchmark::ClobberMemory();
}

void BM_Text_Syf_Latin(benchmark::State& state) {
    Run_With_Ratio(
        state, [] { Draw_Line(Fixture().syf, LATIN); }, Copy_Line);
}

void BM_Text_Syf_Hangul(benchmark::State& state) {
    Run_With_Ratio(
        state, [] { Draw_Line(Fixture().syf, MIXED); }, Copy_Line);
}

void BM_Text_Gdi_Latin(benchmark::State& state) {
    Run_With_Ratio(
        state, [] { Draw_Line(Fixture().gdi, LATIN); }, Copy_Line);
}

}  // namespace

BENCHMARK(BM_Text_Syf_Latin);
BENCHMARK(BM_Text_Syf_Hangul);
BENCHMARK(BM_Text_Gdi_Latin);
