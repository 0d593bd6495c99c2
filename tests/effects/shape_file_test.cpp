// Shape files: the class a .SHP file loads as, the files refused with the
// loader's fatal report, and the HINFO reader's frames and box.
#include <gtest/gtest.h>

#include <string>

#include "effects/shapes/hinfo.h"
#include "effects/shapes/load_shape.h"
#include "engine/display/display_state.h"
#include "render3d/math/render_state.h"
#include "tests/core/defs_fixture.h"
#include "tools/formats/shp_writer.h"

using defs_test::Expect_Fatal;

namespace {

// A stand-in for each class: remembers which maker made it and the name its
// Load was given; Load reads the file as the sprite-tile classes do.
class KindShape final : public Shape {
  public:
    explicit KindShape(const char* k) : kind(k) {}
    // The name is recorded before anything can fail. A model returns early because its file does
    // not hold HINFO data; for the others a refused read returns 0, which the loader turns into
    // its fatal report.
    i32 Load(const char* name) override {
        loadedName = name;
        HinfoFile file;
        if (kind == "model") return 1;
        if (!Read_Hinfo(name, &file)) return 0;
        Apply_Hinfo_Box(this, file);
        return 1;
    }
    std::string kind;
    std::string loadedName;
};

// The cast holds only because the fixture's makers all create KindShape. The text belongs to the
// shape, so it must be used before the shape is deleted.
const char* Kind(const Shape* s) {
    return static_cast<const KindShape*>(s)->kind.c_str();
}

class ShapeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The makers are listed by position: hmx, tex, d3d, model. Swapping two would make the
        // dispatch test expect the wrong class.
        Shape_Class_Hooks = {[]() -> Shape* { return new KindShape("hmx"); },
                             []() -> Shape* { return new KindShape("tex"); },
                             []() -> Shape* { return new KindShape("d3d"); },
                             []() -> Shape* { return new KindShape("model"); }};
        Driver_Type = DRIVER_NONE;
        // Mode 1 is the setting the tests start from; the one that switches to 0 relies on
        // TearDown to restore it.
        Frame_Texture_Mode = 1;
    }
    void TearDown() override {
        Shape_Class_Hooks = {};
        Driver_Type = DRIVER_NONE;
        Frame_Texture_Mode = 1;
    }
    // The box is 32 by 48 with inclusive far edges, and the origin lies inside it. Each frame
    // carries both three tiles of 32 and one single tile of 64, so a reader's choice between them
    // is visible.
    static ShpFile Unit() {
        ShpFile f;
        f.setName = "UNITSET";
        f.mapColor = {10, 20, 30};
        f.originX = 15;
        f.originY = 41;
        f.right = 31;
        f.bottom = 47;
        ShpFrame frame;
        frame.tiles = {{0, 0}, {32, 0}, {0, 32}};
        frame.singleSize = 64;
        frame.single = {7, 9};
        f.frames = {frame, frame};
        return f;
    }
    TempDir dir{true};
};

TEST_F(ShapeFileTest, DispatchChoosesTheClassByMagicFlagAndDriver) {
    // The two sprite files differ in the flag alone, so any difference in class comes from it.
    ShpFile flagged = Unit();
    flagged.flag = 1;
    dir.write("PLAIN.SHP", Unit().build().str());
    dir.write("FLAGGED.SHP", flagged.build().str());
    dir.write("MODEL.SHP", Shape3_Bytes("SHAPE3X", std::string(40, '\0')));
    // The last row prefers Direct3D without that driver and still gets tex, so the preference
    // counts only under Direct3D.
    struct Case {
        const char* file;
        i32 driver, preferD3D;
        const char* kind;
    } cases[] = {
        {"MODEL", DRIVER_NONE, 0, "model"},     {"PLAIN", DRIVER_NONE, 0, "hmx"},
        {"FLAGGED", DRIVER_SOFTWARE, 0, "tex"}, {"PLAIN", DRIVER_SOFTWARE, 0, "hmx"},
        {"PLAIN", DRIVER_GLIDE, 1, "tex"},      {"PLAIN", DRIVER_DIRECT3D, 1, "d3d"},
        {"PLAIN", DRIVER_DIRECT3D, 0, "tex"},   {"FLAGGED", DRIVER_NONE, 1, "tex"},
    };
    for (const Case& c : cases) {
        Driver_Type = c.driver;
        Shape* s = LoadShape(c.file, c.preferD3D);
        EXPECT_STREQ(Kind(s), c.kind) << c.file << " " << c.driver;
        delete s;
    }
}

