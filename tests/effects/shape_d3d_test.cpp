// Direct3D sprite shapes on the headless Direct3D display: the class the
// loader makes, the point table of the shape's name, and frames blitted
// exactly as the 2D sprite blitter puts them on the page.
#include "effects/shapes/shape_d3d.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "effects/shapes/load_shape.h"
#include "effects/shapes/scene_tables.h"
#include "effects/shapes/shape_hmx.h"
#include "effects/shapes/shape_tex.h"
#include "engine/sprites/palette.h"
#include "render3d/math/render_state.h"
#include "tests/render3d/d3d_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/shp_writer.h"
#include "tools/formats/wrf_writer.h"

namespace {

constexpr std::uint32_t D3D_SET_W = 40, D3D_SET_H = 50;

// Holes, and colours of every channel, none of them the colour key.
std::vector<std::int32_t> Frame_Pixels(std::uint32_t seed) {
    // The same seed gives the same pixels every time, so a mismatch can be reproduced.
    std::mt19937 rng(seed);
    std::vector<std::int32_t> px(std::size_t{D3D_SET_W} * D3D_SET_H);
    for (std::int32_t& p : px) {
        const std::uint32_t v = rng();
        // About one pixel in five is a hole. Or-ing in 0x0421 sets bits 0, 5 and 10, the lowest
        // bit of each RGB555 channel, so no channel of a coloured pixel is zero.
        p = v % 5 == 0 ? HMX_CLEAR : Hmx_Pixel(0, static_cast<std::uint16_t>((v >> 8) | 0x0421));
    }
    return px;
}

class ShapeD3DTest : public D3DTest {
  protected:
    // The layout is chosen before Open, and the asserts then confirm that the display came up as
    // Direct3D in RGB555. The pixel comparisons and bit shifts in the tests rely on that format.
    void SetUp() override {
        D3DTest::SetUp();
        Platform_DD_Set_Layout(DDLayout::RGB555);
        ASSERT_TRUE(Open());
        ASSERT_EQ(Get_Driver_Type(), DRIVER_DIRECT3D);
        ASSERT_EQ(Screen_Format, PIXEL_RGB555);
        HmxWriter set(D3D_SET_W, D3D_SET_H, 0);
        // Seeds 7, 8 and 9 make the three frames differ, so blitting the wrong frame cannot pass
        // unnoticed.
        for (std::uint32_t f = 0; f < 3; ++f) set.frame(Frame_Pixels(7 + f));
        dir.write("TOWSET.HMX", set.str());
        ShpFile shp;
        // The set and the shape have different names, which separates what is looked up by set,
        // TOWSET.HMX, from what is looked up by shape, TOWER.WRF.
        shp.setName = "TOWSET";
        shp.originX = 15;
        shp.originY = 41;
        shp.right = D3D_SET_W - 1;
        shp.bottom = D3D_SET_H - 1;
        shp.frames.assign(3, ShpFrame{});
        dir.write("TOWER.SHP", shp.build().str());
        Install_Shape_Hooks();
        Shape_Draw_Page = 1;
        Clear_Scene_Tables();
    }
    // The hooks are global and would otherwise stay installed for tests that expect none, or that
    // bring their own makers.
    void TearDown() override {
        Shape_Class_Hooks = {};
        LoadShape_Hook = nullptr;
        D3DTest::TearDown();
    }
    // Page 1 after the shape's frame is drawn over a plain fill.
    std::vector<u16> Drawn(Shape* shape) {
        // The fill wipes the previous draw, so each returned page holds one draw only and two
        // pages can be compared word by word.
        D3D_Fill_Rect(1, 0, 0, D3D_Make_Color(0, 0, 248), 640, 480);
        EXPECT_EQ(
            shape->DrawClipped(Shape::Pack_Point(0, 0), Shape::Pack_Point(639, 479), 300, 200), 1);
        return Page(1);
    }

    TempDir dir{true};
};

TEST_F(ShapeD3DTest, LoadsWhenPreferredAndBlitsEveryFrameAsTheSpriteBlitterDoes) {
    Shape* loaded = LoadShape("TOWER", 1);
    // The cast doubles as the class check: it gives null if the loader made any other kind of
    // shape.
    auto* d3d = dynamic_cast<ShapeD3D*>(loaded);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetFrameCount(), 3);
    EXPECT_EQ(d3d->GetWidth(), i32(D3D_SET_W));
    EXPECT_EQ(d3d->hasPointTable, 0) << "no TOWER.WRF";
    EXPECT_EQ(d3d->pointTable, nullptr);

