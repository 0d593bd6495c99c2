// Textured sprite shapes: the frame's tiles and their texture coordinates,
// the tile records refused, the class each driver loads, the palette's tint
// through re-uploads, and the point lights of a lit draw.
#include "effects/shapes/shape_tex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/shapes/load_shape.h"
#include "effects/shapes/scene_tables.h"
#include "effects/shapes/shape_tex_lights.h"
#include "engine/display/dd_pages.h"
#include "engine/sprites/palette.h"
#include "platform/ddraw.h"
#include "render3d/math/light.h"
#include "render3d/math/render_state.h"
#include "tests/core/defs_fixture.h"
#include "tests/effects/shape_palette.h"
#include "tests/engine/sprite_env.h"
#include "tests/engine/sprite_fixtures.h"
#include "tests/render3d/recording_driver.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/shp_writer.h"

using namespace sprite_test;
using defs_test::Expect_Fatal;

namespace {

// Every pixel of a w x h frame set to one palette index (or one shade
// pixel), the left column clear.
std::vector<std::int32_t> Solid(std::uint32_t w, std::uint32_t h, std::int32_t value) {
    std::vector<std::int32_t> px(std::size_t{w} * h, value);
    // Pixel y * w is the first of row y. With that column clear, texel 0 of a tile's first row
    // tests transparency and texel 1 tests the colour.
    for (std::uint32_t y = 0; y < h; ++y) px[std::size_t{y} * w] = HMX_CLEAR;
    return px;
}

// A frame record of the 100 x 70 box cut into 64 x 64 tiles.
HinfoFrame Box_Frame(std::vector<HinfoTile> tiles, u16 size = 64) {
    HinfoFrame f{};
    f.tileSize = size;
    // The count is taken before the move below, which may leave the vector empty.
    f.tileCount = u16(tiles.size());
    f.tiles = std::move(tiles);
    // The box's last column and row are inclusive, so 99 and 69 stand for 100 x 70 pixels.
    f.right = 99;
    f.bottom = 69;
    return f;
}

// The four places a 64-pixel grid needs over the 100 x 70 box. The right column has 100 - 64 = 36
// visible pixels and the bottom row 70 - 64 = 6.
const std::vector<HinfoTile> QUARTERS = {{0, 0}, {64, 0}, {0, 64}, {64, 64}};

// Fixture for textured shapes over a RecordingDriver. SetUp writes the sets, then a test picks a
// driver with Use, writes a shape file with Write_Shp, loads it and checks the tiles, the driver's
// texture copies or its log. Use must come before the load, because the driver type decides the
// shape class and the texture format.
class ShapeTexTest : public SpriteEnv {
  protected:
    void SetUp() override {
        SpriteEnv::SetUp();
        Use_Screen_Format(PIXEL_RGB565);
        ClmWriter clm;
        clm.fill(Pal_Colour).marker(PAL_MARKER);
        dir.write("PAL.CLM", clm.build().str());
        // Frame 0 is filled with entry 252, which the tint tests follow, and frame 1 with entry 3.
        // Neither is PAL_MARKER.
        dir.write("PALSET.HMX", HmxWriter(100, 70, HMX_FLAGS_PALETTED, "PAL")
                                    .frame(Solid(100, 70, 252))
                                    .frame(Solid(100, 70, 3))
                                    .str());
        // The colours are 5-5-5 pixels: 0x7C00 is 31 << 10, full red, and 0x03E0 is 31 << 5, full
        // green.
        dir.write("PLAINSET.HMX", HmxWriter(100, 70, 0)
                                      .frame(Solid(100, 70, Hmx_Pixel(0, 0x7C00)))
                                      .frame(Solid(100, 70, Hmx_Pixel(0, 0x03E0)))
                                      .str());
        dir.write(
            "SHADESET.HMX",
            HmxWriter(100, 70, HMX_FLAG_SHADE).frame(Solid(100, 70, Hmx_Pixel(9, 0x7C00))).str());
        Install_Shape_Hooks();
        Frame_Texture_Mode = 0;
        // This slot is global, so without the reset a value left by an earlier test would carry
        // over into this one.
        Tex_Palette_Slot = -1;
    }
    void TearDown() override {
        // Shapes and sets go first, while the recording driver is still there to take the calls
        // that free their textures.
        shapes.clear();
        sets.clear();
        driver.reset();
        Shape_Class_Hooks = {};
        LoadShape_Hook = nullptr;
        Clear_Scene_Tables();
        Frame_Texture_Mode = 1;
        while (LightList.count) Light3D_Delete(LightList.entry[0]);
        if (dd) {
            // The global pointer is cleared before the release, so that it does not go on naming
            // an object this fixture has given up.
            DD_Object = nullptr;
            dd->Release();
        }
        SpriteEnv::TearDown();
    }
    RecordingDriver& Use(int type) {
        // make_unique builds the new driver before the assignment destroys the old one. Without
        // this reset the two would overlap, and the old driver's destructor would run after the
        // new one's constructor.
        driver.reset();
        driver = std::make_unique<RecordingDriver>(type);
        // Direct3D palettes need the DirectDraw object.
        if (type == DRIVER_DIRECT3D && !dd) {
            IDirectDraw* first = nullptr;
            ASSERT_OK_DD(DirectDrawCreate(nullptr, &first, nullptr));
            void* object = nullptr;
            // QueryInterface hands out a reference of its own, so the first interface can be
            // released straight away. The one kept in dd serves the later Use calls of the test
            // too.
            first->QueryInterface(IID_IDirectDraw4, &object);
            first->Release();
            dd = static_cast<IDirectDraw4*>(object);
            DD_Object = dd;
        }
        // The hooks capture nothing and reach the log through the static active pointer. Use
        // writes these entries each time, so a test that wants its own hook sets it after calling
        // Use.
        Driver_Table.Drv_Draw_Triangle = [](MeshVertex*, MeshVertex*, MeshVertex*) {
            RecordingDriver::active->log.emplace_back("Triangle");
            return 1;
        };
        Driver_Table.Drv_Draw_Quad = [](MeshVertex*, MeshVertex*, MeshVertex*, MeshVertex*) {
            RecordingDriver::active->log.emplace_back("Quad");
            return 1;
        };
        Driver_Table.Drv_Make_Pixel = [](i32 r, i32 g, i32 b) {
            return static_cast<u16>(DD_Make_Pixel(r, g, b));
        };
        Driver_Table.Drv_Set_Palette = [](const u32*) {
            RecordingDriver::active->log.emplace_back("Set_Palette");
        };
        // Only the range goes into the log, for instance "Set_Palette_Range 250 254". A test that
        // needs the colours themselves replaces this hook.
        Driver_Table.Drv_Set_Palette_Range = [](const u32*, i32 first, i32 last) {
            RecordingDriver::active->log.emplace_back("Set_Palette_Range " + std::to_string(first) +
                                                      " " + std::to_string(last));
        };
        return *driver;
    }
    // A fatal gtest assertion returns without a value, which Use cannot do as it returns a
    // reference, so the check sits in a void function.
    static void ASSERT_OK_DD(HRESULT r) { ASSERT_TRUE(SUCCEEDED(r)); }
    // The shape file of a set: origin (10, 60), the 100 x 70 box, frames of
    // the four quarter tiles.
    void Write_Shp(const std::string& name, const std::string& set, u16 flag, int frames,
                   std::uint16_t size = 64) {
        ShpFile f;
        // Flag 1 gives the shape its quad records at load (quadMode 1), and makes even the
        // software driver load a ShapeTex. Flag 0 does neither.
        f.flag = flag;
        f.setName = set;
        f.originX = 10;
        f.originY = 60;
        f.right = 99;
        f.bottom = 69;
        ShpFrame frame;
        // Only the tile size varies with the argument. The places below stay on the 64-pixel grid.
        frame.tileSize = size;
        frame.tiles = {{0, 0}, {64, 0}, {0, 64}, {64, 64}};
        f.frames.assign(frames, frame);
        dir.write(name + ".SHP", f.build().str());
    }
    ShapeTex* Load(const char* name) {
        Shape* s = LoadShape(name, 0);
        // The fixture owns the shape from here on, whatever its class. The caller gets a borrowed
        // pointer, which is null when the driver loaded a class other than ShapeTex.
        shapes.emplace_back(s);
        return dynamic_cast<ShapeTex*>(s);
    }
    HMXSprite* Set(const char* name, i32 forTexture) {
        // The set is owned before it is loaded, so it is freed even when the load fails. Each set
        // is its own allocation, so pointers returned earlier stay valid when the vector grows.
        sets.emplace_back(new HMXSprite);
        HMX_Init(sets.back().get());
        EXPECT_EQ(HMX_Load(sets.back().get(), name, forTexture), 1);
        return sets.back().get();
    }
    // The tiles by their position in the frame.
    static std::map<std::pair<int, int>, SpriteTile*> Tiles(SpriteFrameImage* image) {
        // Keyed by place, so that the tests do not depend on the order of the tile list.
        std::map<std::pair<int, int>, SpriteTile*> out;
        for (TileTexture* t = image->image.firstTile; t; t = t->nextTile)
            out[{t->x, t->y}] = static_cast<SpriteTile*>(t);
        return out;
    }

