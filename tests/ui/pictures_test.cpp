// Pictures against pixels: split images in every mode, gauges, colour
// blocks, password texts, texts that draw only during a repaint.
#include <gtest/gtest.h>

#include <memory>

#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_draw.h"
#include "tests/ui/picture_display.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "ui/text/text_measure.h"

using namespace uitest;

namespace {

// An image whose every pixel differs from its neighbours.
void Write_Gradient(const char* name, u32 w, u32 h) {
    std::vector<std::int32_t> px;
    // Pixels go in row by row, the order in which the tests index them. The value starts at 1 and
    // grows by 97 a column and 31 a row; in an 80 x 80 image it ends at 1 + 79 * 97 + 79 * 31 =
    // 10113, so the cast to 16 bits cuts nothing off.
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x)
            px.push_back(Hmx_Pixel(31, static_cast<std::uint16_t>(1 + x * 97 + y * 31)));
    HmxWriter(w, h, 0).frame(px).save(name);
}

class Pictures : public PictureDisplay {
  protected:
    // The image drawn whole at (0, 300) on a black page: what each of its
    // pixels looks like on the screen.
    std::vector<u16> Reference(const char* name, i32 w, i32 h) {
        HMXSprite set{};
        HMX_Init(&set);
        // A fatal ASSERT needs a function that returns void, so this helper has to use EXPECT.
        EXPECT_EQ(HMX_Load_Screen(&set, name), 1);
        Clear_Page();
        HMX_Draw(&set, 1, 0, 300, 0);
        // The pixels are on the page by now, so the set can go before they are read back.
        HMX_Free(&set);
        const std::vector<u16> page = Page(1);
        std::vector<u16> out;
        for (i32 y = 0; y < h; ++y)
            for (i32 x = 0; x < w; ++x) out.push_back(Pixel(page, x, 300 + y));
        // The caller draws its own picture next and compares it against black surroundings.
        Clear_Page();
        return out;
    }
};

// In the horizontal case the picture covers x 100 to 215 and splits at 158. The left half shows
// image columns 0 to 57; the right half counts from x 136 and shows columns 22 to 79. Columns 22
// to 57 therefore appear twice, and the image's last column lands on the picture's last.
TEST_F(Pictures, SplitImagesShowEachPartOfTheImageInTheirHalf) {
    struct Case {
        const char* name;
        i32 mode, imageW, imageH, pictureW, pictureH;
    };
    const Case cases[] = {
        {"horizontal", 1, 80, 20, 116, 0},
        {"vertical", 2, 20, 80, 0, 116},
        {"both", 3, 80, 80, 116, 116},
    };
    constexpr i32 X = 100, Y = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write_Gradient("SPLIT.HMX", static_cast<u32>(c.imageW), static_cast<u32>(c.imageH));
        const std::vector<u16> ref = Reference("SPLIT", c.imageW, c.imageH);
        // The width argument carries two values: the width in the low 16 bits and the split mode
        // above them, so 116 in mode 1 is 65652. The direction that is not split is given as 0 and
        // takes the image's size.
        ControlDesc d = Desc(1, CT_CONTROL, X, Y, c.pictureW | c.mode << 16, c.pictureH, PT_IMAGE);
        d.fNameToLoad = "SPLIT.HMX";
        d.param = -1;  // 0..3 would mirror it
        std::unique_ptr<Control> ctl(d.CreateControl(0));
        Picture* p = ctl->picture;
        const i32 w = p->width, h = p->height;
        ASSERT_EQ(w, c.mode == 2 ? c.imageW : 116);
        ASSERT_EQ(h, c.mode == 1 ? c.imageH : 116);
        p->DrawClipped(0, 0, 0, 639, 479);
        const std::vector<u16> page = Page(1);
        const i32 midX = X + w / 2, midY = Y + h / 2;
        for (i32 y = Y; y < Y + h; ++y)
            for (i32 x = X; x < X + w; ++x) {
                // Each half shows the image from its own edge.
                const bool right = (c.mode & 1) && x >= midX;
                const bool bottom = (c.mode & 2) && y >= midY;
                const i32 ix = right ? x - (X + w - c.imageW) : x - X;
                const i32 iy = bottom ? y - (Y + h - c.imageH) : y - Y;
                // Fatal, because one misplaced half would otherwise report thousands of pixels.
                ASSERT_EQ(Pixel(page, x, y), ref[static_cast<size_t>(iy * c.imageW + ix)])
                    << x << ", " << y;
            }
        // Unclipped, the image shows once at the corner.
        Clear_Page();
        p->Draw(0);
        const std::vector<u16> whole = Page(1);
        EXPECT_EQ(Pixel(whole, X + c.imageW - 1, Y), ref[static_cast<size_t>(c.imageW - 1)]);
        // At x 180 the pixel lies inside the 116-pixel picture but past the 80-pixel image. A
        // vertical picture is only as wide as its image, so there the same pixel would lie outside
        // the picture.
        if (c.mode != 2) EXPECT_EQ(Pixel(whole, X + c.imageW, Y), 0);
        Clear_Page();
    }
}

