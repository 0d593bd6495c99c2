// Two shapes of one paletted set with different tints, drawn one after the
// other under the Direct3D driver, each show their own tint on the page: on
// a device without paletted textures the tiles are converted through the
// palette's tinted copy when they are uploaded again.
#include <gtest/gtest.h>

#include <vector>

#include "effects/shapes/hinfo.h"
#include "effects/shapes/shape_tex.h"
#include "engine/sprites/palette.h"
#include "tests/render3d/d3d_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/clm_writer.h"
#include "tools/hmx_writer.h"
#include "tools/shp_writer.h"

namespace {

constexpr int SET_W = 32, SET_H = 32, INDEX = 252;

// Base colour of entry 252: components that stay exact in 5-6-5 after a
// tint that halves or keeps them.
u32 Palette_Colour(int i) {
    return i == INDEX ? 0xF8F8F8u : (static_cast<u32>(i) * 0x2F1D0Bu) & 0xFFFFFF;
}

class ShapeTexD3D : public D3DTest {
  protected:
    void SetUp() override {
        D3DTest::SetUp();
        ClmWriter clm;
        clm.fill(Palette_Colour).marker(7);
        dir.write("PAL.CLM", clm.build().str());
        std::vector<std::int32_t> px(SET_W * SET_H, INDEX);
        dir.write("SET.HMX", HmxWriter(SET_W, SET_H, HMX_FLAGS_PALETTED, "PAL").frame(px).str());
        ShpFile f;
        f.setName = "SET";
        f.right = SET_W - 1;
        f.bottom = SET_H - 1;
        ShpFrame frame;
        frame.singleSize = 32;
        f.frames = {frame};
        dir.write("SHAPE.SHP", f.build().str());
        Tex_Palette_Slot = -1;
    }
    void TearDown() override {
        Palette_Free_All();
        D3DTest::TearDown();
    }
    TempDir dir{true};
};

TEST_F(ShapeTexD3D, TwoTintsOfOneSetEachShowTheirOwn) {
    D3DConfig config = Platform_D3D_Default_Config();
    std::erase_if(config.drivers[0].devices[0].textureFormats,
                  [](const DDPIXELFORMAT& f) { return f.dwFlags & DDPF_PALETTEINDEXED8; });
    Platform_D3D_Configure(config);
    ASSERT_TRUE(Open());
    ASSERT_EQ(Paletted_Textures_Available, 0);
    ASSERT_EQ(Get_Driver_Type(), DRIVER_DIRECT3D);
    ShapeTex a, b;
    ASSERT_EQ(a.Load("SHAPE.SHP"), 1);
    ASSERT_EQ(b.Load("SHAPE.SHP"), 1);
    const u32 clipLR = Shape::Pack_Point(Screen_Width - 1, Screen_Height - 1);
    std::vector<u16> page;
    for (int round = 0; round < 2; ++round) {
        Clear_Screen();
        Driver_Table.Drv_Begin_Scene();
        a.SetTint(0x00FFFF80);  // red halved
        a.DrawClipped(0, clipLR, 100, 100);
        b.SetTint(0x0080FFFF);  // blue halved
        b.DrawClipped(0, clipLR, 300, 100);
        Driver_Table.Drv_End_Scene();
        page = Page(1);
    }
    const u16 left = At(page, 116, 116), right = At(page, 316, 116);
    EXPECT_EQ(left >> 11, 15) << std::hex << left;
    EXPECT_EQ(left & 31, 31) << std::hex << left;
    EXPECT_EQ(right >> 11, 31) << std::hex << right;
    EXPECT_EQ(right & 31, 15) << std::hex << right;
}

}  // namespace
