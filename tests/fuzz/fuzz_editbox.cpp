// Types arbitrary keys, input-method characters, loaded texts, draws and
// caret blinks into an edit box under code page 949, 874 or 1252, and
// drives the input method through the game window's procedure: candidate
// lists opened, changed and closed, the input method switched off and on,
// Escape and compositions. Checks after every step that the caret stays in
// the box, that the text read back never ends in half a double-byte
// character and that every candidate list held fits its block.
//
// Input: byte 0 chooses the code page (mod 3) and a GDI font (bit 7: the
// box then takes keys only through the input method), byte 1 the cell count
// (1..64), byte 2 the input mode (mod 4) and the box width (bits 2..7); then
// steps of one byte (kind in bits 0..2) followed by their operands. Kind 7
// with bit 3 set is an input-method step, chosen by bits 4..6.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/command/command_queue.h"
#include "control/menu/ui_install.h"
#include "core/shell/game_fonts.h"
#include "core/shell/game_wndproc.h"
#include "core/tables/game_tables.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "platform/clock.h"
#include "platform/imm.h"
#include "platform/message.h"
#include "tests/fuzz/fuzz_page.h"
#include "tests/fuzz/fuzz_work_dir.h"
#include "tools/formats/syf_writer.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/ime_windows.h"
#include "ui/text/text_measure.h"

