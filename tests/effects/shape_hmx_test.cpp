// Sprite shapes: what a shape of a sprite set answers to every operation,
// that each draw puts on the page what its blitter puts there, and the
// palette's tint, highlight and light colours around a clipped draw.
#include "effects/shapes/shape_hmx.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "effects/shapes/load_shape.h"
#include "effects/shapes/scene_light.h"
#include "engine/display/dd_pages.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/sprites/palette.h"
#include "render3d/math/render_state.h"
#include "tests/core/defs_fixture.h"
#include "tests/effects/shape_palette.h"
#include "tests/engine/sprite_env.h"
#include "tests/engine/sprite_fixtures.h"
#include "tests/engine/sprite_test_page.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/shp_writer.h"

using namespace sprite_test;
using defs_test::Expect_Fatal;

namespace {

constexpr i32 W = GuardedPage::WIDTH;
constexpr i32 H = GuardedPage::HEIGHT;
// The set is larger than the 32 x 48 box written by Shp_Of, so a size taken from the wrong one of
// the two would show in the tests.
constexpr i32 HMX_SET_W = 40, HMX_SET_H = 50;
// The shape file of a set: origin (15, 41), box (0, 0)-(31, 47).
std::string Shp_Of(const std::string& set, int frames) {
    // The right and bottom edges are inclusive. Measured from the origin, the corners become (0 -
    // 15, 0 - 41) = (-15, -41) and (31 - 15, 47 - 41) = (16, 6), the numbers that the box tests
    // expect.
    ShpFile f;
    f.setName = set;
    f.originX = 15;
    f.originY = 41;
    f.right = 31;
    f.bottom = 47;
    f.frames.assign(frames, ShpFrame{});
    return f.build().str();
}

// Fixture with one plain and one paletted set of three frames, each behind its own shape file.
// SetUp changes engine globals that outlive a test, so whatever it or a test body changes has to
// be put back in TearDown or in the test itself.
class ShapeHmxTest : public SpriteEnv {
  protected:
    void SetUp() override {
        SpriteEnv::SetUp();
        // Pixels made through the driver table come from DD_Make_Pixel, the same function the
        // highlight test uses for its expected colour, so the two can be compared as 16-bit
        // values.
        Driver_Table.Drv_Make_Pixel = [](i32 r, i32 g, i32 b) {
            return static_cast<u16>(DD_Make_Pixel(r, g, b));
        };
        ClmWriter clm;
        // The marker entry lets a test recognise its pixels later: the highlight test looks up
        // table16[PAL_MARKER] and leaves those pixels out of its colour check.
        clm.fill(Pal_Colour).marker(PAL_MARKER);
        dir.write("PAL.CLM", clm.build().str());
        HmxWriter plain(HMX_SET_W, HMX_SET_H, HMX_FLAG_SHADE);
        // The last argument names the palette, which is why the colour file above is written as
        // PAL.CLM. Both have to be in place before a shape of this set is loaded.
        HmxWriter pal(HMX_SET_W, HMX_SET_H, HMX_FLAGS_PALETTED, "PAL");
        // The seeds are fixed and differ by frame and by set (30 to 32 and 40 to 42), so runs
        // repeat and a draw of the wrong frame gives another picture.
        for (std::uint32_t f = 0; f < 3; ++f) {
            plain.frame(Random_Frame(HMX_SET_W, HMX_SET_H, false, 30 + f));
            pal.frame(Random_Frame(HMX_SET_W, HMX_SET_H, true, 40 + f));
        }
        dir.write("PLAINSET.HMX", plain.str());
        dir.write("PALSET.HMX", pal.str());
        // A shape file carries the name of its set rather than the pixels. Loading "PLAIN"
        // therefore goes through PLAIN.SHP to PLAINSET.HMX.
        dir.write("PLAIN.SHP", Shp_Of("PLAINSET", 3));
        dir.write("PAL.SHP", Shp_Of("PALSET", 3));
        Install_Shape_Hooks();
        // The hand-made blitter calls below pass this same page number as their second argument.
        // If the two differed, the shape and the blitter would not draw to the same place.
        Shape_Draw_Page = 1;
        Random_Page(before, 5);
    }
    void TearDown() override {
        // The hooks are cleared before the base fixture is torn down. Shapes have to be deleted by
        // then, which is why the derived fixture deletes its own before calling this.
        Shape_Class_Hooks = {};
        LoadShape_Hook = nullptr;
        Scene_Light_Hook = nullptr;
        HighlightColor = {255.0f, 255.0f, 255.0f};
        Driver_Table.Drv_Make_Pixel = nullptr;
        SpriteEnv::TearDown();
    }
    // The cast is unchecked, so the name must be that of a shape file for a sprite set. The caller
    // owns the result and deletes it.
    static ShapeHMX* Load(const char* name) { return static_cast<ShapeHMX*>(LoadShape(name, 0)); }
    static void Random_Page(std::vector<u16>& page, std::uint32_t seed) {
        std::mt19937 rng(seed);
        // Each pixel keeps the low 16 bits of a generated number. The same seed gives the same
        // page, and a noisy background makes a blend that reads the wrong pixel visible.
        for (u16& p : page) p = static_cast<u16>(rng());
    }
    // The page after body, drawn over the same random page each time.
    std::vector<u16> Page_After(const std::function<void()>& body) {
        // Reloading first means that nothing from an earlier draw remains and that blending draws
        // read the same background. Two results can then differ only by what their bodies did.
        page.load(before);
        body();
        // A write outside the page would be missing from the copy, so the guards around it are
        // checked separately after each body.
        EXPECT_TRUE(page.guards_intact());
        return page.copy();
    }