    // HMX_Free gives up what the set holds; the delete then frees the structure itself, which Set
    // made with new.
    struct SetFree {
        void operator()(HMXSprite* s) const {
            HMX_Free(s);
            delete s;
        }
    };
    std::unique_ptr<RecordingDriver> driver;
    std::vector<std::unique_ptr<Shape>> shapes;
    std::vector<std::unique_ptr<HMXSprite, SetFree>> sets;
    // Null until a test first asks for Direct3D, then kept until TearDown.
    IDirectDraw4* dd = nullptr;
};

TEST_F(ShapeTexTest, TheRightColumnAndBottomRowShowOnlyTheBoxesPart) {
    Use(DRIVER_GLIDE);
    HMXSprite* set = Set("PLAINSET", 1);
    // Frame 1 rather than 0, so that the frameIndex check below cannot pass on a zeroed field. The
    // last argument asks for exact-size tiles.
    SpriteFrameImage* image = BuildSpriteFrameImage(1, Box_Frame(QUARTERS), set, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image.tileCount, 4);
    EXPECT_EQ(image->frameIndex, 1);
    struct Row {
        int x, y, w, h;
        float u, v;
    };
    // Partly covered tiles end at their visible share of the 64 texels: 36 / 64 = 0.5625 across
    // and 6 / 64 = 0.09375 down. Fully covered ones end at SPRITE_TILE_WHOLE.
    const Row rows[] = {{0, 0, 64, 64, SPRITE_TILE_WHOLE, SPRITE_TILE_WHOLE},
                        {64, 0, 36, 64, 0.5625f, SPRITE_TILE_WHOLE},
                        {0, 64, 64, 6, SPRITE_TILE_WHOLE, 6.0f / 64},
                        {64, 64, 36, 6, 0.5625f, 6.0f / 64}};
    auto tiles = Tiles(image);
    for (const Row& r : rows) {
        // at() throws when no tile lies at that place, so a missing tile fails the test instead of
        // being skipped.
        SpriteTile* t = tiles.at({r.x, r.y});
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        EXPECT_EQ(t->tileWidth, r.w);
        EXPECT_EQ(t->tileHeight, r.h);
        EXPECT_EQ(t->uMax, r.u);
        EXPECT_EQ(t->vMax, r.v);
        // Glide ignores the exact-size flag: every texture is S x S.
        EXPECT_EQ(t->width, 64);
        EXPECT_EQ(t->height, 64);
        EXPECT_EQ(t->surfaceKind, 0);
    }
    // The whole-tile coordinate is the second float below 1, not 1 itself.
    EXPECT_EQ(SPRITE_TILE_WHOLE, std::nextafter(std::nextafter(1.0f, 0.0f), 0.0f));
    FreeSpriteFrameImage(image);
    // An empty list shows that freeing the image also took its tile textures off the global list.
    EXPECT_EQ(Texture_List, nullptr);
}

TEST_F(ShapeTexTest, ExactSizeUnderDirect3DMakesVisibleSizeSurfacesButNotOf12BitSets) {
    Use(DRIVER_DIRECT3D);
    SpriteFrameImage* image = BuildSpriteFrameImage(0, Box_Frame(QUARTERS), Set("PLAINSET", 1), 1);
    ASSERT_NE(image, nullptr);
    // The corner tile shows the most: it is cut both ways, to 100 - 64 = 36 by 70 - 64 = 6.
    SpriteTile* corner = Tiles(image).at({64, 64});
    EXPECT_EQ(corner->width, 36);
    EXPECT_EQ(corner->height, 6);
    EXPECT_EQ(corner->surfaceKind, 1);
    FreeSpriteFrameImage(image);
    EXPECT_EQ(BuildSpriteFrameImage(0, Box_Frame(QUARTERS), Set("SHADESET", 1), 1), nullptr);
    // Without the flag the 12-bit set has its tiles.
    image = BuildSpriteFrameImage(0, Box_Frame(QUARTERS), Set("SHADESET", 1), 0);
    ASSERT_NE(image, nullptr);
    FreeSpriteFrameImage(image);
}

TEST_F(ShapeTexTest, UnsoundTileRecordsGiveNoImage) {
    Use(DRIVER_DIRECT3D);
    HMXSprite* set = Set("PLAINSET", 1);
    struct Case {
        const char* what;
        HinfoFrame frame;
    };
    // Each record breaks one rule by the smallest step: 257 is one above the largest size, 256,
    // and x 100 and y 70 are one past the box's last column 99 and last row 69.
    const Case cases[] = {
        {"size 0", Box_Frame({{0, 0}}, 0)},
        {"size 257", Box_Frame({{0, 0}}, 257)},
        {"past the right edge", Box_Frame({{0, 0}, {100, 0}})},
        {"past the bottom edge", Box_Frame({{0, 70}, {0, 0}})},
        // Four 64-pixel places cover the 100 x 70 box; a count past them
        // (as a single-tile count may claim) only repeats textures.
        {"more tiles than places", Box_Frame(std::vector<HinfoTile>(5, HinfoTile{0, 0}))},
        {"two tiles at one place", Box_Frame({{0, 0}, {64, 0}, {0, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildSpriteFrameImage(0, c.frame, set, 0), nullptr);
        // Some records start with a sound tile, such as the one with a repeat in third place. The
        // list must be empty for them too, so tiles made before the refusal may not stay behind.
        EXPECT_EQ(Texture_List, nullptr);
    }
    // A 256-pixel tile on the last column and row is sound.
    SpriteFrameImage* image = BuildSpriteFrameImage(0, Box_Frame({{99, 69}}, 256), set, 0);
    ASSERT_NE(image, nullptr);
    // From column 99 to the box's last column 99 is a single pixel, however large the tile.
    EXPECT_EQ(image->image.firstTile->tileWidth, 1);
    FreeSpriteFrameImage(image);
    // No tiles: an empty image.
    image = BuildSpriteFrameImage(0, Box_Frame({}), set, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image.tileCount, 0);
    FreeSpriteFrameImage(image);
}

TEST_F(ShapeTexTest, AFrameWithoutItsImageFailsTheLoadNotOnlyTheFirst) {
    ShpFile f;
    f.setName = "PLAINSET";
    f.right = 99;
    f.bottom = 69;
    f.frames.assign(2, ShpFrame{});
    f.frames[0].tiles = {{0, 0}};
    // The first frame is sound and only this one has a tile past the right edge, at x 100 of a box
    // that ends at 99. A load that checked just its first frame would let it through.
    f.frames[1].tiles = {{0, 0}, {100, 0}};
    dir.write("BAD.SHP", f.build().str());
    Expect_Fatal(
        [&] {
            Use(DRIVER_DIRECT3D);
            LoadShape("BAD", 0);
        },
        2053393, "Can't load shape(BAD)");
}

TEST_F(ShapeTexTest, EachDriverLoadsTheClassItDraws) {
    Write_Shp("FLAT", "PLAINSET", 0, 2);
    Write_Shp("TURNED", "PLAINSET", 1, 2);
    struct Case {
        int driver;
        const char* name;
        bool textured;
        int quadMode;
    };
    // The software driver takes the textured class only for the shape with flag 1. Direct3D and
    // Glide take it for either flag, and quadMode follows the flag, not the driver.
    const Case cases[] = {{DRIVER_SOFTWARE, "FLAT", false, 0},
                          {DRIVER_SOFTWARE, "TURNED", true, 1},
                          {DRIVER_DIRECT3D, "FLAT", true, 0},
                          {DRIVER_GLIDE, "FLAT", true, 0},
                          {DRIVER_GLIDE, "TURNED", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(c.driver));
        Use(c.driver);
        // LoadShape is called directly because Load would hide a shape of another class behind a
        // null. The test therefore owns the shape and deletes it before the next Use replaces the
        // driver.
        Shape* s = LoadShape(c.name, 0);
        auto* tex = dynamic_cast<ShapeTex*>(s);
        EXPECT_EQ(tex != nullptr, c.textured);
        if (tex) {
            EXPECT_EQ(tex->quadMode, c.quadMode);
            EXPECT_EQ(tex->GetFrameCount(), 2);
            EXPECT_EQ(tex->GetWidth(), 100);
            // Under Glide and Direct3D the set is in a texture format.
            EXPECT_EQ(tex->sprite.pixelFormat,
                      c.driver == DRIVER_SOFTWARE ? Screen_Format : PIXEL_ARGB1555);
        }
        delete s;
    }
    // The prefer flag under Glide still gives the textured sprite class.
    Use(DRIVER_GLIDE);
    Shape* s = LoadShape("FLAT", 1);
    EXPECT_NE(dynamic_cast<ShapeTex*>(s), nullptr);
    delete s;
}

// The screen: the clip rectangle of every draw below.
constexpr u32 CLIP_UL = 0;
// The packed corner is the last pixel inside the rectangle, so 639, 479 covers a 640 x 480 screen.
const u32 CLIP_LR = Shape::Pack_Point(639, 479);

// The first texel row of the tile at (0, 0) as three-byte pixels.
u16 Shade_Colour(const RecordedTexture* t, int x) {
    // A pixel is one shade byte followed by the 16-bit colour, low byte first: for x = 1 the
    // colour is bytes 4 and 5. This holds only for copies in the three-byte format, not for 8-bit
    // index textures.
    return static_cast<u16>(t->pixels[std::size_t(x) * 3 + 1] | t->pixels[std::size_t(x) * 3 + 2]
                                                                    << 8);
}

// Finds the driver's copy of the tile at (0, 0), whose first texel is clear and second opaque in
// these sets. Call it after a draw, and again after a change under Direct3D, since the tile may
// then have a new copy.
RecordedTexture* Copy_Of(ShapeTex* s) {
    for (TileTexture* t = s->Current()->image.firstTile; t; t = t->nextTile)
        if (t->x == 0 && t->y == 0) return static_cast<RecordedTexture*>(t->driverCopy);
    return nullptr;
}

// The palette's 16-bit colour of an index with a derived copy active.
u16 Colour_With(Palette* p, const std::function<void(Palette*)>& derive, int index) {
    // The derive step makes a derived copy active. The entry has to be read before Restore, which
    // makes the base colours active again, so the caller finds the palette as it was. The entries
    // must be 16-bit colours.
    derive(p);
    const u16 c = static_cast<const u16*>(p->active)[index];
    p->Restore();
    return c;
}

// A tint holds red in its low byte, then green, then blue: 0x0040FF80 is red 0x80, green 0xFF and
// blue 0x40.
u16 Tinted(Palette* p, u32 tint, int index) {
    return Colour_With(
        p,
        [&](Palette* q) {
            q->Tint(i32(tint & 0xFF), i32(tint >> 8 & 0xFF), i32(tint >> 16 & 0xFF));
        },
        index);
}

TEST_F(ShapeTexTest, SoftwarePalettedTilesCarryThePalettesActiveColours) {
    Use(DRIVER_SOFTWARE);
    // A plain set's tile decoded first: the shared buffer then grows for
    // the paletted tiles' indexes.
    Write_Shp("PLAINS", "PLAINSET", 1, 1);
    ASSERT_EQ(Load("PLAINS")->DrawClipped(CLIP_UL, CLIP_LR, 200, 200), 1);
    Write_Shp("PALS", "PALSET", 1, 2);
    ShapeTex* s = Load("PALS");
    ASSERT_NE(s, nullptr);
    // The index set has become shade and colour tiles, so a change of tint can reach the screen
    // only through another upload.
    EXPECT_EQ(s->Current()->image.firstTile->format, PIXEL_SHADE_RGB);
    ASSERT_EQ(s->DrawClipped(CLIP_UL, CLIP_LR, 200, 200), 1);
    RecordedTexture* t = Copy_Of(s);
    ASSERT_NE(t, nullptr);
    Palette* p = s->GetPalette();
    // The clear column stays clear; the others are opaque in the colour.
    EXPECT_EQ(t->pixels[0], 0);
    EXPECT_EQ(Shade_Colour(t, 0), 0);
    // Byte 3 is the shade byte of texel 1, the first opaque one.
    EXPECT_EQ(t->pixels[3] & 0x1E, 0x1E);
    EXPECT_EQ(Shade_Colour(t, 1), static_cast<const u16*>(p->base)[252]);
    EXPECT_EQ(driver->Count("Set_Palette"), 0);
    // The tint alone uploads nothing; the next draw does, which makes this the texture's second
    // upload.
    s->SetTint(0x0040FF80);
    ASSERT_EQ(s->DrawClipped(CLIP_UL, CLIP_LR, 200, 200), 1);
    EXPECT_EQ(t->uploads, 2);
    EXPECT_EQ(Shade_Colour(t, 1), Tinted(p, 0x0040FF80, 252));
    // Guards the check above: a tint that left entry 252 as it was would prove nothing.
    EXPECT_NE(Shade_Colour(t, 1), static_cast<const u16*>(p->base)[252]);
    // The palette is shared state, so the draw must put the base colours back after it has
    // converted the tiles.
    EXPECT_EQ(p->activeKind, PALETTE_BASE);
    // The same tint again uploads nothing; no tint brings the colours back.
    s->SetTint(0x0040FF80);
    s->DrawClipped(CLIP_UL, CLIP_LR, 200, 200);
    EXPECT_EQ(t->uploads, 2);
    // A tint lasts for one draw. No SetTint comes before this one, so the tiles return to their
    // own colours at the cost of a third upload.
    s->DrawClipped(CLIP_UL, CLIP_LR, 200, 200);
    EXPECT_EQ(t->uploads, 3);
    EXPECT_EQ(Shade_Colour(t, 1), static_cast<const u16*>(p->base)[252]);
    EXPECT_EQ(driver->Count("Set_Palette"), 0);
}

// Black is a tint like any other: the tiles are uploaded in it, and in
// their own colours again after.
TEST_F(ShapeTexTest, ABlackTintIsUploadedAndUndoneLikeAnyOther) {
    Use(DRIVER_SOFTWARE);
    Write_Shp("PALS", "PALSET", 1, 2);
    ShapeTex* s = Load("PALS");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->DrawClipped(CLIP_UL, CLIP_LR, 200, 200), 1);
    RecordedTexture* t = Copy_Of(s);
    ASSERT_NE(t, nullptr);
    Palette* p = s->GetPalette();
    const u16 own = static_cast<const u16*>(p->base)[252];
    // Without a difference between the black tint and the own colour, the checks below could not
    // tell a tinted tile from a plain one.
    ASSERT_NE(Tinted(p, 0x000000, 252), own);
    // Zero is a real tint here and must not be taken for having none. The image's stamp carries
    // SPRITE_STAMP_TINT beside the colour, so a black tint is still marked as a tint.
    s->SetTint(0x000000);
    ASSERT_EQ(s->DrawClipped(CLIP_UL, CLIP_LR, 200, 200), 1);
    EXPECT_EQ(t->uploads, 2);
    EXPECT_EQ(Shade_Colour(t, 1), Tinted(p, 0x000000, 252));
    s->DrawClipped(CLIP_UL, CLIP_LR, 200, 200);
    EXPECT_EQ(t->uploads, 3);
    EXPECT_EQ(Shade_Colour(t, 1), own);
}

// The colour expected after a grey or a highlighted draw. The Colorize arguments must match the
// HighlightColor the test sets.
u16 Derived(Palette* p, bool grey, int index) {
    return Colour_With(
        p, [&](Palette* q) { grey ? q->Grey() : q->Colorize(0, 160, 0); }, index);
}

TEST_F(ShapeTexTest, GreyAndHighlightedDrawsLeaveThePalettesOwnColoursAfter) {
    Use(DRIVER_SOFTWARE);
    Write_Shp("PALS", "PALSET", 1, 1);
    ShapeTex* s = Load("PALS");
    ASSERT_NE(s, nullptr);
    Palette* p = s->GetPalette();
    const u16 own = static_cast<const u16*>(p->base)[252];
    // The very first draw is the grey one, so the first upload already has to hold grey colours.
    // The highlight and the plain draw then add one each, which makes the three uploads counted at
    // the end.
    ASSERT_EQ(s->DrawGreyAt(200, 200), 1);
    RecordedTexture* t = Copy_Of(s);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Shade_Colour(t, 1), Derived(p, true, 252));
    EXPECT_EQ(p->activeKind, PALETTE_BASE);
    HighlightColor = {0.0f, 160.0f, 0.0f};
    s->highlight = 1;
    s->DrawClipped(CLIP_UL, CLIP_LR, 200, 200);
    EXPECT_EQ(Shade_Colour(t, 1), Derived(p, false, 252));
    s->highlight = 0;
    s->DrawClipped(CLIP_UL, CLIP_LR, 200, 200);
    EXPECT_EQ(Shade_Colour(t, 1), own);
    EXPECT_EQ(p->activeKind, PALETTE_BASE);
    // Never tinted: a highlight leaves no black tint for the next draw.
    EXPECT_EQ(s->paletteEffect, 0);
    EXPECT_EQ(t->uploads, 3);
    // The highlight colour is global and outlives the fixture, so it goes back to white for the
    // tests that follow.
    HighlightColor = {255.0f, 255.0f, 255.0f};
}

TEST_F(ShapeTexTest, TwoTintsOfOneSetEachShowTheirOwnWithOneUploadPerChange) {
    for (int type : {DRIVER_SOFTWARE, DRIVER_DIRECT3D}) {
        SCOPED_TRACE(type);
        // The shapes of the previous round go while their own driver is still in place. Then the
        // palettes go too, so that the next driver does not meet palettes made under the last one.
        shapes.clear();
        Palette_Free_All();
        Tex_Palette_Slot = -1;
        Use(type);
        Write_Shp("PALS", "PALSET", 1, 1);
        ShapeTex* a = Load("PALS");
        ShapeTex* b = Load("PALS");
        ASSERT_TRUE(a && b);
        const u32 tints[2] = {0x000000FF, 0x00FF0000};
        // Three rounds of two draws are six tinted draws. Each shape has its own tiles and keeps
        // its own tint, so the alternation causes no uploads, while the twelve palette range loads
        // under Direct3D come to two a draw.
        for (int round = 0; round < 3; ++round) {
            a->SetTint(tints[0]);
            a->DrawClipped(CLIP_UL, CLIP_LR, 100, 100);
            b->SetTint(tints[1]);
            b->DrawClipped(CLIP_UL, CLIP_LR, 300, 100);
        }
        RecordedTexture* ta = Copy_Of(a);
        RecordedTexture* tb = Copy_Of(b);
        ASSERT_TRUE(ta && tb);
        EXPECT_NE(ta, tb);
        // The first upload already carries the tint; the rounds after
        // change nothing.
        EXPECT_EQ(ta->uploads, 1);
        EXPECT_EQ(tb->uploads, 1);
        EXPECT_EQ(u32(a->Current()->image.ownerWord), SPRITE_STAMP_TINT | tints[0]);
        EXPECT_EQ(u32(b->Current()->image.ownerWord), SPRITE_STAMP_TINT | tints[1]);
        if (type == DRIVER_SOFTWARE) {
            EXPECT_EQ(Shade_Colour(ta, 1), Tinted(a->GetPalette(), tints[0], 252));
            EXPECT_EQ(Shade_Colour(tb, 1), Tinted(b->GetPalette(), tints[1], 252));
        } else {
            EXPECT_EQ(ta->format, PIXEL_PALETTE8);
            // Each tinted draw loads the tinted entries into the driver.
            EXPECT_EQ(driver->Count("Set_Palette_Range 250 254"), 12);
        }
        // A change is one upload. The software driver's copy is uploaded
        // again; Direct3D's 8-bit textures hold a palette object and are
        // made again, so that they take the tinted one.
        const int freed = driver->Count("Free_Texture");
        a->SetTint(tints[1]);
        a->DrawClipped(CLIP_UL, CLIP_LR, 100, 100);
        // The copy is looked up again because Direct3D has freed the old texture by now, so ta may
        // no longer be used there.
        RecordedTexture* now = Copy_Of(a);
        ASSERT_NE(now, nullptr);
        if (type == DRIVER_SOFTWARE) {
            EXPECT_EQ(now->uploads, 2);
            EXPECT_EQ(driver->Count("Free_Texture"), freed);
        } else {
            // The count belongs to the texture, and this one is new, so it starts over at one.
            EXPECT_EQ(now->uploads, 1);
            EXPECT_GT(driver->Count("Free_Texture"), freed);
        }
    }
}

// Glide's textures stay indexes: each tint reaches the driver palette's
// tinted entries before the draw, and nothing is uploaded again.
TEST_F(ShapeTexTest, GlideTintsThroughTheDriverPaletteWithoutUploads) {
    Use(DRIVER_GLIDE);
    // Static, so that the hook below can write it without a capture.
    static u32 loaded;  // entry 252 of the last range loaded
    Driver_Table.Drv_Set_Palette_Range = [](const u32* table, i32 first, i32 last) {
        if (first <= 252 && 252 <= last) loaded = table[252];
    };
    Write_Shp("PALS", "PALSET", 1, 1);
    ShapeTex* a = Load("PALS");
    ShapeTex* b = Load("PALS");
    ASSERT_TRUE(a && b);
    const u32 base = Pal_Colour(252);
    for (int round = 0; round < 2; ++round) {
        a->SetTint(0x000000FF);  // red only
        a->DrawClipped(CLIP_UL, CLIP_LR, 100, 100);
        // A tint byte of 0xFF keeps its component and 0 removes it. The loaded entry has red in
        // bits 16 to 23, whereas the tint has red in its low byte, hence the mask 0xFF0000 for a
        // tint of 0x000000FF.
        EXPECT_EQ(loaded, 0xFF000000u | (base & 0xFF0000u)) << std::hex << loaded;
        b->SetTint(0x00FF0000);  // blue only
        b->DrawClipped(CLIP_UL, CLIP_LR, 300, 100);
        EXPECT_EQ(loaded, 0xFF000000u | (base & 0xFFu)) << std::hex << loaded;
    }
    for (ShapeTex* s : {a, b}) {
        RecordedTexture* t = Copy_Of(s);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->format, PIXEL_PALETTE8);
        // Four tinted draws later the texture still has only its first upload: the indexes never
        // change, only the driver's palette does.
        EXPECT_EQ(t->uploads, 1);
    }
}

// What the renderer's lights were while the tiles were drawn.
std::vector<std::vector<float>> Lights_At_Draw;

struct LightArgs {
    i32 x, y;
    float intensity;
    u8 falloff;
    i32 range;
};

// Adds a white light without a spot texture. The result is the light's number, which indexes
// PointLights and is what RemovePointLight takes.
i32 Add(const LightArgs& l) {
    return AddPointLight(l.x, l.y, 0, 1, 1, 1, l.intensity, l.falloff, l.range, nullptr);
}

TEST_F(ShapeTexTest, PointLightsBecomeRendererLightsForOneDraw) {
    Use(DRIVER_DIRECT3D);
    // The renderer lights exist only while the shape draws, so their intensities have to be copied
    // from inside the draw hook. After DrawClipped returns the list is empty again.
    Driver_Table.Drv_Draw_Quad = [](MeshVertex*, MeshVertex*, MeshVertex*, MeshVertex*) {
        std::vector<float> now;
        for (i32 i = 0; i < LightList.count; ++i) now.push_back(LightList.entry[i]->intensity);
        Lights_At_Draw.push_back(now);
        return 1;
    };
    Clear_Scene_Tables();
    Write_Shp("FLAT", "PLAINSET", 0, 1);
    ShapeTex* s = Load("FLAT");
    ASSERT_NE(s, nullptr);
    s->SetLit(1);
    // Drawn at (110, 160) the corner is (100, 100).
    struct Case {
        const char* what;
        LightArgs light;
        std::vector<float> want;
    };
    // The corner is at (100, 100), so the first light is 100 pixels away and falls off to 1 / 1.2
    // = 0.8333. The others are 200 away, past their range of 150: with falloff the light is
    // dropped, without it the full 0.5 stays.
    const Case cases[] = {
        {"100 px with falloff", {200, 100, 1.0f, 1, 150}, {1.0f / 1.2f}},
        {"beyond the range with falloff", {300, 100, 1.0f, 1, 150}, {}},
        {"beyond the range without falloff", {300, 100, 0.5f, 0, 150}, {0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const i32 number = Add(c.light);
        Lights_At_Draw.clear();
        ASSERT_EQ(s->DrawClipped(CLIP_UL, CLIP_LR, 110, 160), 1);
        // One entry for each of the four tiles, which also makes sure the hook ran before entry 0
        // is read.
        ASSERT_EQ(Lights_At_Draw.size(), 4u);
        ASSERT_EQ(Lights_At_Draw[0].size(), c.want.size());
        for (std::size_t i = 0; i < c.want.size(); ++i)
            EXPECT_NEAR(Lights_At_Draw[0][i], c.want[i], 1e-5);
        EXPECT_EQ(LightList.count, 0);
        EXPECT_EQ(PointLights[number].rendererLight, nullptr);
        // Removed so that the next case is lit by its own light alone.
        RemovePointLight(number);
    }
    EXPECT_NEAR(Point_Light_Intensity(1.0f, 100.0f, true), 0.8333f, 1e-4);
    // Unlit shapes take no lights.
    s->SetLit(0);
    // The loop has removed its lights, so one is added again; otherwise the empty list below would
    // prove nothing.
    Add(cases[0].light);
    Lights_At_Draw.clear();
    s->DrawClipped(CLIP_UL, CLIP_LR, 110, 160);
    EXPECT_TRUE(Lights_At_Draw[0].empty());
}

TEST_F(ShapeTexTest, TwelvePointLightsBesideTheSceneLightsMakeOneRendererLight) {
    Use(DRIVER_DIRECT3D);
    Driver_Table.Drv_Draw_Quad = [](MeshVertex*, MeshVertex*, MeshVertex*, MeshVertex*) {
        Lights_At_Draw.push_back(std::vector<float>(std::size_t(LightList.count)));
        return 1;
    };
    Clear_Scene_Tables();
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(Light3D_Create(0, 0, 0, -1, 0, 1, 1, 1, 1, 0, 0, nullptr), nullptr);
    // All twelve lie within about 65 pixels of the shape's corner, well inside their range of 400,
    // so distance is not what leaves eleven of them out.
    for (int i = 0; i < 12; ++i) ASSERT_NE(Add({150 + i, 120, 1.0f, 1, 400}), 0);
    Write_Shp("FLAT", "PLAINSET", 0, 1);
    ShapeTex* s = Load("FLAT");
    s->SetLit(1);
    Lights_At_Draw.clear();
    s->DrawClipped(CLIP_UL, CLIP_LR, 110, 160);
    ASSERT_FALSE(Lights_At_Draw.empty());
    // The three scene lights and one made for the point lights.
    EXPECT_EQ(Lights_At_Draw[0].size(), 4u);
    // Only the draw's own light is taken away; the scene lights stay until TearDown deletes them.
    EXPECT_EQ(LightList.count, 3);
}

std::vector<std::vector<MeshVertex>> Drawn;

TEST_F(ShapeTexTest, UnturnedQuadsStandWhereTheScreenTilesLie) {
    Use(DRIVER_DIRECT3D);
    Driver_Table.Drv_Draw_Quad = [](MeshVertex* a, MeshVertex* b, MeshVertex* c, MeshVertex* d) {
        // The vertices are copied, because the pointers are only lent for the call.
        Drawn.push_back({*a, *b, *c, *d});
        return 1;
    };
    Write_Shp("TURNED", "PLAINSET", 1, 2);
    ShapeTex* s = Load("TURNED");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IsQuadMode(), 0);  // the records exist; the byte is EnableQuadMode's
    Drawn.clear();
    ASSERT_EQ(s->DrawClipped(CLIP_UL, CLIP_LR, 300, 200), 1);
    ASSERT_EQ(Drawn.size(), 4u);
    // Corner (290, 140): each quad covers its tile's visible rectangle.
    std::map<std::pair<int, int>, std::vector<MeshVertex>> byCorner;
    // The quads are keyed by their rounded first corner, since the positions are floats and the
    // order of drawing is left open.
    for (const auto& q : Drawn)
        byCorner[{int(std::lround(q[0].screenX)), int(std::lround(q[0].screenY))}] = q;
    for (TileTexture* t = s->Current()->image.firstTile; t; t = t->nextTile) {
        SCOPED_TRACE(std::to_string(t->x) + "," + std::to_string(t->y));
        // The shape's origin (10, 60) lands on the draw point (300, 200), so its upper left corner
        // is 300 - 10 = 290 and 200 - 60 = 140.
        auto it = byCorner.find({290 + t->x, 140 + t->y});
        ASSERT_NE(it, byCorner.end());
        const std::vector<MeshVertex>& q = it->second;
        // Vertex 2 is the corner diagonally across from vertex 0, at the visible right and bottom
        // edge of the tile.
        EXPECT_NEAR(q[2].screenX, 290.0f + float(t->x + t->tileWidth), 1e-3);
        EXPECT_NEAR(q[2].screenY, 140.0f + float(t->y + t->tileHeight), 1e-3);
        EXPECT_EQ(q[2].u, t->uMax);
        EXPECT_EQ(q[2].v, t->vMax);
    }
    // Scaled by 2 about the origin; the render states are the quad ones.
    s->SetScale(2.0f);
    Drawn.clear();
    // Clears the log, so that the render states counted below come from this one draw.
    driver->Clear();
    s->DrawAt(300, 200);
    ASSERT_EQ(Drawn.size(), 4u);
    float minX = 1e9f, maxY = -1e9f;
    for (const auto& q : Drawn)
        for (const MeshVertex& v : q) {
            minX = std::min(minX, v.screenX);
            maxY = std::max(maxY, v.screenY);
        }
    // The box reaches 10 pixels left of the origin and 70 - 60 = 10 below it. Doubled, its edges
    // are at 300 - 20 = 280 and 200 + 20 = 220.
    EXPECT_NEAR(minX, 300.0f - 2 * 10, 1e-3);
    EXPECT_NEAR(maxY, 200.0f + 2 * 10, 1e-3);
    EXPECT_EQ(driver->Count("Render_State 4 1"), 1);
    EXPECT_EQ(driver->Count("Render_State 2 0"), 1);
    EXPECT_EQ(driver->Count("Render_State 2 1"), 1);
    // A key matrix moves one draw only.
    s->SetScale(1.0f);
    Matrix34_Identity(&s->keyMatrix);
    // Element 9 moves the shape along x, so the keyed draw starts at 290 + 5 = 295.
    s->keyMatrix.m[9] = 5.0f;
    s->keyAttached = 1;
    Drawn.clear();
    s->DrawAt(300, 200);
    s->DrawAt(300, 200);
    ASSERT_EQ(Drawn.size(), 8u);
    float keyed = 1e9f, plain = 1e9f;
    // Each draw adds four quads, so the first four belong to the keyed draw and the last four to
    // the plain one. The draw clears keyAttached itself.
    for (std::size_t i = 0; i < 4; ++i) keyed = std::min(keyed, Drawn[i][0].screenX);
    for (std::size_t i = 4; i < 8; ++i) plain = std::min(plain, Drawn[i][0].screenX);
    EXPECT_NEAR(keyed, 295.0f, 1e-3);
    EXPECT_NEAR(plain, 290.0f, 1e-3);
    EXPECT_EQ(s->keyAttached, 0);
    // No key shape, or one without a motion of its own, attaches nothing.
    EXPECT_EQ(s->AttachKeyShape(nullptr), 0);
    EXPECT_EQ(s->AttachKeyShape(s), 0);
    EXPECT_EQ(s->keyAttached, 0);
    // A clip rectangle away from the shape draws no quad.
    Drawn.clear();
    // The rectangle ends at (100, 100), while the shape's box starts at (290, 140).
    s->DrawClipped(Shape::Pack_Point(0, 0), Shape::Pack_Point(100, 100), 300, 200);
    EXPECT_TRUE(Drawn.empty());
}

TEST_F(ShapeTexTest, BlendedDrawsNeedQuadRecordsAndBlurAlwaysHasTwoPoints) {
    Use(DRIVER_GLIDE);
    Write_Shp("FLAT", "PLAINSET", 0, 1);
    ShapeTex* s = Load("FLAT");
    ASSERT_NE(s, nullptr);
    // A shape loaded with flag 0 has no quad records yet, so the blended draw refuses with 0.
    // EnableQuadMode makes them afterwards, and the same call succeeds.
    EXPECT_EQ(s->DrawClippedBlended(CLIP_UL, CLIP_LR, 100, 100), 0);
    EXPECT_EQ(s->EnableQuadMode(), 1);
    EXPECT_EQ(s->IsQuadMode(), 1);
    driver->Clear();
    EXPECT_EQ(s->DrawClippedBlended(CLIP_UL, CLIP_LR, 100, 100), 1);
    // Four tiles of two triangles each.
    EXPECT_EQ(driver->Count("Triangle"), 8);
    EXPECT_EQ(driver->Count("Render_State 31 9"), 1);
    EXPECT_EQ(driver->Count("Render_State 31 0"), 1);

    // Box (-10, -60)..(89, 9), turned a quarter: the top edge's ends.
    s->SetOrientation(1.5707964f, 0, 0);
    // Each point takes three values, so the two points fill only the first six of the twelve.
    i16 points[12] = {};
    i32 count = 0;
    EXPECT_EQ(s->GetBlurPoints(points, 0, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(s->GetBlurPointCount(), 2);
    // The quarter turn takes (x, y) to (-y, x): the top edge's ends (-10, -60) and (89, -60)
    // become (60, -10) and (60, 89), both with 0 as the third value.
    const i16 want[6] = {60, -10, 0, 60, 89, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(points[i], want[i]) << i;
}

TEST_F(ShapeTexTest, LightSpotsAreDrawnOntoTheFrameNotMadeRendererLights) {
    Use(DRIVER_DIRECT3D);
    Write_Shp("FLAT", "PLAINSET", 0, 1);
    ShapeTex* s = Load("FLAT");
    ASSERT_NE(s, nullptr);
    s->SetLit(1);
    static u16 spotPixels[16 * 16] = {};
    Texture* spot = Texture_Create_Ref(spotPixels, 16, 16, PIXEL_ARGB1555, 0);
    ASSERT_NE(spot, nullptr);
    // Drawn at (110, 160): the screen box is (100, 100)..(199, 169).
    const i32 near = AddPointLight(90, 90, 0, 1, 0.5f, 0.25f, 1, 1, 20, spot);
    driver->Clear();
    ASSERT_EQ(s->DrawClipped(CLIP_UL, CLIP_LR, 110, 160), 1);
    // The shape is lit and the light is near enough, yet a light with a spot texture does not
    // enter the renderer's list.
    EXPECT_EQ(LightList.count, 0);
    const std::vector<std::string> blends = driver->Lines("Render_State 31");
    // The order matters as well as the values: each run of blend states has to end back at 0, so
    // that later draws do not inherit it.
    const std::vector<std::string> want = {
        "Render_State 31 8", "Render_State 31 0", "Render_State 31 2", "Render_State 31 3",
        "Render_State 31 0", "Render_State 31 4", "Render_State 31 0"};
    EXPECT_EQ(blends, want);
    // The light's colour 1, 0.5, 0.25 scaled by 255.
    EXPECT_EQ(driver->Count("Set_Color 255 127.5 63.75 0"), 1);

    // With a point table the spot falls on its triangles, by their ground y.
    PointTriangle tri{};
    const float xs[3] = {-10, 5, -10}, ground[3] = {0, 0, 9};
    for (int k = 0; k < 3; ++k) {
        tri.v[k].x = xs[k];
        // The points are lifted 30 above their ground line, which is kept in viewX. The lift lets
        // the test tell the two apart: taken from y, the last vertex would give v = (160 - 21 -
        // 70) / 40 = 1.725 instead of 2.475.
        tri.v[k].y = ground[k] - 30;
        tri.v[k].viewX = ground[k];
    }
    EXPECT_EQ(s->SetPointTable(&tri, 1), 1);
    s->DrawClipped(CLIP_UL, CLIP_LR, 110, 160);
    // The spot's square runs from 90 - 20 = 70 over 40 pixels. Vertex 1 is at x 110 + 5 = 115, so
    // u = 45 / 40 = 1.125; values above 1 lie outside the spot and are not clamped.
    EXPECT_FLOAT_EQ(tri.v[1].u, (110 + 5 - (90 - 20)) / 40.0f);
    EXPECT_FLOAT_EQ(tri.v[2].v, (160 + 9 - (90 - 20)) / 40.0f);
    // The draw writes into tri, which is local to this test while the shape lives until TearDown,
    // so the shape has to let go of the table first.
    s->SetPointTable(nullptr, 0);

    // A spot whose square misses the box leaves the plain draw.
    RemovePointLight(near);
    // This square ends at 40 + 20 = 60, short of the box that starts at 100.
    AddPointLight(40, 40, 0, 1, 1, 1, 1, 1, 20, spot);
    driver->Clear();
    s->DrawClipped(CLIP_UL, CLIP_LR, 110, 160);
    EXPECT_EQ(driver->Count("Render_State 31"), 0);
    EXPECT_EQ(driver->Count("Quad"), 4);
    Texture_Release(spot);
}

// The blend factor seen inside the last draw call, as it is put back before the draw returns.
u32 Alpha_At_Draw = 0;

TEST_F(ShapeTexTest, AlphaDrawsCarryTheAlphaForTheDrawOnly) {
    struct Case {
        int driver;
        bool clipped;
        std::vector<std::string> states;
    };
    const Case cases[] = {
        {DRIVER_DIRECT3D, true, {"Render_State 29 2", "Render_State 29 1"}},
        {DRIVER_DIRECT3D, false, {"Render_State 29 0", "Render_State 29 1"}},
        {DRIVER_SOFTWARE, true, {"Render_State 26 3", "Render_State 26 0"}},
        {DRIVER_SOFTWARE, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.driver) + (c.clipped ? " clipped" : ""));
        // The last case's shape is deleted before Use replaces the driver it was loaded under.
        shapes.clear();
        Use(c.driver);
        // Both draw hooks record the factor, so the test does not depend on whether a driver path
        // uses triangles or quads.
        Driver_Table.Drv_Draw_Triangle = [](MeshVertex*, MeshVertex*, MeshVertex*) {
            Alpha_At_Draw = BlendFactor;
            return 1;
        };
        Driver_Table.Drv_Draw_Quad = [](MeshVertex*, MeshVertex*, MeshVertex*, MeshVertex*) {
            Alpha_At_Draw = BlendFactor;
            return 1;
        };
        Write_Shp("TURNED", "PLAINSET", 1, 1);
        ShapeTex* s = Load("TURNED");
        ASSERT_NE(s, nullptr);
        // An opaque start value, unlike the alpha drawn with, shows whether the draw puts the old
        // factor back.
        BlendFactor = 0xFF000000u;
        Alpha_At_Draw = 0;
        driver->Clear();
        const i32 drawn = c.clipped ? s->DrawClippedAlpha(CLIP_UL, CLIP_LR, 0x60, 200, 200)
                                    : s->DrawAtAlpha(0x60, 200, 200);
        EXPECT_EQ(drawn, 1);
        // The alpha 0x60 sits in the top byte of the factor: 0x60 << 24.
        EXPECT_EQ(Alpha_At_Draw, 0x60000000u);
        EXPECT_EQ(BlendFactor, 0xFF000000u);
        // The lines for state 29 come before those for state 26 whatever their order in the log.
        // That is enough here, because no case expects both.
        std::vector<std::string> states = driver->Lines("Render_State 29");
        for (const std::string& l : driver->Lines("Render_State 26")) states.push_back(l);
        EXPECT_EQ(states, c.states);
    }
}

}  // namespace