TEST_F(ShapeFileTest, ExtensionIsReplacedAndTheShapesOwnFileIsRead) {
    dir.write("UNIT.SHP", Unit().build().str());
    Shape* s = LoadShape("UNIT.BMP", 0);
    // The sprite class reads UNIT.SHP, not a file named after its set.
    EXPECT_EQ(static_cast<KindShape*>(s)->loadedName, "UNIT.SHP");
    EXPECT_EQ(s->mapColor[0], 10);
    EXPECT_EQ(s->mapColor[2], 30);
    delete s;
}

TEST_F(ShapeFileTest, BoxIsRelativeToTheOrigin) {
    dir.write("UNIT.SHP", Unit().build().str());
    Shape* s = LoadShape("UNIT", 0);
    // The origin is subtracted from the file's box: 0 - 15, 0 - 41, 31 - 15 and 47 - 41.
    EXPECT_EQ(s->boxLeft, -15);
    EXPECT_EQ(s->boxTop, -41);
    EXPECT_EQ(s->boxRight, 16);
    EXPECT_EQ(s->boxBottom, 6);
    u32 p = 0;
    s->GetNegLowerRight(&p);
    // The corner (16, 6) negated is (-16, -6): 0xFFF0 in the low half for x and 0xFFFA in the high
    // half for y.
    EXPECT_EQ(p, 0xFFFAFFF0u);
    s->GetLowerRight(&p);
    EXPECT_EQ(p, 0x00060010u);
    // Both edges count: 16 + 15 + 1 is 32, and 6 + 41 + 1 is 48.
    EXPECT_EQ(s->GetWidth(), 32);
    EXPECT_EQ(s->GetHeight(), 48);
    EXPECT_EQ(s->GetFrameCount(), 2);
    // Valid frames run from 0 to the count less 1. A refused number leaves currentFrame as it was,
    // which is why it still reads 1 below.
    EXPECT_EQ(s->SetFrame(1), 1);
    EXPECT_EQ(s->SetFrame(2), 0);  // the count itself is outside
    EXPECT_EQ(s->SetFrame(-1), 0);
    EXPECT_EQ(s->currentFrame, 1);
    // Halves are cut toward zero: -7.5 becomes -7 and -20.5 becomes -20, where rounding down would
    // give -8 and -21.
    Scale_Hinfo_Box(s, 0.5f);
    EXPECT_EQ(s->boxLeft, -7);
    EXPECT_EQ(s->boxTop, -20);
    EXPECT_EQ(s->boxRight, 8);
    EXPECT_EQ(s->boxBottom, 3);
    EXPECT_FLOAT_EQ(s->baseScaleX, 0.5f);
    delete s;
}

TEST_F(ShapeFileTest, FrameTextureModeKeepsOnlyTheSingleTile) {
    ShpFile f = Unit();
    // The second frame still has a single position of (5, 5) written, but its count of 0 must win
    // over it.
    f.frames[1].singleCount = 0;
    f.frames[1].single = {5, 5};
    dir.write("UNIT.SHP", f.build().str());
    HinfoFile all;
    // Mode 0 takes the list of three tiles and their size of 32; mode 1 below takes the single
    // tile and its size of 64 from the same bytes.
    Frame_Texture_Mode = 0;
    ASSERT_TRUE(Read_Hinfo("UNIT.SHP", &all));
    ASSERT_EQ(all.frames[0].tiles.size(), 3u);
    EXPECT_EQ(all.frames[0].tileSize, 32);
    EXPECT_EQ(all.frames[0].tiles[1].x, 32);
    EXPECT_EQ(all.frames[0].right, 31);
    EXPECT_STREQ(all.setName, "UNITSET");

    HinfoFile single;
    Frame_Texture_Mode = 1;
    ASSERT_TRUE(Read_Hinfo("UNIT.SHP", &single));
    ASSERT_EQ(single.frames[0].tiles.size(), 1u);
    EXPECT_EQ(single.frames[0].tileSize, 64);
    EXPECT_EQ(single.frames[0].tiles[0].x, 7);
    EXPECT_EQ(single.frames[0].tiles[0].y, 9);
    // A count of 0 leaves the list empty; one above 1 is zero after the first.
    EXPECT_TRUE(single.frames[1].tiles.empty());
    f.frames[1].singleCount = 3;
    dir.write("UNIT.SHP", f.build().str());
    // The same HinfoFile is read into again, so the new contents must replace the frames of the
    // earlier read.
    ASSERT_TRUE(Read_Hinfo("UNIT.SHP", &single));
    ASSERT_EQ(single.frames[1].tiles.size(), 3u);
    EXPECT_EQ(single.frames[1].tiles[0].x, 5);
    EXPECT_EQ(single.frames[1].tiles[2].x, 0);
    EXPECT_EQ(single.frames[1].tiles[2].y, 0);
}