    // The reference is loaded directly, not through LoadShape, which would choose a class by
    // driver and preference.
    ShapeHMX blitter;
    ASSERT_EQ(blitter.Load("TOWER.SHP"), 1);
    D3D_Fill_Rect(1, 0, 0, D3D_Make_Color(0, 0, 248), 640, 480);
    // The bare fill is kept so that pixels the sprite changed can be counted later.
    const std::vector<u16> fill = Page(1);
    for (i32 frame = 0; frame < 3; ++frame) {
        d3d->SetFrame(frame);
        blitter.SetFrame(frame);
        const std::vector<u16> want = Drawn(&blitter);
        const std::vector<u16> got = Drawn(d3d);
        std::size_t differ = 0;
        // Each comparison adds 0 or 1, so a failure reports how many pixels differ and not just
        // that some do.
        for (std::size_t i = 0; i < want.size(); ++i) differ += want[i] != got[i];
        EXPECT_EQ(differ, 0u) << "frame " << frame;
        std::size_t shown = 0;
        for (std::size_t i = 0; i < want.size(); ++i) shown += want[i] != fill[i];
        // Equal pages alone would also pass if neither shape drew anything. The frame has 2000
        // pixels, about 1600 of them coloured, and more than 1000 must differ from the fill.
        EXPECT_GT(shown, D3D_SET_W * D3D_SET_H / 2) << "frame " << frame;
    }
    delete loaded;

    Shape* plain = LoadShape("TOWER", 0);
    EXPECT_NE(dynamic_cast<ShapeTex*>(plain), nullptr) << "not preferred";
    delete plain;
}

TEST_F(ShapeD3DTest, ReadsThePointTableOfItsName) {
    WrfFile wrf;
    // One triangle is expected back as a pointCount of 1. Only its third vertex holds a 9, so
    // reading 9 from v[2].viewX also shows that the vertex order was kept.
    wrf.triangles.push_back(
        {WrfVertex{-10, 0, 0, 0}, WrfVertex{10, 0, 0, 0}, WrfVertex{0, 9, 0, 9}});
    ASSERT_TRUE(wrf.save(dir.file("TOWER.WRF")));
    Shape* loaded = LoadShape("TOWER", 1);
    auto* d3d = dynamic_cast<ShapeD3D*>(loaded);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->hasPointTable, 1);
    EXPECT_EQ(d3d->pointCount, 1);
    ASSERT_NE(d3d->pointTable, nullptr);
    EXPECT_FLOAT_EQ(d3d->pointTable[0].v[2].viewX, 9.0f);
    // Its triangles take a shadow cast from 5 px above, image corner given.
    ASSERT_NE(d3d->GetFrameTexture(), nullptr);
    // The position 285, 159 is the image corner for an origin at (300, 200): 300 - 15 and 200 -
    // 41, from the origin that SetUp wrote.
    const u32 clipUL = Shape::Pack_Point(0, 0), clipLR = Shape::Pack_Point(639, 479);
    EXPECT_EQ(d3d->DrawReceivedShadows(clipUL, clipLR, 285, 159), 0) << "no shadow";
    AddProjectedShadow(300, 190, 5, Shape::Pack_Point(290, 180), Shape::Pack_Point(350, 260), 0.0f,
                       1, d3d);
    EXPECT_EQ(d3d->DrawReceivedShadows(clipUL, clipLR, 285, 159), 1);
    // The same call returned 1 a moment ago; only the shape's own height has changed, now equal to
    // the 5 given to the shadow.
    d3d->drawZ = 5;
    EXPECT_EQ(d3d->DrawReceivedShadows(clipUL, clipLR, 285, 159), 0) << "level with the caster";
    // Shadows are kept outside the shape, so deleting it is not relied on to remove this one.
    ClearProjectedShadows();
    // A table given later stays the caller's; the read one is freed here.
    PointTriangle mine[2]{};
    // The array lives on the stack, so deleting the shape must not free it. An ownPointTable of 0
    // is what records that.
    EXPECT_EQ(d3d->SetPointTable(mine, 2), 1);
    EXPECT_EQ(d3d->pointTable, mine);
    EXPECT_EQ(d3d->ownPointTable, 0);
    delete loaded;
}