    GuardedPage page;
    // Filled once in SetUp and then left alone. Besides being the start of each draw, it tells the
    // highlight test which pixels a draw has changed.
    std::vector<u16> before = std::vector<u16>(std::size_t{W} * H);
};

TEST_F(ShapeHmxTest, SizeIsTheSetsAndTheBoxComesFromTheShapeFile) {
    ShapeHMX* s = Load("PLAIN");
    EXPECT_EQ(s->GetWidth(), HMX_SET_W);  // the box is 32 x 48
    EXPECT_EQ(s->GetHeight(), HMX_SET_H);
    EXPECT_EQ(s->GetFrameCount(), 3);
    // Frames count from 0, so with three of them 2 is the last accepted and 3 is refused with 0.
    EXPECT_EQ(s->SetFrame(3), 0);
    EXPECT_EQ(s->SetFrame(2), 1);
    u32 ul = 0, lr = 0;
    s->GetNegLowerRight(&lr);
    // A packed point holds y in the high 16 bits and x in the low ones. 0xFFFA is -6 and 0xFFF0 is
    // -16, the lower right corner (16, 6) negated.
    EXPECT_EQ(lr, 0xFFFAFFF0u);
    // Heading and scales do not turn or scale a sprite's box.
    EXPECT_EQ(s->GetBox(1.5f, 2.0f, 3.0f, &ul, &lr), 1);
    EXPECT_EQ(ul, Shape::Pack_Point(-15, -41));
    EXPECT_EQ(lr, Shape::Pack_Point(16, 6));
    // Halves are cut toward zero: -15 and -41 give -7.5 and -20.5, which become -7 and -20, where
    // rounding down would give -8 and -21. The result stays in the shape, and the next GetBox,
    // called with scales of 1, returns it.
    s->ScaleBox(0.5f);
    EXPECT_EQ(s->GetBox(0.0f, 1.0f, 1.0f, &ul, &lr), 1);
    EXPECT_EQ(ul, Shape::Pack_Point(-7, -20));
    EXPECT_EQ(lr, Shape::Pack_Point(8, 3));
    EXPECT_FLOAT_EQ(s->baseScaleY, 0.5f);
    delete s;
}

TEST_F(ShapeHmxTest, ASetWithATrailingFrameGivesOneFrameLess) {
    // Nine frames are written, and the flag takes the last one out of the count: 8 remain,
    // numbered 0 to 7, so SetFrame(8) is refused. The second set has the same number of frames
    // without that flag and keeps 9, which ties the difference to the flag.
    HmxWriter last(4, 4, HMX_FLAGS_TRAILING_FRAME);
    for (std::uint32_t f = 0; f < 9; ++f) last.frame(Random_Frame(4, 4, false, f));
    dir.write("LASTSET.HMX", last.str());
    dir.write("LAST.SHP", Shp_Of("LASTSET", 9));
    HmxWriter shade(4, 4, HMX_FLAG_SHADE);
    for (std::uint32_t f = 0; f < 9; ++f) shade.frame(Random_Frame(4, 4, false, f));
    dir.write("NINESET.HMX", shade.str());
    dir.write("NINE.SHP", Shp_Of("NINESET", 9));
    ShapeHMX* trailing = Load("LAST");
    ShapeHMX* nine = Load("NINE");
    EXPECT_EQ(trailing->GetFrameCount(), 8);
    EXPECT_EQ(trailing->SetFrame(8), 0);
    EXPECT_EQ(nine->GetFrameCount(), 9);
    delete trailing;
    delete nine;
}

TEST_F(ShapeHmxTest, AMissingSetOrShapeFileIsTheLoadersFatalReport) {
    // The shape file itself exists here and only the set it names is absent. LoadShape makes this
    // a fatal report that carries the shape's name, not the set's.
    dir.write("NOSET.SHP", Shp_Of("ABSENT", 1));
    Expect_Fatal([] { LoadShape("NOSET", 0); }, 2053393, "Can't load shape(NOSET)");
    // Called directly, Load reports failure by returning 0 and leaves the fatal report to
    // LoadShape. The same object is used for a file that does not exist and for one that ends
    // after five characters.
    ShapeHMX direct;
    EXPECT_EQ(direct.Load("MISSING.SHP"), 0);
    dir.write("BAD.SHP", "HINFO");
    EXPECT_EQ(direct.Load("BAD.SHP"), 0);
}

// Every operation of a sprite shape in table order: the constant of the
// operations it does not have, the base behaviour it keeps, and a result of
// its own ones (their pictures are compared below).
TEST_F(ShapeHmxTest, EveryOperationAnswersAsTheClassTableSays) {
    // The clip corners are inclusive and packed, so 0 stands for (0, 0) and the pair covers the
    // whole page.
    const u32 ul = 0, lr = Shape::Pack_Point(W - 1, H - 1);
    // One operation, called on a freshly loaded shape. Results are widened to i64 so that a packed
    // point such as 0xFFFAFFF0 stays positive while NextNodeFrame can still answer -1.
    struct Row {
        int number;
        const char* name;
        bool paletted;
        std::function<i64(ShapeHMX&)> call;
        i64 expected;
    };
    // Start values for output arguments that no row expects as a real answer. The GetBlurSpan row
    // uses them to see that its outputs were left untouched.
    i32 x = -7, y = -7, z = -7;
    float m[12] = {};
    // Float results are compared as whole thousandths, so a factor of 0.5 is expected as 500.
    const auto f1000 = [](float v) { return i64(v * 1000.0f); };
    // The number is the operation's place in the class table. SetTint has two rows because the
    // answer depends on the set having a palette, and GetBlurPoints has none because it ends in a
    // fatal report, tested on its own below.
    const std::vector<Row> rows = {
        {1, "DrawReceivedShadows", false,
         [&](ShapeHMX& s) { return s.DrawReceivedShadows(ul, lr, 100, 100); }, 0},
        {2, "ApplyColor", false,
         [&](ShapeHMX& s) {
             // ApplyColor copies the shape's colour into the global LightColor, so the blue of 3
             // is read there as 3000. The end of the test sets that global back to zero.
             s.SetColor(1, 2, 3);
             s.ApplyColor();
             return f1000(LightColor.blue);
         },
         3000},
        {4, "Load", false, [](ShapeHMX& s) { return s.Load("PAL.SHP"); }, 1},
        {5, "LoadFromFile", false, [](ShapeHMX& s) { return s.LoadFromFile(3); }, 0},
        {6, "GetFrameMap", false, [](ShapeHMX& s) { return i64(s.GetFrameMap() != nullptr); }, 0},
        {7, "IsQuadMode", false, [](ShapeHMX& s) { return s.IsQuadMode(); }, 0},
        {8, "EnableQuadMode", false, [](ShapeHMX& s) { return s.EnableQuadMode(); }, 0},
        {9, "GetFrameCount", false, [](ShapeHMX& s) { return s.GetFrameCount(); }, 3},
        {10, "GetWidth", false, [](ShapeHMX& s) { return s.GetWidth(); }, HMX_SET_W},
        {11, "GetHeight", false, [](ShapeHMX& s) { return s.GetHeight(); }, HMX_SET_H},
        {12, "GetNegLowerRight", false,
         [](ShapeHMX& s) {
             u32 p;
             s.GetNegLowerRight(&p);
             return i64(p);
         },
         0xFFFAFFF0},
        {13, "GetLowerRight", false,
         [](ShapeHMX& s) {
             u32 p;
             // The positive counterpart of the row before: y 6 in the high half and x 16 in the
             // low half.
             s.GetLowerRight(&p);
             return i64(p);
         },
         0x00060010},
        {14, "ScaleBox", false,
         [](ShapeHMX& s) {
             // The expected 34 is twice 17, one past the inclusive right edge of 16, and not twice
             // 16. Scaling by 0.5 fits the same count: 17 gives 8.5, cut to the 8 seen in the box
             // test.
             s.ScaleBox(2.0f);
             return i64(s.boxRight);
         },
         34},
        {15, "GetScale", false,
         [&](ShapeHMX& s) {
             // GetScale does not give back what SetScale stored: it answers 1.0 even after a scale
             // of 4. The SetScale row reads the stored values from drawScaleX and drawScaleY
             // instead.
             s.SetScale(4.0f);
             return f1000(s.GetScale());
         },
         1000},
        {16, "SetScaleXY", false,
         [&](ShapeHMX& s) {
             s.SetScaleXY(2.0f, 3.0f);
             return f1000(s.drawScaleX + s.drawScaleY);
         },
         5000},
        {17, "SetScale", false,
         [&](ShapeHMX& s) {
             s.SetScale(2.5f);
             return f1000(s.drawScaleX + s.drawScaleY);
         },
         5000},
        {18, "SetLit", false,
         [](ShapeHMX& s) {
             s.SetLit(1);
             return i64(s.lit);
         },
         1},
        {19, "SetReceiveShadows", false,
         [](ShapeHMX& s) {
             s.SetReceiveShadows(1);
             return i64(s.receiveShadows);
         },
         1},
        {20, "SetAcceptAllShadows", false,
         [](ShapeHMX& s) {
             s.SetAcceptAllShadows(1);
             return i64(s.acceptAllShadows);
         },
         1},
        {21, "SetAmbientFromColorScale", false,
         [](ShapeHMX& s) {
             s.SetAmbientFromColorScale(1);
             return i64(s.ambientFromColorScale);
         },
         1},
        {22, "SetLightIndex", false,
         [](ShapeHMX& s) {
             s.SetLightIndex(3);
             return i64(s.lightIndex);
         },
         3},
        {23, "SetColorScale", false,
         [&](ShapeHMX& s) {
             s.SetColorScale(1, 2, 3, 0.5f);
             i64 v = f1000(ColorScaleFactor);
             // The colour scale lives in globals, not in the shape, so a new shape for the next
             // row would not undo it. It is put back here once the value has been read.
             ColorScaleFactor = 1.0f;
             ColorScale = {255, 255, 255};
             return v;
         },
         500},
        {24, "SetColor", false,
         [&](ShapeHMX& s) {
             s.SetColor(10, 20, 30);
             return f1000(s.colorG);
         },
         20000},
        {25, "GetBoneCount", false, [](ShapeHMX& s) { return s.GetBoneCount(); }, 0},
        {26, "SetOrientation", false, [](ShapeHMX& s) { return s.SetOrientation(1, 2, 3); }, 0},
        {27, "GetProjectedBox", false,
         [](ShapeHMX& s) {
             u32 a = 0, b = 0;
             return s.GetProjectedBox(1, 2, 3, 1, 1, &a, &b);
         },
         0},
        {28, "GetBox", false,
         [](ShapeHMX& s) {
             u32 a = 0, b = 0;
             return s.GetBox(0, 1, 1, &a, &b);
         },
         1},
        {29, "no operation", false,
         [](ShapeHMX& s) {
             // The operation returns nothing, so the row can show only that the call comes back
             // and leaves the page guards intact. The constant 0 just fills the result column.
             s.Unused29(1, 2);
             return i64(0);
         },
         0},
        {30, "SetBoneAngle", false, [](ShapeHMX& s) { return s.SetBoneAngle(1, 0.5f); }, 0},
        {31, "SetTint paletted", true,
         [](ShapeHMX& s) {
             s.SetTint(0x00302010);
             // Packs the pending flag above the three colour bytes. The argument holds red in its
             // low byte, so 0x00302010 is red 0x10, green 0x20 and blue 0x30, and with the flag
             // set the result is 0x01302010.
             return i64(s.tintPending) << 24 | s.tintB << 16 | s.tintG << 8 | s.tintR;
         },
         0x01302010},
        {31, "SetTint plain", false,
         [](ShapeHMX& s) {
             s.SetTint(0x00302010);
             // Without a palette there is nothing to tint, so the request is dropped and does not
             // stay pending.
             return i64(s.tintPending);
         },
         0},
        {32, "SetActiveFrameList", false, [](ShapeHMX& s) { return s.SetActiveFrameList(1); }, 0},
        {33, "ShowFrameList", false, [](ShapeHMX& s) { return s.ShowFrameList(1); }, 0},
        {34, "HideFrameList", false, [](ShapeHMX& s) { return s.HideFrameList(1); }, 0},
        {35, "GetLastFrameList", false, [](ShapeHMX& s) { return s.GetLastFrameList(); }, 0},
        {36, "AttachKeyShape", false, [](ShapeHMX& s) { return s.AttachKeyShape(&s); }, 0},
        {37, "DetachKeyShape", false, [](ShapeHMX& s) { return s.DetachKeyShape(); }, 0},
        {38, "no operation", false, [](ShapeHMX& s) { return s.Unused38(1); }, 0},
        {39, "no operation", false,
         [](ShapeHMX& s) {
             s.Unused39();
             return i64(0);
         },
         0},
        {40, "SetFrame", false, [](ShapeHMX& s) { return s.SetFrame(2) * 10 + s.currentFrame; },
         12},
        {41, "SetFrameIndex", false,
         [](ShapeHMX& s) { return s.SetFrameIndex(3) * 10 + s.currentFrame; }, 0},
        {42, "DrawAt", false, [](ShapeHMX& s) { return s.DrawAt(100, 100); }, 1},
        {43, "DrawAtMirrored", false, [](ShapeHMX& s) { return s.DrawAtMirrored(100, 100); }, 1},
        {44, "DrawAtAlpha", false, [](ShapeHMX& s) { return s.DrawAtAlpha(9, 100, 100); }, 0},
        {45, "DrawClippedAlpha", true,
         [&](ShapeHMX& s) { return s.DrawClippedAlpha(ul, lr, 9, 100, 100); }, 1},
        {46, "DrawSilhouette", false,
         [&](ShapeHMX& s) { return s.DrawSilhouette(ul, lr, 9, 100, 100); }, 0},
        {47, "DrawClippedMirrored", false,
         [&](ShapeHMX& s) { return s.DrawClippedMirrored(ul, lr, 100, 100); }, 1},
        {48, "DrawClippedHalf", false,
         [&](ShapeHMX& s) { return s.DrawClippedHalf(ul, lr, 100, 100); }, 1},
        {49, "DrawClipped", false, [&](ShapeHMX& s) { return s.DrawClipped(ul, lr, 100, 100); }, 1},
        {50, "DrawClippedBlended", false,
         [&](ShapeHMX& s) { return s.DrawClippedBlended(ul, lr, 100, 100); }, 1},
        {51, "DrawWithTextureShape", false,
         [&](ShapeHMX& s) { return s.DrawWithTextureShape(ul, lr, 9, 100, 100, &s); }, 0},
        {52, "no operation", false, [](ShapeHMX& s) { return s.Unused52(1, 2, 3, 4, 5); }, 0},
        {53, "no operation", false, [](ShapeHMX& s) { return s.Unused53(1, 2, 3, 4, 5, 6, 7); }, 0},
        {54, "DrawGreyAt", true, [](ShapeHMX& s) { return s.DrawGreyAt(100, 100); }, 1},
        {55, "DrawGreyClipped", true,
         [&](ShapeHMX& s) { return s.DrawGreyClipped(ul, lr, 100, 100); }, 1},
        {56, "GetPalette", true,
         [](ShapeHMX& s) { return i64(s.GetPalette() == s.sprite.palette && s.GetPalette()); }, 1},
        {57, "SetPalette", true,
         [](ShapeHMX& s) {
             Palette* p = s.GetPalette();
             s.SetPalette(nullptr);
             i64 v = s.GetPalette() == nullptr;
             // The palette is put back before the shape is deleted, so the set is released with
             // the same palette pointer it was loaded with.
             s.SetPalette(p);
             return v;
         },
         1},
        {58, "SetPointTable", false, [](ShapeHMX& s) { return s.SetPointTable(nullptr, 0); }, 0},
        {59, "GetNodeCount", false, [](ShapeHMX& s) { return s.GetNodeCount(1); }, 0},
        {60, "GetPointNodeCount", false, [](ShapeHMX& s) { return s.GetPointNodeCount(); }, 0},
        {61, "GetFrameNodePoint", false,
         [&](ShapeHMX& s) { return s.GetFrameNodePoint(0, &x, &y, &z); }, 0},
        {62, "GetFramePoint", false, [&](ShapeHMX& s) { return s.GetFramePoint(0, &x, &y, &z); },
         0},
        {63, "ProjectPointOffset", false,
         [&](ShapeHMX& s) { return s.ProjectPointOffset(0, 0, 0, &x, &y, &z); }, 0},
        {64, "no operation", false, [](ShapeHMX& s) { return s.Unused64(1, 2, 3); }, 0},
        {65, "GetHeldOffset", false, [&](ShapeHMX& s) { return s.GetHeldOffset(&x, &y); }, 0},
        {67, "GetBlurSpan", false,
         [&](ShapeHMX& s) {
             i64 r = s.GetBlurSpan(&x, &y);
             // Combines two answers in one number: the call returns 1, giving 100, and adds 1 if
             // both outputs still hold -7. The expected 101 means success reported with nothing
             // written.
             return r * 100 + (x == -7 && y == -7);
         },
         101},
        {68, "GetBlurPointCount", false, [](ShapeHMX& s) { return s.GetBlurPointCount(); }, 2},
        {69, "GetPartPoint", false, [&](ShapeHMX& s) { return s.GetPartPoint(0, &x, &y, &z); }, 0},
        {70, "GetMergePoint", false, [&](ShapeHMX& s) { return s.GetMergePoint(0, &x, &y, &z); },
         0},
        {71, "GetMergePointCount", false, [](ShapeHMX& s) { return s.GetMergePointCount(); }, 0},
        {72, "GetRidePoint", false, [&](ShapeHMX& s) { return s.GetRidePoint(0, &x, &y, &z); }, 0},
        {73, "GetRidePointCount", false, [](ShapeHMX& s) { return s.GetRidePointCount(); }, 0},
        {74, "HidePartGroup", false, [](ShapeHMX& s) { return s.HidePartGroup(1); }, 0},
        {75, "ShowPartGroup", false, [](ShapeHMX& s) { return s.ShowPartGroup(1); }, 0},
        {76, "GetTextureFrameCount", false, [](ShapeHMX& s) { return s.GetTextureFrameCount(); },
         0},
        {77, "SetTextureFrame", false, [](ShapeHMX& s) { return s.SetTextureFrame(1); }, 0},
        {78, "GetFrameTexture", false,
         [](ShapeHMX& s) { return i64(s.GetFrameTexture() != nullptr); }, 0},
        {79, "GetMotion", false, [](ShapeHMX& s) { return i64(s.GetMotion() != nullptr); }, 0},
        {80, "GetModelData", false, [](ShapeHMX& s) { return i64(s.GetModelData() != nullptr); },
         0},
        {81, "SetDrawZ", false,
         [](ShapeHMX& s) {
             s.SetDrawZ(9);
             return i64(s.drawZ);
         },
         9},
        {82, "NextNodeFrame", false, [](ShapeHMX& s) { return s.NextNodeFrame(0); }, -1},
        {83, "AttachToNode", false, [](ShapeHMX& s) { return s.AttachToNode(0, 0, &s); }, 0},
        {84, "DetachFromNode", false,
         [](ShapeHMX& s) {
             s.DetachFromNode(0, 0);
             return i64(0);
         },
         0},
        {85, "GetNodeMatrix", false, [&](ShapeHMX& s) { return s.GetNodeMatrix(0, m); }, 0},
        {86, "GetNodePoint", false, [&](ShapeHMX& s) { return s.GetNodePoint(0, 0, &x, &y, &z); },
         0},
        {87, "class operation", false, [](ShapeHMX& s) { return s.Unused87(1, 2); }, 1},
        {88, "class operation", false, [](ShapeHMX& s) { return s.Unused88(1, 2); }, 1},
        {89, "class operation", false, [](ShapeHMX& s) { return s.Unused89(1, 2, 3, 4, 5, 6); }, 1},
    };
    // Each row gets a newly loaded shape and a fresh page, so a scale, frame or tint set by one
    // row cannot reach the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.number << " " << row.name);
        ShapeHMX* s = Load(row.paletted ? "PAL" : "PLAIN");
        page.load(before);
        EXPECT_EQ(row.call(*s), row.expected);
        EXPECT_TRUE(page.guards_intact());
        delete s;  // row 3: the set's data goes with the shape
    }
    LightColor = {0.0f, 0.0f, 0.0f};
}

