// The input method's windows in the game as it starts: the program's own
// start-up on the demo installation makes the font they draw with, and a
// composition typed into a field on the small text font shows below the
// caret on the scratch page. Each code page runs in a child process of its
// own, since start-up makes the display, the arena and the game window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "control/menu/ui_install.h"
#include "core/shell/game_fonts.h"
#include "core/shell/startup.h"
#include "engine/base/game_services.h"
#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "engine/text/font.h"
#include "platform/ddraw.h"
#include "platform/imm.h"
#include "platform/message.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/ime_windows.h"

namespace {

// Pixels of page 1 inside a rectangle (inclusive) that are not 0.
int Lit_Pixels(i32 left, i32 top, i32 right, i32 bottom) {
    IDirectDrawSurface4* s = DD_Pages[1];
    DDSURFACEDESC2 desc{};
    if (s->Lock(nullptr, &desc, 0, nullptr) != DD_OK) return -1;
    const i32 bytes = static_cast<i32>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    int lit = 0;
    for (i32 y = std::max(top, 0); y <= bottom && y < static_cast<i32>(desc.dwHeight); ++y) {
        const u8* row =
            static_cast<const u8*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch;
        for (i32 x = std::max(left, 0); x <= right && x < static_cast<i32>(desc.dwWidth); ++x) {
            bool on = false;
            for (i32 b = 0; b < bytes; ++b) on = on || row[x * bytes + b] != 0;
            lit += on;
        }
    }
    s->Unlock(nullptr);
    return lit;
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Starts the game's systems on the installation in the current folder,
// composes text in a field and checks what the windows draw.
void Compose_In_Started_Game(i32 codePage, const char* composed) {
    Set_Code_Page(codePage);
    Platform_Set_Text_Code_Page(static_cast<UINT>(codePage));
    Install_Ui_Hooks();
    ASSERT_EQ(Init_System(nullptr, &Game_Window), 1) << SystemErrorText;
    ASSERT_EQ(Init_Game_Resources(nullptr, Game_Window), 1) << SystemErrorText;
    ASSERT_NE(Font_Record(Ime_Font), nullptr);
    ASSERT_NE(Ime_Font, SystemFont);
    {
        EditBox field;
        ASSERT_EQ(field.Create(SystemFont, 100, 100, 300, 40, 0xFFFF, 0, 0), 1);
        ASSERT_EQ(Focused_Edit_Box, &field);
        Platform_Text_Editing(Game_Window, composed);
        Pump();
        ASSERT_NE(Ime_Composition_Window, nullptr);
        const ImeCompositionWindow& w = *Ime_Composition_Window;
        ASSERT_NE(w.text[0], 0) << "the composition reached the window";
        EXPECT_EQ(w.left, 100);
        EXPECT_GT(w.top, 100);
        EXPECT_GT(w.right, w.left);
        EXPECT_GT(w.bottom, w.top);
        Driver_Table.Drv_Fill_Rect(1, 0, 0, 0, static_cast<u16>(Screen_Width),
                                   static_cast<u16>(Screen_Height));
        EXPECT_EQ(Draw_Ime_Windows(), 1);
        const int area = (w.right - w.left + 1) * (w.bottom - w.top + 1);
        // The half-translucent fill covers the box; nothing lands beside it.
        EXPECT_GT(Lit_Pixels(w.left, w.top, w.right, w.bottom), area / 2);
        EXPECT_EQ(Lit_Pixels(w.right + 2, w.top, w.right + 40, w.bottom), 0);
        EXPECT_EQ(Lit_Pixels(w.left, w.bottom + 2, w.right, w.bottom + 20), 0);
    }
    Free_Game_Resources();
    EXPECT_EQ(Ime_Font, 0);
    Shutdown_System();
}

TEST(ImeStartUp, TheCompositionWindowDrawsWithTheStartUpFont) {
    const struct {
        i32 codePage;
        const char* composed;  // UTF-8
    } cases[] = {
        {949, "\xED\x95\x9C"},  // a Hangul syllable, on the pre-rendered fonts
        {1252, "\xC3\xA9"},     // e acute, on a font made from the face
    };
    for (const auto& c : cases) {
        TempDir install;
        Copy_Demo_Installation(install.path());
        const ChildResult r = Run_In_Child([&] {
            setenv("TORV_BACKEND", "headless", 1);
            if (chdir(install.path().c_str()) != 0) std::_Exit(90);
            Compose_In_Started_Game(c.codePage, c.composed);
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        });
        EXPECT_TRUE(r.exited && r.status == 0)
            << "code page " << c.codePage << ", status " << r.status << "\n"
            << r.out << r.err;
    }
}

}  // namespace