// Which class the loader asks for, by driver, header flag and preference.
TEST(ShapeDispatchTest, SpriteSurfacesOnlyWhenPreferredUnderDirect3D) {
    TempDir dir(true);
    for (u16 flag : {0, 1}) {
        ShpFile shp;
        shp.flag = flag;
        shp.frames.assign(1, ShpFrame{});
        dir.write(flag ? "FLAG1.SHP" : "FLAG0.SHP", shp.build().str());
    }
    // Being static, it can be used by the makers below although their lambdas capture nothing.
    static std::string made;
    struct Stub : Shape {
        // Returning 1 without opening the file makes the loader accept the stub, so only the
        // choice of class is tested.
        i32 Load(const char*) override { return 1; }
    };
    // The comma operator first records the name, then yields the new stub as the returned Shape
    // pointer.
    Shape_Class_Hooks.createHmx = [] { return made = "hmx", static_cast<Shape*>(new Stub); };
    Shape_Class_Hooks.createTex = [] { return made = "tex", static_cast<Shape*>(new Stub); };
    Shape_Class_Hooks.createD3D = [] { return made = "d3d", static_cast<Shape*>(new Stub); };
    struct Case {
        i32 driver;
        const char* file;
        i32 prefer;
        const char* cls;
    };
    // In these rows the software driver goes by the header flag alone, Direct3D gives d3d whenever
    // it is preferred and tex otherwise, and Glide gives tex for either flag.
    const Case cases[] = {
        {DRIVER_SOFTWARE, "FLAG0", 0, "hmx"}, {DRIVER_SOFTWARE, "FLAG0", 1, "hmx"},
        {DRIVER_SOFTWARE, "FLAG1", 1, "tex"}, {DRIVER_DIRECT3D, "FLAG0", 0, "tex"},
        {DRIVER_DIRECT3D, "FLAG0", 1, "d3d"}, {DRIVER_DIRECT3D, "FLAG1", 1, "d3d"},
        {DRIVER_GLIDE, "FLAG0", 1, "tex"},    {DRIVER_GLIDE, "FLAG1", 1, "tex"},
    };
    for (const Case& c : cases) {
        Driver_Type = c.driver;
        // Without this, a case in which no maker ran would still show the name left by the case
        // before.
        made.clear();
        delete LoadShape(c.file, c.prefer);
        EXPECT_EQ(made, c.cls) << c.driver << " " << c.file << " prefer " << c.prefer;
    }
    Driver_Type = DRIVER_NONE;
    Shape_Class_Hooks = {};
}

TEST_F(ShapeD3DTest, OnlyDirect3DLoadsIt) {
    // Only the driver variable changes; the display opened by SetUp stays up. It is set back
    // before the second load, which also shows that a refused shape can still be loaded.
    Driver_Type = DRIVER_SOFTWARE;
    ShapeD3D shape;
    EXPECT_EQ(shape.Load("TOWER.SHP"), 0);
    Driver_Type = DRIVER_DIRECT3D;
    EXPECT_EQ(shape.Load("TOWER.SHP"), 1);
    EXPECT_EQ(shape.DrawClippedBlended(0, Shape::Pack_Point(639, 479), 300, 200), 0)
        << "sprite surfaces have no quad records";

    // Sets of shade and colour pixels have no sprite surfaces.
    dir.write("SHADESET.HMX",
              HmxWriter(D3D_SET_W, D3D_SET_H, HMX_FLAG_SHADE).frame(Frame_Pixels(3)).str());
    ShpFile shp;
    shp.setName = "SHADESET";
    shp.frames.assign(1, ShpFrame{});
    dir.write("SHADE.SHP", shp.build().str());
    ShapeD3D shaded;
    EXPECT_EQ(shaded.Load("SHADE.SHP"), 0);
}

