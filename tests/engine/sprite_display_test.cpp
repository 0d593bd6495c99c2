// Sprites drawn through a real display: the 2D driver's pages in each 16-bit
// layout hold the same pixels as the guarded test page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/sprites/palette.h"
#include "tests/engine/display_fixture.h"
#include "tests/engine/sprite_fixtures.h"
#include "tests/engine/sprite_test_page.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"

using namespace sprite_test;

namespace {

class SpriteDisplay : public DisplayTest {
  protected:
    // Sprites and palettes go before the display is torn down. The test leaves both sets freshly
    // initialised, so freeing them here again finds them empty.
    void TearDown() override {
        HMX_Free(&plain);
        HMX_Free(&pal);
        Palette_Free_All();
        DisplayTest::TearDown();
    }
    // Draws one of each kind into page 1.
    void Draw_All() {
        // The five draws cover a plain copy, a paletted sprite cut to 10 by 20 pixels at the far
        // corner, one cut by 5 columns on the left, and two that read the page. The light draw
        // overlaps the blended box on purpose of order: it scales what is already there, and black
        // would stay black.
        ASSERT_EQ(HMX_Draw(&plain, 1, 10, 20, 0), 1);
        ASSERT_EQ(HMX_Draw_Clipped(&pal, 1, 790, 580, 0, 0, 799, 599, 1, 255, 255, 255), 1);
        ASSERT_EQ(HMX_Draw_Half_Clipped(&plain, 1, -5, 300, 0, 0, 799, 599, 1), 1);
        ASSERT_EQ(HMX_Draw_Blend(&plain, 1, 400, 300, 1), 1);
        ASSERT_EQ(HMX_Draw_Light_Clipped(&plain, 1, 420, 310, 0, 0, 799, 599, 0, 0, 0, 0), 1);
    }

    TempDir dir{true};
    HMXSprite plain{}, pal{};
};

TEST_F(SpriteDisplay, PagesOfEveryLayoutMatchTheTestPage) {
    const DDLayout layouts[] = {DDLayout::RGB565, DDLayout::RGB555, DDLayout::BGR565};
    const i32 formats[] = {2, 3, 4};
    dir.write("P.CLM",
              ClmWriter().fill([](int i) { return i * 0x10305u; }).marker(0).build().str());
    HmxWriter a(33, 21, 0), b(30, 30, HMX_FLAGS_PALETTED, "P");
    // Fixed seeds give the same frames on each run; the draws use frames 0 and 1.
    for (std::uint32_t f = 0; f < 2; ++f) {
        a.frame(Random_Frame(33, 21, false, 40 + f));
        b.frame(Random_Frame(30, 30, true, 50 + f));
    }
    dir.write("A.HMX", a.str());
    dir.write("B.HMX", b.str());
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(formats[n]);
        // The layout has to be chosen before the display is created, and the sprites loaded after
        // it, because their pixels are converted for Screen_Format.
        Platform_DD_Set_Layout(layouts[n]);
        ASSERT_NE(Create(5), nullptr);
        ASSERT_EQ(Screen_Format, formats[n]);
        HMX_Init(&plain);
        HMX_Init(&pal);
        ASSERT_EQ(HMX_Load_Screen(&plain, "A"), 1);
        ASSERT_EQ(HMX_Load(&pal, "B", 0), 1);
        Draw_All();
        const std::vector<u16> shown = Page(1);
        {
            GuardedPage page;
            // Starts from black because the comparison covers the whole page, including pixels
            // that no sprite touches.
            std::fill(page.pixels(), page.pixels() + 800 * 600, u16{0});
            Draw_All();
            EXPECT_TRUE(page.guards_intact());
            EXPECT_TRUE(page.copy() == shown);
        }
        HMX_Free(&plain);
        HMX_Free(&pal);
        HMX_Init(&plain);
        HMX_Init(&pal);
        Palette_Free_All();
        Destroy_Display();
        // The window goes before its class, since Windows refuses to unregister a class that still
        // has windows. The next pass then creates everything anew.
        DestroyWindow(Main_Window);
        Main_Window = nullptr;
        UnregisterClassA(DEFAULT_WINDOW_CLASS, nullptr);
        DD_Release();
    }
}

}  // namespace
