#include <gtest/gtest.h>

#include <vector>

#include "engine/text/font_shared.h"
#include "engine/text/glyph_bitmap.h"
#include "engine/text/glyph_render.h"
#include "engine/text/text.h"
#include "tests/engine/font_test_support.h"

using namespace font_test;

namespace {

// A 3D driver bound, but characters drawn one by one through the fonts' own
// glyph textures (the string cache is not in the way).
class GlyphTexture : public FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        Install_Recording_Driver();
        Driver_Type = DRIVER_DIRECT3D;
        Calls.clear();
    }
    void TearDown() override {
        Font_Free(&font);
        Driver_Table = DriverTable{};
        FontEnv::TearDown();
    }

    std::vector<Call> Named(const std::string& what) const {
        std::vector<Call> out;
        for (const Call& c : Calls) {
            if (c.what == what) out.push_back(c);
        }
        return out;
    }

    MemHandle font = 0;
};

}  // namespace

TEST_F(GlyphTexture, QuadIsTwoTrianglesInsideTheClip) {
    ASSERT_TRUE(Test_Syf(8, 8, 0x20, 1, false).save("Q.SYF"));
    ASSERT_EQ(Font_Load_SYF("Q", &font), 1);
    Texture* texture = Font_Record(font)->glyphTexture[0];
    EXPECT_EQ(Draw_Texture_Quad(nullptr, 16, 0, 0, 639, 479, 10, 10, 8, 8), 0);
    EXPECT_EQ(Draw_Texture_Quad(texture, 16, 0, 0, 639, 479, 640, 10, 8, 8), 1);
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(Draw_Texture_Quad(texture, 16, 0, 0, 639, 479, 10, 20, 8, 4), 1);
    EXPECT_EQ(Calls, (std::vector<Call>{
                         {"color", nullptr, 255, 255, 255},
                         {"state", nullptr, 4, 0, 0},
                         {"state", nullptr, 7, 0, 0},
                         {"bind", texture, 0, 0, 0},
                         {"triangle", nullptr, 10, 18, 24},  // (x, y), (x + w, y), (x + w, y + h)
                         {"triangle", nullptr, 10, 18, 24},  // (x, y), (x + w, y + h), (x, y + h)
                         {"state", nullptr, 4, 1, 0},
                         {"state", nullptr, 7, 1, 0},
                     }));
}

TEST_F(GlyphTexture, BoldGdiGlyphIsDrawnTwiceOnePixelApart) {
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &font, 1, 0), 1);
    Font* f = Font_Record(font);
    f->textColor = 0x00FFFFFF;
    Set_Font_Window(font, 100, 100, 600, 400);
    ASSERT_EQ(Font_Render_GDI_Char(f, 'I'), 1);
    std::vector<Call> triangles = Named("triangle");
    ASSERT_EQ(triangles.size(), 4u);
    // The bold font's spacing puts the cursor at (1, 1) in its window.
    i32 origin = Get_Glyph_Metrics(f, 'I');
    EXPECT_EQ(triangles[0].a, 100 + 1 + origin);
    EXPECT_EQ(triangles[2].a, 100 + 1 + origin + 1);
    EXPECT_EQ(f->cursorX, 1 + Get_Char_Width(f, 'I'));
    // The glyph texture holds the glyph in the text colour, transparent
    // elsewhere.
    const u16* pixels = f->gdiTextureBuffer[0];
    int set = 0;
    for (int i = 0; i < f->textureSide * f->textureSide; ++i) {
        EXPECT_TRUE(pixels[i] == 0 || pixels[i] == To_ARGB1555(0x00FFFFFF));
        set += pixels[i] != 0;
    }
    EXPECT_GT(set, 8);
}

TEST_F(GlyphTexture, BitmapCellGoesThroughTheFontTexture) {
    ASSERT_TRUE(Test_Syf(8, 10, 0x20, 95, true).save("C.SYF"));
    ASSERT_EQ(Font_Load_SYF("C", &font), 1);
    Font* f = Font_Record(font);
    f->textColor = 0x00FF0000;
    f->backColor = 0x000000FF;
    Set_Font_Window(font, 30, 40, 600, 400);
    ASSERT_EQ(Draw_Char(font, Memory_Single('A')), 1);
    const u16* pixels = f->bitmapTextureBuffer[0];
    // 'A' = 0x41 along row 5: set bits red, clear bits blue, outside the cell 0.
    EXPECT_EQ(pixels[5 * 16 + 1], To_ARGB1555(0x00FF0000));
    EXPECT_EQ(pixels[5 * 16 + 0], To_ARGB1555(0x000000FF));
    EXPECT_EQ(pixels[5 * 16 + 12], 0);
    std::vector<Call> sprites = Named("sprite");
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].texture, f->glyphTexture[0]);
    EXPECT_EQ(sprites[0].a, 30);
    EXPECT_EQ(sprites[0].b, 40);
    EXPECT_EQ(Calls.back(), (Call{"state", nullptr, 7, 1, 0}));
    // Transparent: clear bits stay 0.
    Set_Font_Flags(font, FONT_TRANSPARENT);
    ASSERT_EQ(Draw_Char(font, Memory_Single('A')), 1);
    EXPECT_EQ(pixels[5 * 16 + 0], 0);
}