// The mirrored blitter refuses paletted sets: a paletted image is drawn as
// it is whatever its mirror parameter, whole or clipped (check and radio
// buttons are such images).
TEST_F(Pictures, APalettedImageIsDrawnUnmirroredWholeOrClipped) {
    ClmWriter palette;
    // The index goes into bits 16 and up, so the two entries used below, 40 and 90, give different
    // colours and neither is 0.
    palette.fill([](int i) { return static_cast<std::uint32_t>(i << 16 | 0x8040); }).marker(255);
    ASSERT_TRUE(palette.build().save("RING.CLM"));
    constexpr i32 W = 6, H = 4, X = 200, Y = 100;
    // Two opposite corners are enough to tell the directions apart: a flip along one axis puts one
    // of them at the top right, and a flip along both swaps them.
    std::vector<std::int32_t> px(W * H, HMX_CLEAR);
    px[0] = 40;          // top left
    px[W * H - 1] = 90;  // bottom right
    ASSERT_TRUE(HmxWriter(W, H, HMX_FLAGS_PALETTED, "RING").frame(px).save("RING.HMX"));
    const std::vector<u16> ref = Reference("RING", W, H);
    // If a corner came out black, the comparisons below would also pass on an empty page.
    ASSERT_NE(ref.front(), 0);
    ASSERT_NE(ref.back(), 0);
    // -1 asks for no mirroring; 0 and 3 are the two ends of the range that mirrors other images.
    for (i32 param : {-1, 0, 3}) {
        SCOPED_TRACE(param);
        ControlDesc d = Desc(1, CT_CONTROL, X, Y, W, H, PT_IMAGE);
        d.fNameToLoad = "RING";
        d.param = param;
        std::unique_ptr<Control> ctl(d.CreateControl(0));
        for (bool clipped : {false, true}) {
            // Both ways of drawing hit the same pixels, so the first result must not stand in for
            // the second.
            Clear_Page();
            if (clipped)
                ctl->picture->DrawClipped(0, 0, 0, 639, 479);
            else
                ctl->picture->Draw(0);
            const std::vector<u16> page = Page(1);
            EXPECT_EQ(Pixel(page, X, Y), ref.front()) << clipped;
            EXPECT_EQ(Pixel(page, X + W - 1, Y + H - 1), ref.back()) << clipped;
            EXPECT_EQ(Pixel(page, X + W - 1, Y), 0) << clipped;
        }
    }
    Clear_Page();
}

TEST_F(Pictures, AnImageWithoutSizeTakesTheImagesSize) {
    Write_Gradient("SIZE.HMX", 30, 12);
    // Width -1 and height 0 both count as no size given.
    ControlDesc d = Desc(1, CT_CONTROL, 0, 0, -1, 0, PT_IMAGE);
    d.fNameToLoad = "SIZE";
    std::unique_ptr<Control> ctl(d.CreateControl(0));
    EXPECT_EQ(ctl->picture->width, 30);
    EXPECT_EQ(ctl->picture->height, 12);
    // Right is inclusive: 0 + 30 - 1.
    EXPECT_EQ(ctl->Right(), 29);
}

TEST_F(Pictures, AGaugeFillsItsShareOfTheWidth) {
    u32 colours[COLOR_COUNT] = {};
    colours[0] = UI_Color(255, 0, 0);
    colours[6] = UI_Color(0, 0, 255);
    ControlDesc d = Desc(1, CT_CONTROL, 10, 10, 200, 4, PT_GAUGE);
    d.param = 100;
    d.colours = colours;
    std::unique_ptr<Control> ctl(d.CreateControl(0));
    auto* gauge = static_cast<GaugePicture*>(ctl->picture);
    // Of 200 pixels, 33 out of 100 gives 200 * 33 / 100 = 66. The filled part is x 10 to 75, and x
    // 76 is the first pixel in the other colour.
    EXPECT_EQ(gauge->Draw(33), 1);
    EXPECT_EQ(gauge->filled, 66);
    const std::vector<u16> page = Page(1);
    EXPECT_EQ(Pixel(page, 10 + 65, 12), static_cast<u16>(colours[0]));
    EXPECT_EQ(Pixel(page, 10 + 66, 12), static_cast<u16>(colours[6]));
    // A value above the maximum of 100 is refused, and the share from the last good call stays.
    EXPECT_EQ(gauge->Draw(101), 0);
    EXPECT_EQ(gauge->filled, 66);
}

