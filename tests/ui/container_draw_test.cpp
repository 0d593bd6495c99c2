// Containers drawing their children against pixels: a list line one pixel
// wider than its list, a list wider than its window and a control running
// past its window are drawn cut to their parents; rows wholly outside their
// list stay hidden.
#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/picture_display.h"
#include "ui/lists/text_list.h"
#include "ui/text/text_measure.h"

using namespace uitest;

namespace {

// The window at (100, 100), 150 x 200. Inside it, a list wholly inside
// (x 110..209, y 200..259) and a list running past its right edge
// (x 160..279 against the window's 249).
constexpr u16 ID_WINDOW = 1, ID_INNER = 2, ID_WIDE = 3;
constexpr i32 WINDOW_RIGHT = 249;
constexpr char WIDE_TEXT[] = "WWWWWWWWWWWWWWWW";

class ContainerDraw : public PictureDisplay {
  protected:
    void SetUp() override {
        PictureDisplay::SetUp();
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, false).save(dir.file("C.SYF")));
        ASSERT_EQ(Font_Load_SYF("C.SYF", &font), 1);
        for (u32& c : white) c = UI_Color(255, 255, 255);
        lists[0] = Desc(ID_INNER, CT_CONTAINER, 10, 100, 100, 60, PT_NONE);
        lists[1] = Desc(ID_WIDE, CT_CONTAINER, 60, 20, 120, 60, PT_NONE);
        window = Box_Of(ID_WINDOW, 100, 100, 150, 200, lists, 2);
        board.reset(window.CreateControl(0));
        ASSERT_NE(board, nullptr);
    }
    void TearDown() override {
        board.reset();
        Font_Free(&font);
        PictureDisplay::TearDown();
    }
    Control* Line(u16 list, const char* text) {
        return List_AddTextLine(board->FindChildById(list), text, 0, 0, font, white, nullptr,
                                Record, CT_RADIO_BUTTON);
    }
    // Text pixels in the inclusive box.
    i32 Lit(const std::vector<u16>& page, i32 x0, i32 y0, i32 x1, i32 y1) {
        i32 n = 0;
        for (i32 y = y0; y <= y1; ++y)
            for (i32 x = x0; x <= x1; ++x) n += Pixel(page, x, y) == static_cast<u16>(white[0]);
        return n;
    }

    MemHandle font = 0;
    u32 white[COLOR_COUNT] = {};
    ControlDesc lists[2];
    ControlDesc window;
    std::unique_ptr<Control> board;
};

TEST_F(ContainerDraw, ListLinesOverflowingTheirParentsAreDrawn) {
    Control* inner = Line(ID_INNER, "abc");
    Control* wide = Line(ID_WIDE, WIDE_TEXT);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(wide, nullptr);
    // Lines are placed two pixels in and as wide as their list less one:
    // they end one pixel past its right edge.
    ASSERT_EQ(inner->Right(), board->FindChildById(ID_INNER)->Right() + 1);
    ASSERT_GT(wide->Left() + Font_StringWidth(font, WIDE_TEXT), WINDOW_RIGHT);

    board->DrawClipped(0, 0, 639, 479);
    const std::vector<u16> page = Page(1);
    EXPECT_GT(Lit(page, inner->Left(), inner->Top(), inner->Right(), inner->Bottom()), 0);
    EXPECT_GT(Lit(page, wide->Left(), wide->Top(), WINDOW_RIGHT, wide->Bottom()), 0);
}

TEST_F(ContainerDraw, ARowPartlyInItsListIsDrawnARowWhollyOutsideIsNot) {
    // Rows 14 pixels apart in a list 60 high: the fifth row is cut by the
    // list's bottom, the sixth lies wholly under it.
    Control* rows[6] = {};
    for (Control*& r : rows) r = Line(ID_INNER, "ABCDEFGHIJ");
    Control* list = board->FindChildById(ID_INNER);
    ASSERT_LT(rows[4]->Top(), list->Bottom());
    ASSERT_GT(rows[4]->Bottom(), list->Bottom());
    ASSERT_GT(rows[5]->Top(), list->Bottom());

    board->DrawClipped(0, 0, 639, 479);
    const std::vector<u16> page = Page(1);
    EXPECT_GT(Lit(page, list->Left(), rows[4]->Top(), list->Right() + 1, list->Bottom()), 0);
    EXPECT_EQ(Lit(page, 0, rows[4]->Bottom() + 1, 639, 479), 0);
}

TEST_F(ContainerDraw, AChildRunningPastItsContainerIsCutToIt) {
    // A colour block running 30 pixels past the window's right edge, drawn
    // whole and through a clip rectangle.
    ControlDesc block = Desc(9, CT_CONTROL, 120, 10, 60, 20);
    u32 blue[COLOR_COUNT];
    for (u32& c : blue) c = UI_Color(0, 0, 255);
    block.colours = blue;
    ASSERT_EQ(board->CreateChild(0, &block), 1);
    const u16 fill = static_cast<u16>(blue[0]);
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "whole");
        Clear_Page();
        if (clipped)
            board->DrawClipped(0, 0, 639, 479);
        else
            board->Draw();
        const std::vector<u16> page = Page(1);
        EXPECT_EQ(Pixel(page, 220, 115), fill);
        EXPECT_EQ(Pixel(page, WINDOW_RIGHT, 115), fill);
        EXPECT_NE(Pixel(page, WINDOW_RIGHT + 1, 115), fill);
        EXPECT_NE(Pixel(page, 279, 115), fill);
    }
}

}  // namespace
