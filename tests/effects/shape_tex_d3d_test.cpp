// Two shapes of one paletted set with different tints, drawn one after the
// other under the Direct3D driver, each show their own tint on the page: on
// a device without paletted textures the tiles are converted through the
// palette's tinted copy when they are uploaded again; on one with them the
// tiles are made again holding the tinted palette object. Grey draws go the
// same ways.
#include <gtest/gtest.h>

#include <vector>

#include "effects/shapes/hinfo.h"
#include "effects/shapes/shape_tex.h"
#include "engine/sprites/palette.h"
#include "tests/render3d/d3d_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/shp_writer.h"

namespace {

constexpr int TEX_D3D_SET_W = 32, TEX_D3D_SET_H = 32, INDEX = 252, MARKER = 7, GREEN = 40;

// Base colour of entry 252: components that stay exact in 5-6-5 after a
// tint that halves or keeps them. Entry 40 is green, white in grey.
u32 Palette_Colour(int i) {
    if (i == INDEX) return 0xF8F8F8u;
    if (i == GREEN) return 0x00F800u;
    return (static_cast<u32>(i) * 0x2F1D0Bu) & 0xFFFFFF;
}

// Whether the device offers 8-bit paletted textures.
class ShapeTexD3D : public D3DTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        D3DTest::SetUp();
        ClmWriter clm;
        clm.fill(Palette_Colour).marker(MARKER);
        dir.write("PAL.CLM", clm.build().str());
        // Columns 0..3 the transparent index, 4..7 green, the rest 252.
        std::vector<std::int32_t> px(TEX_D3D_SET_W * TEX_D3D_SET_H, INDEX);
        for (int i = 0; i < TEX_D3D_SET_W * TEX_D3D_SET_H; ++i) {
            if (i % TEX_D3D_SET_W < 4)
                px[i] = MARKER;
            else if (i % TEX_D3D_SET_W < 8)
                px[i] = GREEN;
        }
        dir.write(
            "SET.HMX",
            HmxWriter(TEX_D3D_SET_W, TEX_D3D_SET_H, HMX_FLAGS_PALETTED, "PAL").frame(px).str());
        ShpFile f;
        f.setName = "SET";
        f.right = TEX_D3D_SET_W - 1;
        f.bottom = TEX_D3D_SET_H - 1;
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

TEST_P(ShapeTexD3D, TintsAndGreyOfOneSetEachShowOnThePage) {
    const bool paletted = GetParam();
    D3DConfig config = Platform_D3D_Default_Config();
    if (!paletted)
        std::erase_if(config.drivers[0].devices[0].textureFormats,
                      [](const DDPIXELFORMAT& f) { return f.dwFlags & DDPF_PALETTEINDEXED8; });
    Platform_D3D_Configure(config);
    ASSERT_TRUE(Open());
    ASSERT_EQ(Paletted_Textures_Available, paletted ? 1 : 0);
    ASSERT_EQ(Get_Driver_Type(), DRIVER_DIRECT3D);
    ShapeTex a, b;
    ASSERT_EQ(a.Load("SHAPE.SHP"), 1);
    ASSERT_EQ(b.Load("SHAPE.SHP"), 1);
    const u32 clipLR = Shape::Pack_Point(Screen_Width - 1, Screen_Height - 1);
    const auto draw = [&](bool tinted) {
        Clear_Screen();
        Driver_Table.Drv_Begin_Scene();
        if (tinted) a.SetTint(0x00FFFF80);  // red halved
        a.DrawClipped(0, clipLR, 100, 100);
        if (tinted) b.SetTint(0x0080FFFF);  // blue halved
        b.DrawClipped(0, clipLR, 300, 100);
        Driver_Table.Drv_End_Scene();
        return Page(1);
    };
    std::vector<u16> page;
    for (int round = 0; round < 2; ++round) page = draw(true);
    const u16 left = At(page, 116, 116), right = At(page, 316, 116);
    EXPECT_EQ(left >> 11, 15) << std::hex << left;
    EXPECT_EQ(left & 31, 31) << std::hex << left;
    EXPECT_EQ(right >> 11, 31) << std::hex << right;
    EXPECT_EQ(right & 31, 15) << std::hex << right;
    const u16 background = At(page, 50, 50);
    EXPECT_EQ(At(page, 101, 116), background) << "the transparent index stays transparent";
    EXPECT_EQ(At(page, 301, 116), background);

    // Drawn again without a tint, both show the palette's own colours.
    page = draw(false);
    for (int x : {116, 316}) {
        const u16 own = At(page, x, 116);
        EXPECT_EQ(own >> 11, 31) << x << " " << std::hex << own;
        EXPECT_EQ(own & 31, 31) << x << " " << std::hex << own;
    }
    EXPECT_EQ(At(page, 101, 116), background);

    // A grey draw shows the grey copy; the next draw the own colours again.
    Clear_Screen();
    Driver_Table.Drv_Begin_Scene();
    a.DrawGreyAt(100, 100);
    Driver_Table.Drv_End_Scene();
    page = Page(1);
    EXPECT_EQ(At(page, 105, 116) >> 11, 31) << std::hex << At(page, 105, 116);
    EXPECT_EQ(At(page, 105, 116) & 31, 31);
    EXPECT_EQ(At(page, 101, 116), background);
    page = draw(false);
    EXPECT_EQ(At(page, 105, 116) >> 11, 0) << std::hex << At(page, 105, 116);
    EXPECT_EQ(At(page, 105, 116) & 31, 0);
}

INSTANTIATE_TEST_SUITE_P(PalettedTextures, ShapeTexD3D, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Offered" : "Missing"; });

}  // namespace
