// The lines of text of the title screen and the wait box: where they land,
// in which colour, and the caption cut to its 31 characters.
#include <algorithm>
#include <string>

#include "core/shell/game_fonts.h"
#include "engine/text/text.h"
#include "tests/engine/font_test_support.h"
#include "tests/screens/title_fixture.h"
#include "ui/lists/drop_down.h"

using namespace titletest;

namespace {

struct PixelBox {
    i32 x0 = TITLE_W, y0 = TITLE_H, x1 = -1, y1 = -1;
};

class TitleTexts : public TitleDisplay {
  protected:
    void SetUp() override {
        TitleDisplay::SetUp();
        font_test::Test_Syf(8, 12, 32, 96, false).save("TFONT.SYF");
        ASSERT_EQ(Font_Load_SYF("TFONT", &font), 1);
        savedMenu = MenuFont;
        savedSystem = SystemFont;
        MenuFont = SystemFont = font;
    }
    void TearDown() override {
        MenuFont = savedMenu;
        SystemFont = savedSystem;
        Font_Free(&font);
        TitleDisplay::TearDown();
    }
    // The rectangle of the page's pixels of one colour.
    PixelBox Pixels_Of(u16 colour) {
        const std::vector<u16> page = Page(0);
        PixelBox b;
        for (i32 y = 0; y < TITLE_H; ++y)
            for (i32 x = 0; x < TITLE_W; ++x)
                if (At(page, x, y) == colour) {
                    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
                }
        return b;
    }
    // Whether the text lies in its cells from (left, top): inside them and
    // reaching close to both ends (the glyphs keep a narrow rim).
    static bool Fills_Line(const PixelBox& b, i32 left, i32 top, i32 width) {
        return b.x0 >= left && b.x0 <= left + 1 && b.x1 >= left + width - 3 &&
               b.x1 < left + width && b.y0 >= top && b.y1 < top + 12;
    }

    MemHandle font = 0, savedMenu = 0, savedSystem = 0;
};

TEST_F(TitleTexts, TheNoticeIsCentred25PixelsAboveTheBottomInWhite) {
    ASSERT_EQ(Draw_Title_Screen(), 1);
    const PixelBox b = Pixels_Of(Color(255, 255, 255));
    ASSERT_GE(b.x1, 0) << "no notice";
    const i32 width = b.x1 - b.x0 + 1;
    EXPECT_LE(std::abs((b.x0 + b.x1) - (TITLE_W - 1)), 4) << "centred: " << b.x0 << ".." << b.x1;
    EXPECT_GE(b.y0, TITLE_H - 25);
    EXPECT_LT(b.y1, TITLE_H - 25 + 12);
    EXPECT_GT(width, 100);
    // Both pages show it.
    EXPECT_TRUE(Page(0) == Page(1));
}

TEST_F(TitleTexts, TheCaptionIsCentredInTheBarAndCutTo31Characters) {
    Write_Plain_Image("MJEPOP.HMX", 332, 108, POPUP_WORD);
    const u16 gold = Color(178, 134, 63);
    struct Case {
        const char* caption;
        std::string shown;
    };
    const std::string longCaption(40, 'W');
    const Case cases[] = {
        {nullptr, "CONNECTING..."},
        {"HOSTING", "HOSTING"},
        {longCaption.c_str(), std::string(31, 'W')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Driver_Table.Drv_Fill_Rect(1, 0, 0, 0, TITLE_W, TITLE_H);
        ASSERT_EQ(Draw_Wait_Box(c.caption), 1);
        const i32 width = Get_Text_Width(font, c.shown.c_str());
        const PixelBox b = Pixels_Of(gold);
        EXPECT_TRUE(Fills_Line(b, 309 + (210 - width) / 2, 306, width))
            << b.x0 << "," << b.y0 << " .. " << b.x1 << "," << b.y1 << " width " << width;
    }
}

}  // namespace
