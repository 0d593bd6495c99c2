// The title screen and the wait box on an 800 x 600 headless display under
// the software renderer the game binds, with the toolkit's own refresh
// lists, images of plain colours in the working folder, and a reference
// page drawn rectangle by rectangle to compare with the display's pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "control/menu/ui_install.h"
#include "control/repaint/refresh_regions.h"
#include "core/shell/game_state.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/textures/texture_memory.h"
#include "render3d/soft/soft3d_driver.h"
#include "screens/title/title_screen.h"
#include "tests/engine/display_fixture.h"
#include "tests/render3d/state_reset.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/hmx_writer.h"
#include "ui/panel/panel_manager.h"
#include "ui/ui_hooks.h"

namespace titletest {

constexpr VideoMode TITLE_TEST_MODE = 5;  // 800 x 600 x 16, the front end's mode
constexpr i32 TITLE_W = 800, TITLE_H = 600;

// The colour words of the test images, as the files hold them.
constexpr u16 PICTURE_WORD = 0x001F;
constexpr u16 LOGO_WORD = 0x03E0;
constexpr u16 EXIT_WORD = 0x7C00;
constexpr u16 POPUP_WORD = 0x7FE0;

inline void Write_Plain_Image(const char* file, u32 width, u32 height, u16 colour) {
    std::vector<std::int32_t> px(static_cast<size_t>(width) * height, Hmx_Pixel(31, colour));
    HmxWriter(width, height, 0).frame(px).save(file);
}

// A page as the test expects it, drawn rectangle by rectangle.
class RefPage {
  public:
    explicit RefPage(u16 background) : pixels(static_cast<size_t>(TITLE_W) * TITLE_H, background) {}
    RefPage& Fill(i32 x, i32 y, i32 w, i32 h, u16 c) {
        for (i32 j = y; j < y + h; ++j)
            for (i32 i = x; i < x + w; ++i) pixels[static_cast<size_t>(j) * TITLE_W + i] = c;
        return *this;
    }
    RefPage& Outline(i32 x, i32 y, i32 w, i32 h, u16 c) {
        Fill(x, y, w, 1, c).Fill(x, y + h - 1, w, 1, c);
        return Fill(x, y, 1, h, c).Fill(x + w - 1, y, 1, h, c);
    }
    std::vector<u16> pixels;
};

class TitleDisplay : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        setenv("RENDER3D", "SOFTWARE", 1);
        Renderers_3D[DRIVER_SOFTWARE] = Renderer3D{Soft3D_Detect, Soft3D_Init, Soft3D_Tex_Mem_Load,
                                                   Soft3D_Tex_Mem_Evict, Soft3D_Tex_Mem_Start};
        Soft3D_State = Soft3DState{};
        Restore_3D_Start_State();
        ASSERT_NE(Create(TITLE_TEST_MODE, 2, 1), nullptr);
        ASSERT_EQ(Get_Driver_Type(), DRIVER_SOFTWARE);
        ASSERT_EQ(Screen_Width, TITLE_W);
        Clear_Screen();
        ResetRefreshRegions();
        Install_Ui_Hooks();
        Progress_Disable();
        pictureShown = Shown(PICTURE_WORD);
        logoShown = Shown(LOGO_WORD);
        exitShown = Shown(EXIT_WORD);
        popupShown = Shown(POPUP_WORD);
        Write_Plain_Image("MJLOTTL2.HMX", 120, 60, PICTURE_WORD);
        Write_Plain_Image("MJHVX.HMX", 51, 22, LOGO_WORD);
        Write_Plain_Image("MJEXIT.HMX", 47, 22, EXIT_WORD);
    }
    void TearDown() override {
        Progress_Disable();
        _mainPanel = _subPanel = nullptr;
        Ui_Hooks = UiHooks{};
        unsetenv("RENDER3D");
        Soft3D_State = Soft3DState{};
        DisplayTest::TearDown();
    }

    static u16 Color(i32 r, i32 g, i32 b) {
        return static_cast<u16>(Driver_Table.Drv_Make_Color(r, g, b));
    }
    // How the screen shows a colour word of an image file, from a one-pixel
    // image drawn in the page's corner.
    u16 Shown(u16 word) {
        Write_Plain_Image("PROBE.HMX", 1, 1, word);
        HMXSprite set{};
        HMX_Init(&set);
        EXPECT_EQ(HMX_Load_Screen(&set, "PROBE"), 1);
        HMX_Draw(&set, 1, 0, 0, 0);
        HMX_Free(&set);
        std::remove("PROBE.HMX");
        const u16 shown = At(Page(1), 0, 0);
        Driver_Table.Drv_Fill_Rect(1, 0, 0, 0, 1, 1);
        return shown;
    }
    // The title screen as it should show, its bar empty.
    RefPage Title_Reference() const {
        RefPage p(Color(0, 0, 0));
        p.Fill(0, 148, 120, 60, pictureShown);
        p.Fill(0, 0, TITLE_W, 22, Color(198, 195, 198));
        p.Fill(702, 0, 51, 22, logoShown).Fill(753, 0, 47, 22, exitShown);
        p.Outline(252, 440, 296, 17, Color(252, 184, 35));
        return p;
    }
    // The first n of the twenty segments of a bar at x, y of the size.
    static void Add_Segments(RefPage& p, i32 n, i32 x, i32 y, i32 w, i32 h) {
        for (i32 i = 0; i < n; ++i) {
            const i32 from = i * (w - 2) / 20, to = (i + 1) * (w - 2) / 20;
            p.Fill(x + 2 + from, y + 2, to - from - 2, h - 4, Color(252, 184, 35));
        }
    }
    ::testing::AssertionResult Shows(i32 page, const RefPage& ref) {
        const std::vector<u16> shown = Page(page);
        i32 wrong = 0;
        std::ostringstream first;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != ref.pixels[i] && wrong++ == 0)
                first << "(" << i % TITLE_W << ", " << i / TITLE_W << ") shows " << shown[i]
                      << " instead of " << ref.pixels[i];
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "page " << page << ": " << wrong << " pixels differ, first " << first.str();
    }

    TempDir dir{true};
    u16 pictureShown = 0, logoShown = 0, exitShown = 0, popupShown = 0;
};

}  // namespace titletest