TEST_F(ShapeHmxTest, AskingForBlurPointsIsFatal) {
    // GetBlurPointCount answers 2 in the table above, yet asking for the points themselves is
    // fatal. The spelling of the message is part of what is expected.
    Expect_Fatal(
        [] {
            ShapeHMX* s = Load("PLAIN");
            i32 n = 0;
            s->GetBlurPoints(nullptr, 4, &n);
        },
        23748592, "You Shoud Not Blur to ShapeHMX");
}

// Each draw against its blitter called by hand at the origin-corrected
// position, inside and across the clip rectangle, under the 2D and the
// software driver.
TEST_F(ShapeHmxTest, EachDrawPutsWhatItsBlitterPuts) {
    // The point handed to the shape, followed by the inclusive clip rectangle. Draws without
    // clipping use the point alone.
    struct Placement {
        i32 x, y, x0, y0, x1, y1;
    };
    // With the origin taken off, the second placement puts the 40 x 50 picture at x 105 to 144 and
    // y 49 to 98. The rectangle 110 to 140 by 60 to 100 then cuts it on the left, the right and
    // the top, while the bottom edge stays inside.
    const Placement places[] = {{300, 200, 0, 0, W - 1, H - 1}, {120, 90, 110, 60, 140, 100}};
    struct DrawCase {
        const char* name;
        // The two sides of a comparison. The shape gets the placement's own point, while the
        // blitter gets x and y with the origin already taken off.
        std::function<i32(ShapeHMX&, const Placement&)> shape;
        std::function<i32(HMXSprite*, i32 x, i32 y, const Placement&)> blitter;
    };
    auto ul = [](const Placement& p) { return Shape::Pack_Point(p.x0, p.y0); };
    auto lr = [](const Placement& p) { return Shape::Pack_Point(p.x1, p.y1); };
    // In the blitter calls the 1 after the set is the page, equal to Shape_Draw_Page, and the 1
    // after the position or the clip rectangle is the frame chosen with SetFrame below.
    const std::vector<DrawCase> draws = {
        {"DrawAt", [](ShapeHMX& s, const Placement& p) { return s.DrawAt(p.x, p.y); },
         [](HMXSprite* set, i32 x, i32 y, const Placement&) { return HMX_Draw(set, 1, x, y, 1); }},
        {"DrawGreyAt", [](ShapeHMX& s, const Placement& p) { return s.DrawGreyAt(p.x, p.y); },
         [](HMXSprite* set, i32 x, i32 y, const Placement&) {
             return HMX_Draw_Grey(set, 1, x, y, 1);
         }},
        {"DrawAtMirrored",
         [](ShapeHMX& s, const Placement& p) { return s.DrawAtMirrored(p.x, p.y); },
         [](HMXSprite* set, i32 x, i32 y, const Placement&) {
             // A paletted set has no mirrored draw and is drawn as it is.
             return set->flags == HMX_FLAGS_PALETTED ? HMX_Draw(set, 1, x, y, 1)
                                                     : HMX_Draw_Flipped(set, 1, x, y, 1);
         }},
        {"DrawClipped",
         [&](ShapeHMX& s, const Placement& p) { return s.DrawClipped(ul(p), lr(p), p.x, p.y); },
         [](HMXSprite* set, i32 x, i32 y, const Placement& p) {
             // The last three numbers are the colour given to SetColor below. The three channels
             // differ, so a swapped pair would change the picture.
             return HMX_Draw_Clipped(set, 1, x, y, p.x0, p.y0, p.x1, p.y1, 1, 200, 100, 50);
         }},
        {"DrawClippedMirrored",
         [&](ShapeHMX& s, const Placement& p) {
             return s.DrawClippedMirrored(ul(p), lr(p), p.x, p.y);
         },
         [](HMXSprite* set, i32 x, i32 y, const Placement& p) {
             // The mirrored draw does not take the shape's colour: it matches a blitter call with
             // 255 in each channel although SetColor was given 200, 100, 50.
             return HMX_Draw_Flipped_Clipped(set, 1, x, y, p.x0, p.y0, p.x1, p.y1, 1, 255, 255,
                                             255);
         }},
        {"DrawClippedHalf",
         [&](ShapeHMX& s, const Placement& p) { return s.DrawClippedHalf(ul(p), lr(p), p.x, p.y); },
         [](HMXSprite* set, i32 x, i32 y, const Placement& p) {
             return HMX_Draw_Half_Clipped(set, 1, x, y, p.x0, p.y0, p.x1, p.y1, 1);
         }},
        {"DrawClippedAlpha",
         [&](ShapeHMX& s, const Placement& p) {
             return s.DrawClippedAlpha(ul(p), lr(p), 77, p.x, p.y);
         },
         [](HMXSprite* set, i32 x, i32 y, const Placement& p) {
             // The 77 is the alpha passed to the shape, which has to arrive unchanged, followed by
             // the shape's colour.
             return HMX_Draw_Pal_Half_Clipped(set, 1, x, y, p.x0, p.y0, p.x1, p.y1, 1, 77, 200, 100,
                                              50);
         }},
        {"DrawClippedBlended",
         [&](ShapeHMX& s, const Placement& p) {
             return s.DrawClippedBlended(ul(p), lr(p), p.x, p.y);
         },
         [](HMXSprite* set, i32 x, i32 y, const Placement& p) {
             return HMX_Draw_Blend_Clipped(set, 1, x, y, p.x0, p.y0, p.x1, p.y1, 1, 200, 100, 50);
         }},
        {"DrawGreyClipped",
         [&](ShapeHMX& s, const Placement& p) { return s.DrawGreyClipped(ul(p), lr(p), p.x, p.y); },
         [](HMXSprite* set, i32 x, i32 y, const Placement& p) {
             return HMX_Draw_Grey_Clipped(set, 1, x, y, p.x0, p.y0, p.x1, p.y1, 1);
         }},
    };
    for (i32 driver : {DRIVER_NONE, DRIVER_SOFTWARE}) {
        Driver_Type = driver;
        // Palettes left from the previous driver are dropped before the sets are loaded again, so
        // neither driver is tested with tables made for the other. No shape is alive at this point
        // to be using one.
        Palette_Free_All();
        for (const char* file : {"PLAIN", "PAL"}) {
            ShapeHMX* s = Load(file);
            // Frame 1 is neither the first nor the last of the three, so a draw that ignored the
            // chosen frame would differ from the blitter's.
            s->SetFrame(1);
            s->SetColor(200, 100, 50);
            for (const DrawCase& d : draws)
                for (const Placement& p : places) {
                    SCOPED_TRACE(testing::Message()
                                 << d.name << " " << file << " at " << p.x << " driver " << driver);
                    i32 byShape = 0, byHand = 0;
                    const std::vector<u16> shapePage =
                        Page_After([&] { byShape = d.shape(*s, p); });
                    // Both sides use the very same set and palette through s->sprite. What remains
                    // under test is the choice of blitter, the origin (15, 41) and the arguments
                    // passed on.
                    const std::vector<u16> handPage =
                        Page_After([&] { byHand = d.blitter(&s->sprite, p.x - 15, p.y - 41, p); });
                    // DrawClipped reports 1 whatever its blitter did.
                    EXPECT_EQ(byShape, std::string(d.name) == "DrawClipped" ? 1 : byHand);
                    EXPECT_TRUE(shapePage == handPage);
                }
            delete s;
        }
    }
}