TEST_F(Pictures, AColourBlockIsHalfTranslucentOnlyWhenClipped) {
    u32 colours[COLOR_COUNT] = {};
    colours[0] = UI_Color(248, 248, 248);
    ControlDesc d = Desc(1, CT_CONTROL, 10, 10, 20, 20, PT_COLOR);
    d.param = 1;
    d.colours = colours;
    std::unique_ptr<Control> ctl(d.CreateControl(0));
    ctl->picture->Draw(0);
    EXPECT_EQ(Pixel(Page(1), 15, 15), static_cast<u16>(colours[0]));
    // The blend takes in what is already on the page, so it needs black beneath it to differ from
    // the full colour.
    Clear_Page();
    ctl->picture->DrawClipped(0, 0, 0, 639, 479);
    const u16 half = Pixel(Page(1), 15, 15);
    EXPECT_NE(half, static_cast<u16>(colours[0]));
    EXPECT_NE(half, 0);
}

class TextPictures : public Pictures {
  protected:
    void SetUp() override {
        Pictures::SetUp();
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, true).save(dir.file("T.SYF")));
        ASSERT_EQ(Font_Load_SYF("T.SYF", &font), 1);
        colours[0] = UI_Color(255, 255, 255);
    }
    void TearDown() override {
        // The font goes before the base class takes the display down.
        Font_Free(&font);
        Pictures::TearDown();
    }
    std::unique_ptr<Control> Text(const char* text, i32 flags, i32 width = 200) {
        ControlDesc d = Desc(1, CT_CONTROL, 20, 20, width, 12, PT_TEXT);
        // The descriptor takes the address of a 32-bit handle. The copy is a member, so that
        // address stays valid after this function returns.
        fontInt = font;
        d.loaded = &fontInt;
        d.colours = colours;
        d.label = text;
        d.textFlags = flags;
        return std::unique_ptr<Control>(d.CreateControl(0));
    }
    MemHandle font = 0;
    i32 fontInt = 0;
    u32 colours[COLOR_COUNT] = {};
};

TEST_F(TextPictures, APasswordShowsOneStarACharacter) {
    Text("***", 0)->picture->DrawClipped(0, 0, 0, 639, 479);
    const std::vector<u16> stars = Page(1);
    Clear_Page();
    // Two double-byte characters of code page 949 and one letter make three stars, not five. The
    // literal is split because the a would otherwise be read as another digit of the hex escape.
    Text(
        "\xB0\xA1\xB0\xA2"
        "a",
        TEXT_PASSWORD)
        ->picture->DrawClipped(0, 0, 0, 639, 479);
    EXPECT_TRUE(Page(1) == stars);
    // Two empty pages would be equal too, so some text colour must be there.
    EXPECT_NE(std::count(stars.begin(), stars.end(), static_cast<u16>(colours[0])), 0);
}

TEST_F(TextPictures, ATooWideTextDrawsWhatFitsWithoutHalfACharacter) {
    // "ab" then a double-byte character that does not fit in 20 pixels.
    Text("ab\xB0\xA1", 0, 20)->picture->DrawClipped(0, 0, 0, 639, 479);
    const std::vector<u16> cut = Page(1);
    Clear_Page();
    // At the default width of 200 nothing is cut, which makes this the page to match.
    Text("ab", 0)->picture->DrawClipped(0, 0, 0, 639, 479);
    EXPECT_TRUE(Page(1) == cut);
}

TEST_F(TextPictures, TextDrawsOnlyDuringARepaint) {
    std::unique_ptr<Control> t = Text("abc", 0);
    t->picture->Draw(0);
    EXPECT_TRUE(Page(1) == std::vector<u16>(640 * 480, 0));
    // Static, so that the lambdas below can read it without a capture.
    static const u32 box[2] = {Pack_Point(0, 0), Pack_Point(639, 479)};
    Ui_Hooks.refreshRectCount = [] { return 1; };
    Ui_Hooks.refreshRect = [](i32, u32* a, u32* b) {
        *a = box[0];
        *b = box[1];
    };
    // One repaint rectangle over the whole display now lets the same call draw, with the same
    // result as a clip of that size.
    t->picture->Draw(0);
    const std::vector<u16> drawn = Page(1);
    Clear_Page();
    t->picture->DrawClipped(0, 0, 0, 639, 479);
    EXPECT_TRUE(Page(1) == drawn);
}

}  // namespace
