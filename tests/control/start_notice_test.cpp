// The yellow notice over the battle screen before the battle starts: where
// it lands, measured by the font or at 10 pixels a byte, and that it is
// gone once the battle runs.
#include <gtest/gtest.h>

#include "control/repaint/repaint.h"
#include "control/repaint/repaint_layers.h"
#include "control/repaint/repaint_steps.h"
#include "core/shell/game_fonts.h"
#include "core/shell/game_wndproc.h"
#include "engine/text/text.h"
#include "tests/control/refresh_fixture.h"
#include "tests/engine/display_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/syf_writer.h"

using namespace refresh_test;

namespace {

class StartNotice : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_NE(Create(2), nullptr);
        // Solid 4 x 4 glyphs for 'I', 3 pixels wide for 'J'.
        SyfWriter w(0, 4, 4, 'I', 0, 0, 0, 4, 4);
        w.glyph(4, SyfBitmap(4, 4).fill(0, 0, 3, 3));
        w.glyph(3, SyfBitmap(4, 4).fill(0, 0, 2, 3));
        ASSERT_TRUE(w.save("N.SYF"));
        ASSERT_EQ(Font_Load_SYF("N", &SystemFont), 1);
        Set_Font_Page(SystemFont, 1);
        displayUsable = 1;
        windowInactive = appliedInactive = 0;
        Use_Screen(Screen_Width, Screen_Height, 0);
        Repaint_Layers = RepaintLayers{};
        Repaint_Layers.GetErrorMsg = [](i32 id) { return id == 28135 ? "IJIJIJI" : "wrong"; };
        DD_Fill_Rect(0, 0, 0, 0, 640, 480);
        DD_Fill_Rect(1, 0, 0, 0, 640, 480);
    }
    void TearDown() override {
        Font_Free(&SystemFont);
        Repaint_Layers = RepaintLayers{};
        displayUsable = 0;
        battleRunning = 0;
        Use_Screen(0, 0, 0);
        DisplayTest::TearDown();
    }

    // The smallest box around the yellow pixels of a page; x0 = -1 for none.
    Box Yellow_Box(i32 page) {
        const std::vector<u16> pixels = Page(page);
        const u16 yellow = static_cast<u16>(Driver_Table.Drv_Make_Color(255, 255, 0));
        Box b{-1, -1, -1, -1};
        for (i32 y = 0; y < Screen_Height; ++y)
            for (i32 x = 0; x < Screen_Width; ++x) {
                if (At(pixels, x, y) != yellow) continue;
                if (b.x0 < 0) b = {x, y, x, y};
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
            }
        return b;
    }

    TempDir dir{true};
};

TEST_F(StartNotice, MeasuredNoticeIsCentredByTheFontsWidth) {
    const i32 width = Get_Text_Width(SystemFont, "IJIJIJI");
    ASSERT_GT(width, 0);
    Draw_Start_Notice(true);
    const i32 x = (640 - width) >> 1, y = (480 - 20) >> 1;
    EXPECT_EQ(Yellow_Box(1), (Box{x, y, x + width - 1, y + 3}));
}

TEST_F(StartNotice, WorkPageFrameShowsTheNoticeAtTenPixelsAByteUntilTheStart) {
    battleRunning = 0;
    RepaintFrame();
    // Seven bytes count as 70 pixels: the text starts at (640 - 70) / 2.
    const Box shown = Yellow_Box(0);
    EXPECT_EQ(shown.x0, 285);
    EXPECT_EQ(shown.y0, 230);
    EXPECT_EQ(shown.y1, 233);

    DD_Fill_Rect(1, 0, 0, 0, 640, 480);
    battleRunning = 1;
    RepaintFrame();
    EXPECT_EQ(Yellow_Box(0).x0, -1);
}

TEST_F(StartNotice, NoMessageTextDrawsNothing) {
    Repaint_Layers.GetErrorMsg = nullptr;
    battleRunning = 0;
    RepaintFrame();
    EXPECT_EQ(Yellow_Box(0).x0, -1);
}

}  // namespace