// A paletted set under the software driver, whose palette tables are the
// pixels drawn.
class ShapeHmxPalette : public ShapeHmxTest {
  protected:
    void SetUp() override {
        ShapeHmxTest::SetUp();
        // The driver is chosen after the base SetUp and before the load, so that the palette is
        // built for the software driver.
        Driver_Type = DRIVER_SOFTWARE;
        s = Load("PAL");
        palette = s->sprite.palette;
    }
    void TearDown() override {
        // The shape goes first, while the hooks and the engine state it was loaded with are still
        // in place.
        delete s;
        ShapeHmxTest::TearDown();
    }
    // One clipped draw of the shape with the whole page as its clip rectangle. Pending tint,
    // highlight and scene light all show their effect through this call.
    std::vector<u16> Clipped() {
        return Page_After([&] { s->DrawClipped(0, Shape::Pack_Point(W - 1, H - 1), 300, 200); });
    }
    // The blitter's draw with a copy of the palette made active by hand.
    std::vector<u16> By_Hand(const std::function<void()>& effect, float r = 255, float g = 255,
                             float b = 255) {
        return Page_After([&] {
            // The effect changes the active palette, so it has to run before the blitter, and
            // Restore afterwards brings the base colours back for the next draw.
            effect();
            // The position is (300 - 15, 200 - 41), matching Clipped. The 0 after the clip
            // rectangle is the frame, which is the one a newly loaded shape shows.
            HMX_Draw_Clipped(&s->sprite, 1, 285, 159, 0, 0, W - 1, H - 1, 0, r, g, b);
            palette->Restore();
        });
    }