namespace {

constexpr i32 EDIT_PAGE_W = 320, EDIT_PAGE_H = 40;
constexpr i32 CODE_PAGES[3] = {949, 874, 1252};
using EditPage = fuzz::SoftPage<EDIT_PAGE_W, EDIT_PAGE_H>;
MemHandle Edit_Font = 0;
MemHandle Edit_Gdi_Font = 0;

i32 Fill(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    std::vector<u16> pixels(static_cast<size_t>(w) * h, static_cast<u16>(colour));
    EditPage::Put(page, x, y, pixels.data(), w, h);
    return 1;
}

void Fill_Half(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    Fill(page, x, y, colour, w, h);
}

// The game window: its procedure hands the input method's messages to the
// edit boxes and the candidate window through the installed hooks.
HWND Open_Game_Window() {
    setenv("TORV_BACKEND", "headless", 1);
    WNDCLASSA wc{};
    wc.lpfnWndProc = GameWndProc;
    wc.lpszClassName = "fuzz editbox";
    RegisterClassA(&wc);
    Main_Window = CreateWindowExA(0, wc.lpszClassName, "t", WS_POPUP, 0, 0, 64, 64, nullptr,
                                  nullptr, nullptr, nullptr);
    Install_Edit_Hooks();
    return Main_Window;
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

bool Setup() {
    const std::string pattern = fuzz::Make_Work_Dir("editbox");
    EditPage::Install();
    Driver_Table.Drv_Fill_Rect = Fill;
    Driver_Table.Drv_Fill_Rect_Half = Fill_Half;
    if (Init_Mem(32 << 20, 32 << 20, 20000) == 0) return false;
    SyfWriter writer(0, 8, 12, 32, 10, 4, 4, 16, 16);
    for (int c = 32; c < 128; ++c) {
        SyfBitmap glyph(8, 12);
        glyph.set(c % 8, c % 12);
        writer.glyph(8 - (c % 3), glyph);
    }
    for (int s = 0; s < 3; ++s) {
        auto section = static_cast<SyfWriter::Section>(s);
        for (int i = 1; i < writer.section_size(section); ++i) {
            SyfBitmap glyph(16, 16);
            glyph.set(i % 16, s);
            writer.jamo(section, i, glyph);
        }
    }
    const std::string path = std::string(pattern) + "/EDIT.SYF";
    Set_Code_Page(949);
    return writer.save(path) && Font_Load_SYF(path.c_str(), &Edit_Font) == 1 &&
           Font_Create_GDI("NanumGothic", 16, &Edit_Gdi_Font, 0, 0) == 1 &&
           Font_Create_GDI("NanumGothic", 12, &Ime_Font, 0, 0) == 1 &&
           Open_Game_Window() != nullptr;
}

// Scripts candidate list index from the input: its style, page start, page
// size and up to 15 candidates of up to 5 bytes each.
template <typename Next>
void Script_Candidates(int index, Next next) {
    const DWORD style = next() % 3, pageStart = next() % 16, pageSize = next() % 8;
    std::vector<std::string> candidates(next() % 16);
    for (std::string& c : candidates) {
        c.resize(next() % 6);
        for (char& b : c) b = static_cast<char>(next());
    }
    Platform_Set_Candidate_List(Main_Window, index, style, pageStart, pageSize, candidates);
}

// One input-method step through the window's procedure.
template <typename Next>
void Input_Method_Step(u8 step, Next next) {
    const u32 mask = next();  // lists 0..7
    const int lowest = mask ? __builtin_ctz(mask) : 0;
    switch ((step >> 4) & 7) {
        case 0:
            Script_Candidates(lowest, next);
            PostMessageA(Main_Window, WM_IME_NOTIFY, IMN_OPENCANDIDATE, mask);
            break;
        case 1:
            Script_Candidates(lowest, next);
            PostMessageA(Main_Window, WM_IME_NOTIFY, IMN_CHANGECANDIDATE, mask);
            break;
        case 2:
            PostMessageA(Main_Window, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, mask);
            break;
        case 3:
            Platform_Set_Open_Status(Main_Window, (mask & 1) != 0);
            PostMessageA(Main_Window, WM_IME_NOTIFY, IMN_OPENSTATUSWINDOW, 0);
            break;
        case 4:
            PostMessageA(Main_Window, WM_CHAR, KEY_ESCAPE, 1);
            break;
        case 5:
            Draw_Ime_Windows();
            break;
        default: {
            // A composition (with bit 7 a committed text) of an ASCII
            // character or, with bit 7 of the operand, a Hangul syllable.
            const u32 n = (mask << 8 | next()) % 11172;
            const u32 syllable = 0xAC00 + n;
            const char hangul[4] = {static_cast<char>(0xE0 | syllable >> 12),
                                    static_cast<char>(0x80 | (syllable >> 6 & 0x3F)),
                                    static_cast<char>(0x80 | (syllable & 0x3F)), 0};
            const char ascii[2] = {static_cast<char>(0x21 + n % 0x5E), 0};
            const char* text = (mask & 0x80) ? hangul : ascii;
            if (step & 0x80)
                Platform_Text_Typed(Main_Window, text);
            else
                Platform_Text_Editing(Main_Window, text);
            break;
        }
    }
    Pump();
}

// The caret stays in the box; every candidate list held fits its block;
// the text read back is whole characters of the running code page (a
// composed Johab syllable is read as a pair too).
void Check(const EditBox& box) {
    if (box.caret < 0 || box.caret > box.maximum - 1) std::abort();
    if (const ImeCandidateWindow* w = Ime_Candidate_Window)
        for (const CANDIDATELIST* list : w->lists)
            if (list &&
                offsetof(CANDIDATELIST, dwOffset) + 4 * size_t{list->dwCount} > list->dwSize)
                std::abort();
    char text[200];
    if (box.GetText(text, sizeof text) != 1) std::abort();
    const auto* p = reinterpret_cast<const u8*>(text);
    for (size_t i = 0; p[i] != 0; ++i) {
        if (!UI_Is_Lead_Byte(p[i])) continue;
        if (p[i + 1] == 0) std::abort();
        ++i;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    if (size < 3) return 0;
    Platform_Clock_Drive(0);
    Set_Code_Page(CODE_PAGES[data[0] % 3]);
    Set_Input_Language(LANGUAGE_ENGLISH);
    Platform_Set_Text_Code_Page(static_cast<UINT>(Get_Code_Page()));
    for (int i = 0; i < 8; ++i) Platform_Set_Candidate_List(Main_Window, i, 0, 0, 0, {});
    Platform_Set_Open_Status(Main_Window, true);
    gCommandQueue.Reset(0);
    gCommandQueue.Open();
    const i32 maximum = 1 + data[1] % 64;
    const i32 width = 8 + (data[2] >> 2) * 5;
    {
        EditBox box;
        const bool gdi = (data[0] & 0x80) != 0;
        if (box.Create(gdi ? Edit_Gdi_Font : Edit_Font, 2, 2, width, maximum, 0xFFFF, 0,
                       data[2] % 4) != 1)
            std::abort();
        if (!gdi) box.imeMode = 0;
        size_t i = 3;
        auto next = [&]() -> u8 { return i < size ? data[i++] : 0; };
        while (i < size) {
            const u8 step = next();
            switch (step & 7) {
                case 0:
                    box.InputKey(next(), 0);
                    break;
                case 1:
                    box.InputKey(' ', LANGUAGE_TOGGLE_FLAG);
                    break;
                case 2: {
                    const u32 low = next();
                    const u32 high = next();
                    box.PutChar(low | (high << 8), (step & 8) ? GCS_RESULT : 0);
                    break;
                }
                case 3: {
                    const size_t length = std::min<size_t>(next() % 32, size - i);
                    std::string text(reinterpret_cast<const char*>(data + i), length);
                    i += length;
                    box.SetText(text.c_str());
                    break;
                }
                case 4:
                    box.Draw();
                    break;
                case 5:
                    box.DrawClip(next() % EDIT_PAGE_W, 0, EDIT_PAGE_W - 1, next() % EDIT_PAGE_H);
                    break;
                case 6:
                    Platform_Clock_Advance(next() * 10u);
                    box.BlinkCaret();
                    break;
                default: {
                    if (step & 8) {
                        Input_Method_Step(step, next);
                        break;
                    }
                    char small[8];
                    box.GetText(small, 1 + next() % 8);
                    box.InputKey(KEY_BACKSPACE, 0);
                    box.OnKey();
                    break;
                }
            }
            Check(box);
        }
    }
    Pump();
    Reset_Input_Mode();
    Platform_Clock_Release();
    return 0;
}
