// An unlit textured shape under the software driver puts on the page what
// the sprite shape of the same file blits there: away from the tiles' edges
// every pixel agrees within one step of a 5-bit component.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "effects/shapes/hinfo.h"
#include "effects/shapes/load_shape.h"
#include "effects/shapes/shape_hmx.h"
#include "effects/shapes/shape_tex.h"
#include "tests/render3d/soft3d_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/shp_writer.h"

namespace {

constexpr int COMPARE_SET_W = 100, COMPARE_SET_H = 70;
constexpr int AT_X = 200, AT_Y = 150, ORIGIN_X = 10, ORIGIN_Y = 60;

// Opaque 5-5-5 ramps up and down by one step a pixel: a texel sampled one
// place over (the filtering-safe texture coordinates stop just inside each
// tile) stays within one step, a tile placed two pixels off does not.
int Ramp(int i) {
    const int k = i % 60;
    return 1 + (k < 30 ? k : 59 - k);
}

std::vector<std::int32_t> Frame() {
    std::vector<std::int32_t> px(std::size_t{COMPARE_SET_W} * COMPARE_SET_H);
    for (int y = 0; y < COMPARE_SET_H; ++y)
        for (int x = 0; x < COMPARE_SET_W; ++x) {
            const int r = Ramp(x), g = Ramp(y), b = Ramp(x + y + 7);
            px[std::size_t(y) * COMPARE_SET_W + x] =
                Hmx_Pixel(0, static_cast<std::uint16_t>(r << 10 | g << 5 | b));
        }
    return px;
}

class ShapeTexCompare : public SoftTest {
  protected:
    void SetUp() override {
        SoftTest::SetUp();
        ASSERT_TRUE(HmxWriter(COMPARE_SET_W, COMPARE_SET_H, 0).frame(Frame()).save("SET.HMX"));
        ShpFile f;
        f.setName = "SET";
        f.originX = ORIGIN_X;
        f.originY = ORIGIN_Y;
        f.right = COMPARE_SET_W - 1;
        f.bottom = COMPARE_SET_H - 1;
        ShpFrame frame;
        frame.tileSize = 64;
        frame.tiles = {{0, 0}, {64, 0}, {0, 64}, {64, 64}};
        f.frames = {frame};
        ASSERT_TRUE(f.save("SHAPE.SHP"));
        Frame_Texture_Mode = 0;
        ASSERT_TRUE(Open());
    }
    void TearDown() override {
        Frame_Texture_Mode = 1;
        SoftTest::TearDown();
    }
    std::vector<u16> Drawn(Shape& shape) {
        Paint(SOFT3D_SCRATCH_PAGE, 0);
        Shape_Draw_Page = SOFT3D_SCRATCH_PAGE;
        EXPECT_EQ(shape.DrawClipped(0, Shape::Pack_Point(Screen_Width - 1, Screen_Height - 1), AT_X,
                                    AT_Y),
                  1);
        return Page(SOFT3D_SCRATCH_PAGE);
    }

    TempDir dir{true};
};

// Within one pixel of a tile's edge (tiles meet at x 64 and y 64).
bool By_Edge(int x, int y) {
    const int fx = x - (AT_X - ORIGIN_X), fy = y - (AT_Y - ORIGIN_Y);
    for (int edge : {0, 64, COMPARE_SET_W})
        if (std::abs(fx - edge) <= 1 || std::abs(fx + 1 - edge) <= 1) return true;
    for (int edge : {0, 64, COMPARE_SET_H})
        if (std::abs(fy - edge) <= 1 || std::abs(fy + 1 - edge) <= 1) return true;
    return false;
}

TEST_F(ShapeTexCompare, UnlitTilesDrawTheSpritesPixels) {
    ASSERT_EQ(Get_Driver_Type(), DRIVER_SOFTWARE);
    ShapeHMX sprite;
    ASSERT_EQ(sprite.Load("SHAPE.SHP"), 1);
    const std::vector<u16> blitted = Drawn(sprite);
    ShapeTex tex;
    ASSERT_EQ(tex.Load("SHAPE.SHP"), 1);
    const std::vector<u16> tiled = Drawn(tex);
    ASSERT_EQ(blitted.size(), tiled.size());
    int drawn = 0, far = 0, near = 0;
    for (int y = 0; y < Screen_Height; ++y)
        for (int x = 0; x < Screen_Width; ++x) {
            const u16 s = At(blitted, x, y), t = At(tiled, x, y);
            drawn += s != 0;
            const int dr = std::abs((s >> 11) - (t >> 11));
            const int dg = std::abs((s >> 6 & 31) - (t >> 6 & 31));
            const int db = std::abs((s & 31) - (t & 31));
            if (dr <= 1 && dg <= 1 && db <= 1) continue;
            const bool edge = By_Edge(x, y);
            ++(edge ? near : far);
            if (!edge && far <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " sprite " << std::hex << s
                              << " tiles " << t;
        }
    EXPECT_EQ(drawn, COMPARE_SET_W * COMPARE_SET_H);
    EXPECT_EQ(far, 0);
    // No more than the edges are long.
    EXPECT_LE(near, 2 * (COMPARE_SET_W + COMPARE_SET_H) + 2 * (COMPARE_SET_W + COMPARE_SET_H));
}

}  // namespace