    ShapeHMX* s = nullptr;
    // Borrowed from the shape's set and not deleted here. The tests use it to look at which copy
    // is active and which scale was last applied.
    Palette* palette = nullptr;
};

TEST_F(ShapeHmxPalette, ATintWaitsForTheNextClippedDrawOnly) {
    const std::vector<u16> plain = By_Hand([] {});
    const std::vector<u16> tinted = By_Hand([&] { palette->Tint(0x10, 0x90, 0x30); });
    // If the tint left the picture unchanged, the comparisons below would pass without proving
    // anything, so the test stops here in that case.
    ASSERT_NE(plain, tinted);
    // The same colour as in the hand-made tint, packed with red in the low byte: 0x10, 0x90, 0x30.
    s->SetTint(0x00309010);
    // An unclipped draw neither shows the tint nor uses it up, so it is still pending for the
    // clipped draw that follows.
    EXPECT_EQ(Page_After([&] { s->DrawAt(300, 200); }),
              Page_After([&] { HMX_Draw(&s->sprite, 1, 285, 159, 0); }));
    EXPECT_EQ(s->tintPending, 1);
    EXPECT_EQ(Clipped(), tinted);
    EXPECT_EQ(s->tintPending, 0);
    EXPECT_EQ(palette->activeKind, PALETTE_BASE);
    // The second clipped draw is back to the plain picture, so the tint lasted for a single draw.
    EXPECT_EQ(Clipped(), plain);
}