TEST_F(ShapeD3DTest, PalettedFramesShowTheirTintAndHighlightThroughReuploads) {
    ClmWriter clm;
    // The factor is odd, so modulo 2^24 different indices get different colours, and entries 252
    // and 40 cannot coincide in the palette.
    clm.fill([](int i) { return (static_cast<u32>(i) * 0x2F1D0Bu + 0x102030u) & 0xFFFFFF; })
        .marker(7);
    dir.write("PAL.CLM", clm.build().str());
    // Left half a tint entry, right half an entry no tint touches.
    std::vector<std::int32_t> px(std::size_t{D3D_SET_W} * D3D_SET_H);
    // Columns 0 to 19 use entry 252 and columns 20 to 39 use entry 40.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = i % D3D_SET_W < D3D_SET_W / 2 ? 252 : 40;
    dir.write("PALSET.HMX",
              HmxWriter(D3D_SET_W, D3D_SET_H, HMX_FLAGS_PALETTED, "PAL").frame(px).str());
    ShpFile shp;
    shp.setName = "PALSET";
    shp.right = D3D_SET_W - 1;
    shp.bottom = D3D_SET_H - 1;
    shp.frames.assign(1, ShpFrame{});
    dir.write("PALTOWER.SHP", shp.build().str());
    // Sprite surfaces hold converted colours whether or not the device
    // offers paletted textures: tints reach them only through the uploads.
    for (i32 paletted : {0, 1}) {
        SCOPED_TRACE(paletted);
        // Palettes left by the first pass are dropped, so the second loads its own under the
        // changed setting.
        Palette_Free_All();
        Tex_Palette_Slot = -1;
        Paletted_Textures_Available = paletted;
        Shape* loaded = LoadShape("PALTOWER", 1);
        auto* s = dynamic_cast<ShapeD3D*>(loaded);
        ASSERT_NE(s, nullptr);
        // A page is stored row by row, 640 pixels to a row.
        const auto At = [](const std::vector<u16>& page, int x, int y) {
            return page[std::size_t(y) * 640 + std::size_t(x)];
        };
        const std::vector<u16> own = Drawn(s);
        // Columns 5 and 35 of the image fall in the tinted and the untouched half, so one draw
        // yields both samples.
        const u16 tintEntry = At(own, 300 + 5, 200 + 5), plainEntry = At(own, 300 + 35, 200 + 5);

        s->SetTint(0x0000FF);
        const std::vector<u16> tinted = Drawn(s);
        EXPECT_NE(At(tinted, 305, 205), tintEntry) << "the tinted entry shows its tint";
        EXPECT_EQ(At(tinted, 335, 205), plainEntry);
        EXPECT_EQ(s->tintPending, 1) << "a clipped draw keeps the tint";
        const u16 tintShown = At(tinted, 305, 205);

        // A highlight replaces the tint for one draw, then the own colours are
        // uploaded again and the tint waits for the next draw.
        s->highlight = 1;
        HighlightColor = {0.0f, 255.0f, 0.0f};
        Drawn(s);
        EXPECT_EQ(s->tintPending, 1);
        EXPECT_NE(s->GetPalette()->activeKind, PALETTE_COLORIZED);
        s->highlight = 0;
        HighlightColor = {255.0f, 255.0f, 255.0f};
        const std::vector<u16> again = Drawn(s);
        // Matching the earlier tinted sample shows that the waiting tint was applied again,
        // unchanged by the highlight.
        EXPECT_EQ(At(again, 305, 205), tintShown);
        EXPECT_EQ(At(again, 335, 205), plainEntry);

        // Grey draws upload the grey copy and then the own colours again.
        std::vector<u16> grey;
        for (bool clipped : {false, true}) {
            // These draws bypass Drawn, so the fill is repeated here to clear the page for each
            // variant.
            D3D_Fill_Rect(1, 0, 0, D3D_Make_Color(0, 0, 248), 640, 480);
            if (clipped)
                s->DrawGreyClipped(Shape::Pack_Point(0, 0), Shape::Pack_Point(639, 479), 300, 200);
            else
                s->DrawGreyAt(300, 200);
            grey = Page(1);
            const u16 g = At(grey, 335, 205);
            EXPECT_NE(g, plainEntry) << clipped;
            // In RGB555 red is bits 10 to 14 and blue bits 0 to 4: 0x294A gives 10 for both. Green
            // is not compared.
            EXPECT_EQ(g >> 10 & 31, g & 31) << "red and blue alike";
            EXPECT_EQ(s->GetPalette()->activeKind, PALETTE_BASE) << clipped;
        }
        EXPECT_EQ(At(Drawn(s), 335, 205), plainEntry) << "the own colours are back";

        // DrawAt spends the tint.
        EXPECT_EQ(s->DrawAt(300, 200), 1);
        // The clipped draws above left this at 1; here one call brings it to 0, and the palette
        // must not be left in its tinted state either.
        EXPECT_EQ(s->tintPending, 0);
        EXPECT_NE(s->GetPalette()->activeKind, PALETTE_TINTED);
        delete loaded;
    }
}

}  // namespace