TEST_F(ShapeFileTest, BrokenHinfoFilesAreRefused) {
    const std::string good = Unit().build().str();
    ShpFile tooMany = Unit();
    // One more than the accepted limit; the file of exactly 100 frames at the end of the test
    // covers the other side.
    tooMany.frames.assign(101, tooMany.frames[0]);
    ShpFile overCount = Unit();
    // The header now promises three frames while only two records follow.
    overCount.frameCount = 3;
    std::string noZero = good;
    // Nine letters over bytes 8 to 16 leave the name field with no terminating zero, while the
    // file's length stays the same.
    noZero.replace(8, 9, "ABCDEFGHI");
    std::string bigTiles = good;
    bigTiles[38 + 4] = char(0xFF);  // first frame's tile count
    const std::pair<const char*, std::string> cases[] = {
        {"cut in a record", good.substr(0, good.size() - 3)},
        {"cut in the header", good.substr(0, 30)},
        {"more frames than records", overCount.build().str()},
        {"101 frames", tooMany.build().str()},
        {"set name without its zero", noZero},
        {"tile count beyond the end", bigTiles},
        {"lower-case magic", "hinfo" + good.substr(5)},
    };
    for (const auto& [what, bytes] : cases) {
        // Each case overwrites one file and reads into a fresh HinfoFile, so nothing carries over
        // from the case before.
        dir.write("BAD.SHP", bytes);
        HinfoFile f;
        EXPECT_FALSE(Read_Hinfo("BAD.SHP", &f)) << what;
    }
    ShpFile hundred = Unit();
    hundred.frames.assign(100, hundred.frames[0]);
    dir.write("OK.SHP", hundred.build().str());
    HinfoFile f;
    EXPECT_TRUE(Read_Hinfo("OK.SHP", &f));
}

TEST_F(ShapeFileTest, FailedLoadsAreTheLoadersFatalReport) {
    const std::string good = Unit().build().str();
    dir.write("LOWER.SHP", "hinfo" + good.substr(5));
    // Only the five letters of the magic remain, so the file stops before any header field.
    dir.write("SHORT.SHP", good.substr(0, 5));
    dir.write("CUT.SHP", good.substr(0, good.size() - 2));
    // LOWER.X is opened as LOWER.SHP, yet the report must quote the name as the caller gave it.
    // MISSING has no file at all, and all four end in the same report.
    for (const char* name : {"LOWER.X", "SHORT", "CUT", "MISSING"}) {
        SCOPED_TRACE(name);
        Expect_Fatal([&] { LoadShape(name, 0); }, 2053393,
                     std::string("Can't load shape(") + name + ")");
    }
    // No maker for the chosen class: the load fails the same way.
    dir.write("UNIT.SHP", good);
    Expect_Fatal(
        [] {
            // Under DRIVER_NONE an unflagged file goes to the hmx maker, so clearing that one is
            // enough. The file itself is good, which leaves the missing maker as the only cause.
            Shape_Class_Hooks.createHmx = nullptr;
            LoadShape("UNIT", 0);
        },
        2053393, "Can't load shape(UNIT)");
    // A name this long stops with a different code from a failed load, so it is refused by a
    // separate check.
    Expect_Fatal([] { LoadShape(std::string(253, 'A').c_str(), 0); }, 338696);
}

}  // namespace

namespace {

TEST(ShapeBase, ColourGoesToTheRendererAndStateIsStored) {
    KindShape s("hmx");
    // SetColor only stores the colour on the shape; ApplyColor hands it to the global LightColor.
    // SetColorScale needs no such second step.
    s.SetColor(10.0f, 20.0f, 30.0f);
    s.ApplyColor();
    EXPECT_FLOAT_EQ(LightColor.red, 10.0f);
    EXPECT_FLOAT_EQ(LightColor.blue, 30.0f);
    s.SetColorScale(1.0f, 2.0f, 3.0f, 0.5f);
    EXPECT_FLOAT_EQ(ColorScale.green, 2.0f);
    EXPECT_FLOAT_EQ(ColorScaleFactor, 0.5f);
    // This test has no fixture to clean up after it, so the renderer's globals are reset by hand.
    ColorScale = {255.0f, 255.0f, 255.0f};
    ColorScaleFactor = 1.0f;
    LightColor = {0.0f, 0.0f, 0.0f};
    // A frame count of 0 takes no frame; the draws a class lacks do nothing.
    EXPECT_EQ(s.SetFrame(0), 0);
    EXPECT_EQ(s.NextNodeFrame(3), -1);
    // A draw that the class does not override still reports 1, so callers cannot read that value
    // as proof that something was drawn.
    EXPECT_EQ(s.DrawClippedBlended(0, 0, 0, 0), 1);
    EXPECT_FLOAT_EQ(s.GetScale(), 1.0f);
}

}  // namespace