TEST_F(ShapeHmxPalette, AHighlightedDrawIsInTheHighlightColourAndLeavesThePaletteAsItWas) {
    HighlightColor = {200.0f, 100.0f, 50.0f};
    s->highlight = 1;
    // A colour unlike the highlight, to show that a highlighted draw ignores it.
    s->SetColor(10, 20, 30);
    const std::vector<u16> lit = Clipped();
    EXPECT_EQ(palette->activeKind, PALETTE_BASE);
    const u16 colour = static_cast<u16>(DD_Make_Pixel(200, 100, 50));
    i32 highlighted = 0;
    // A changed pixel counts as drawn. Those in the marker's colour are left out because the
    // highlight does not recolour them, and each of the others must have the one highlight colour.
    for (std::size_t i = 0; i < lit.size(); ++i)
        if (lit[i] != before[i] && lit[i] != palette->table16[PAL_MARKER]) {
            ++highlighted;
            ASSERT_EQ(lit[i], colour) << i % W << "," << i / W;
        }
    // Guards against a loop that found nothing to check. The frame has 40 x 50 = 2000 pixels, so
    // 100 is a low bar.
    EXPECT_GT(highlighted, 100);
    // Highlighted, the multipliers are 255: no scaled copy was made.
    EXPECT_EQ(palette->scaled, nullptr);
    // This part has to come after the check for a scaled copy, since drawing with 10, 20, 30 makes
    // one.
    s->highlight = 0;
    EXPECT_EQ(Clipped(), By_Hand([] {}, 10, 20, 30));
}

