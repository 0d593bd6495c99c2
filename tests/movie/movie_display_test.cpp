// The player's picture on a screen: scaled through the tiled texture under
// Direct3D, and put unscaled on the 2D page in both 16-bit layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/movie/movie_player.h"
#include "tests/movie/movie_reference.h"
#include "tests/render3d/d3d_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/movie_writer.h"

namespace {

constexpr VideoMode MOVIE_TEST_800_WINDOWED = 11;  // 800 x 600 x 16

// Screen corners of every triangle the driver was handed.
std::vector<MeshVertex> Drawn_Corners;
// Holds the driver's own entry while the test's lambda stands in its place. Both this pointer and
// the corner list live at namespace scope because a lambda that converts to a plain function
// pointer cannot capture anything.
i32 (*Forward_Triangle)(MeshVertex*, MeshVertex*, MeshVertex*) = nullptr;

class MovieD3DTest : public D3DTest {
  protected:
    // The base set-up comes before the skip, because TearDown runs after a skipped SetUp too and
    // calls the base tear-down in any case. The movie has no tone and keeps the default picture
    // size of 320 x 240.
    void SetUp() override {
        D3DTest::SetUp();
        if (!Movie_Writer_Available()) GTEST_SKIP() << "built without FFmpeg";
        MovieSpec spec;
        spec.frames = 3;
        spec.toneHertz = 0;
        ASSERT_TRUE(Write_Movie(dir.file("INTRO.BIK"), spec));
    }
    void TearDown() override {
        // Closed while the display still exists, since the player may hold a texture; the base
        // class tears down after it.
        player.Close();
        D3DTest::TearDown();
    }
    TempDir dir{true};
    MoviePlayer player;
};

TEST_F(MovieD3DTest, ScalesByAtMostOneAndAHalfOverTwoRowsOfThreeOpaqueTiles) {
    ASSERT_TRUE(Open(MOVIE_TEST_800_WINDOWED));
    ASSERT_EQ(Hardware_3D, 1);
    ASSERT_EQ(player.Open("intro.bik", -1, -1, 1), 1);
    EXPECT_EQ(player.textureMode, 1);
    EXPECT_EQ(player.surfaceType, BINKSURFACE555);
    // The screen would allow 800 / 320 = 2.5, so the limit of 1.5 decides. The picture becomes 480
    // x 360 and is centred: (800 - 480) / 2 = 160 and (600 - 360) / 2 = 120.
    EXPECT_FLOAT_EQ(player.scale, 1.5f);
    EXPECT_EQ(player.x, 160);
    EXPECT_EQ(player.y, 120);
    ASSERT_NE(player.texture, nullptr);
    EXPECT_EQ(player.texture->rows, 2);
    EXPECT_EQ(player.texture->columns, 3);

    Drawn_Corners.clear();
    Forward_Triangle = Driver_Table.Drv_Draw_Triangle;
    // Copies the corners before passing the call on, so the triangles are still drawn and the
    // driver's result still reaches the caller.
    Driver_Table.Drv_Draw_Triangle = [](MeshVertex* a, MeshVertex* b, MeshVertex* c) {
        Drawn_Corners.insert(Drawn_Corners.end(), {*a, *b, *c});
        return Forward_Triangle(a, b, c);
    };
    ASSERT_EQ(player.NextFrame(), 1);
    const std::size_t n = static_cast<std::size_t>(player.width) * player.height;
    // Bit 15 carries no colour in a 555 pixel; set, it marks the pixel opaque, so each pixel of
    // the decoded picture must have it.
    EXPECT_TRUE(std::all_of(player.frameBuffer, player.frameBuffer + n,
                            [](u16 p) { return (p & 0x8000) != 0; }));
    ASSERT_EQ(Drawn_Corners.size(), 6u * 2u * 3u);  // two triangles a tile
    // Bounding box of all corners, started far outside the screen so that the first vertex
    // replaces each bound. It must span 160 + 480 = 640 across and 120 + 360 = 480 down.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const MeshVertex& v : Drawn_Corners) {
        x0 = std::min(x0, v.screenX);
        y0 = std::min(y0, v.screenY);
        x1 = std::max(x1, v.screenX);
        y1 = std::max(y1, v.screenY);
    }
    EXPECT_FLOAT_EQ(x0, 160.0f);
    EXPECT_FLOAT_EQ(y0, 120.0f);
    EXPECT_FLOAT_EQ(x1, 640.0f);
    EXPECT_FLOAT_EQ(y1, 480.0f);
}

// The two fields must agree: layout sets up the screen, while rgb565 picks the reference
// conversion and the surface type expected of the player.
struct PageCase {
    DDLayout layout;
    bool rgb565;
};

class MoviePageTest : public DisplayTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MoviePageTest, TwoDimensionalScreenShowsTheDecodedPictureUnscaledInTheMiddle) {
    if (!Movie_Writer_Available()) GTEST_SKIP() << "built without FFmpeg";
    TempDir dir(true);
    MovieSpec spec;
    spec.frames = 2;
    ASSERT_TRUE(Write_Movie(dir.file("CINE.BIK"), spec));
    int w = 0, h = 0;
    const std::vector<u16> reference =
        Reference_First_Frame(dir.file("CINE.BIK"), GetParam().rgb565, &w, &h);
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 240);

    Platform_DD_Set_Layout(GetParam().layout);
    ASSERT_NE(Create(D3D_TEST_WINDOWED, 2, 0), nullptr);
    ASSERT_EQ(Hardware_3D, 0);
    MoviePlayer player;
    ASSERT_EQ(player.Open("CINE", -1, -1, 1), 1);
    EXPECT_EQ(player.textureMode, 0);
    EXPECT_EQ(player.surfaceType, GetParam().rgb565 ? BINKSURFACE565 : BINKSURFACE555);
    EXPECT_EQ(player.x, 160);
    EXPECT_EQ(player.y, 120);
    EXPECT_FLOAT_EQ(player.scale, 1.0f);
    ASSERT_EQ(player.NextFrame(), 1);
    const std::vector<u16> page = Page(1);
    i32 differing = 0, outside = 0;
    for (i32 y = 0; y < 480; ++y)
        for (i32 x = 0; x < 640; ++x) {
            const u16 p = At(page, x, y);
            // The picture covers 160 to 479 across and 120 to 359 down. Screen pixel (160, 120) is
            // reference index 0, and (479, 359) is 239 * 320 + 319 = 76799, the last one. Pixels
            // around it must stay zero.
            if (x >= 160 && x < 480 && y >= 120 && y < 360)
                differing += p != reference[static_cast<std::size_t>(y - 120) * 320 + (x - 160)];
            else
                outside += p != 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
    player.Close();
}

INSTANTIATE_TEST_SUITE_P(Layouts, MoviePageTest,
                         ::testing::Values(PageCase{DDLayout::RGB565, true},
                                           PageCase{DDLayout::RGB555, false}));

}  // namespace