TEST_F(ShapeHmxPalette, ALitShapeTakesItsSceneLightUnlessTheLightIsWhite) {
    struct Case {
        SceneLightColour light;
        i32 lit;
        float r, g, b;
    } cases[] = {
        {{0.5f, 1.0f, 1.0f}, 1, 127.5f, 255.0f, 255.0f},
        {{1.0f, 1.0f, 1.0f}, 1, 10.0f, 20.0f, 30.0f},
        {{0.25f, 0.5f, 0.75f}, 1, 63.75f, 127.5f, 191.25f},
        {{0.5f, 1.0f, 1.0f}, 0, 10.0f, 20.0f, 30.0f},
    };
    // Static, so that the hook below can use them without capturing anything.
    static SceneLightColour light;
    static u8 askedIndex;
    Scene_Light_Hook = [](u8 index) {
        askedIndex = index;
        return light;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.light.red << " lit " << c.lit);
        light = c.light;
        // Index 0 differs from the 2 set on the shape, so the value left after the draw tells
        // whether the hook was asked at all. For an unlit shape it must still be 0.
        askedIndex = 0;
        s->SetLit(u8(c.lit));
        s->SetLightIndex(2);
        s->SetColor(10, 20, 30);
        const std::vector<u16> drawn = Clipped();
        // The blitter's scaled copy keeps the multipliers it was made with.
        EXPECT_EQ(palette->lastScale[0], c.r);
        EXPECT_EQ(palette->lastScale[1], c.g);
        EXPECT_EQ(palette->lastScale[2], c.b);
        EXPECT_EQ(drawn, By_Hand([] {}, c.r, c.g, c.b));
        EXPECT_EQ(askedIndex, c.lit ? 2 : 0);
    }
    // With no scene lights hooked in, every light is white.
    Scene_Light_Hook = nullptr;
    // The last case left the shape unlit, so it is switched on again here. Its colour is still 10,
    // 20, 30, and the draw falls back to it.
    s->SetLit(1);
    EXPECT_EQ(Clipped(), By_Hand([] {}, 10, 20, 30));
}

}  // namespace
