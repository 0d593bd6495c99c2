// A light drawn as a shape on the map: its definition's motion gives the
// shape, scaled to the light's diameter; it is placed, follows its size,
// draws once under the software renderer and twice under the 3D ones with
// the effect-drawing flag raised, leaves the map at its end and finds its
// shape again after a load. A missing motion or shape is fatal.
#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/save/save_load_manager.h"
#include "engine/display/display_state.h"
#include "tests/effects/light_fixture.h"
#include "tests/support/shape_box.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/mot_writer.h"
#include "units/motion/motion_cache.h"

namespace light_test {
namespace {

// Runs lights whose row asks for a map shape, from a definition through its motion file to a shape
// supplied by a hook. The shape records the state it has at each draw, so the tests can check
// scale, colour, position and the drawing flag after the call has returned. The fixture builds
// definition, motion and row list before each test and takes them down afterwards. Further cases
// save and reload such a light, and start lights whose motion or shape cannot be found.
constexpr i32 GLOW = 4901;

// A copy of the shape's state at one DrawClipped call, with the value Effect_Drawing had during
// it. Later changes to the shape don't alter it.
struct DrawCall {
    i32 x, y, drawing;
    float sx, sy, r, g, b, heading;
};

class GlowShape final : public Shape {
  public:
    // The box edges are inclusive: -20 to 19 is 40 pixels and -10 to 9 is 20.
    GlowShape() { Set_Shape_Box(*this, {-20, -10, 19, 9}); }  // 40 x 20
    i32 GetFrameCount() const override { return 1; }
    void SetScaleXY(float x, float y) override {
        sx = x;
        sy = y;
    }
    i32 SetOrientation(float h, float, float) override {
        heading = h;
        return 1;
    }
    i32 DrawClipped(u32, u32, i32 x, i32 y) override {
        // Effect_Drawing has to be read here, because it is 0 again once the light's Draw returns.
        Calls.push_back({x, y, Effect_Drawing, sx, sy, colorR, colorG, colorB, heading});
        return 1;
    }
    float sx = 0, sy = 0, heading = 0;
    // Static because the shapes are created inside the load hook and the tests never hold a
    // pointer to one.
    static inline std::vector<DrawCall> Calls;
};

class ShapedLight : public LightEnv {
  protected:
    void SetUp() override {
        LightEnv::SetUp();
        Clear_Definitions();
        Clear_Motion_Tables();
        Reset_Motion_Globals();
        Install_Motion_Hooks();
        // Every shape name yields a new GlowShape, so no shape file is needed; only the motion
        // file is real.
        LoadShape_Hook = [](const char*, i32) -> Shape* { return new GlowShape; };
        const DefRow row = Effect_Row(GLOW, "GLOW");
        ASSERT_EQ(Create_Definition(GLOW, row.str().data(), static_cast<i32>(row.str().size())), 1);
        // The definition's name leads to a motion file of the same name with the extension MOT, so
        // this file must match GLOW.
        dir.write("GLOW.MOT", MotWriter().action({"GLOWA"}).str());
        // The list is shared by all shapes and outlives a test, so earlier draws must be dropped.
        GlowShape::Calls.clear();
        // Size 40 to 80 over 4 ticks gives a delta of 10 per tick, and the equal start and end
        // colours keep the colour constant.
        list = List(TEST_CODE, {SfxRow(SFX_LIGHT)
                                    .variety(SFX_LIGHT_MAP)
                                    .id(GLOW)
                                    .loop(SFX_LOOP_TIME, 4)
                                    .size(40, 80)
                                    .color(200, 100, 50, 200, 100, 50)});
    }
    // Motions are freed before the tables that list them are cleared, and the base fixture goes
    // last, mirroring SetUp.
    void TearDown() override {
        Driver_Type = DRIVER_NONE;
        Free_All_Motions();
        Clear_Motion_Tables();
        Clear_Definitions();
        LoadShape_Hook = nullptr;
        LightEnv::TearDown();
    }
    TempDir dir{true};
    const SFXDef* list = nullptr;
};

TEST_F(ShapedLight, ItIsPlacedScaledFollowsItsSizeAndDrawsOncePerRendererPass) {
    ASSERT_EQ(StartSFXLight(Info(list, nullptr, Pack_XY(300, 200), 4)), 1);
    auto* light = Only<SFXLight>(MAJOR_SFXLIGHT);
    // A shaped light takes no entry in the point light table; it is inserted in the map instead.
    EXPECT_EQ(light->LightIndex(), -1);
    EXPECT_EQ(Light_Table.usedCount, 0);
    EXPECT_EQ(light->IsInserted(), 1);
    EXPECT_FLOAT_EQ(light->GetScaleX(), 1.0f);  // a diameter of 40 over a 40-pixel box
    EXPECT_FLOAT_EQ(light->GetScaleY(), 2.0f);

    Run_Ticks(1);  // the radius grows by one delta of 10
    EXPECT_EQ(light->Radius(), 30);
    // Radius 30 is a diameter of 60, and 60 over the 40-pixel box width is 1.5.
    EXPECT_FLOAT_EQ(light->GetScaleX(), 1.5f);

    Driver_Type = DRIVER_SOFTWARE;
    // The last argument is added to the light's position: 300 - 100 = 200 and 200 - 50 = 150.
    EXPECT_EQ(light->Draw(0, Pack_XY(640, 480), Pack_XY(-100, -50)), 1);
    ASSERT_EQ(GlowShape::Calls.size(), 1u);
    const DrawCall& c = GlowShape::Calls[0];
    EXPECT_EQ(c.x, 200);
    EXPECT_EQ(c.y, 150);
    EXPECT_EQ(c.drawing, 1);
    EXPECT_FLOAT_EQ(c.sx, 1.5f);
    // The shape receives the colour on the 0 to 255 scale, unlike a point light's table entry,
    // which is scaled to 1.
    EXPECT_FLOAT_EQ(c.r, 200.0f);
    EXPECT_EQ(Effect_Drawing, 0);
    Driver_Type = DRIVER_DIRECT3D;
    light->Draw(0, Pack_XY(640, 480), 0);
    // One call from the software pass and two from this one make 3.
    EXPECT_EQ(GlowShape::Calls.size(), 3u);

    Run_Ticks(4);
    EXPECT_EQ(light->State(), SFX_STATE_FINISHED);
    EXPECT_EQ(light->IsInserted(), 0);
}

// The copy is built empty and filled from the stream, so a definition and a successful draw show
// that loading looked both up again.
TEST_F(ShapedLight, ALoadedShapedLightTakesItsShapeAgain) {
    ASSERT_EQ(StartSFXLight(Info(list, nullptr, Pack_XY(300, 200), 4)), 1);
    auto* light = Only<SFXLight>(MAJOR_SFXLIGHT);
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Save(dir.file("ONE").c_str()), 1);
    ASSERT_EQ(s.BeginBlock(1000), 1);
    ASSERT_EQ(light->SL(&s), 1);
    ASSERT_EQ(s.EndBlock(), 1);
    // The file is closed before it is opened for loading.
    s.Close();
    SaveLoadManager l;
    ASSERT_EQ(l.Open4Load(dir.file("ONE").c_str()), 1);
    ASSERT_EQ(l.GotoBlock(1000), 1);
    K2Object* copy = MakeSFX(0, MAJOR_SFXLIGHT);  // left to the game heap: it has the index
    ASSERT_EQ(copy->SL(&l), 1);
    EXPECT_NE(copy->GetDefinition(), nullptr);
    EXPECT_EQ(copy->Draw(0, Pack_XY(640, 480), 0), 1);
}

// Both failures stop inside the light's start but with different codes: 2138 when the motion isn't
// found, 2139 when it is found but gives no shape. No NULL.MOT is written for the first case.
TEST_F(ShapedLight, AMissingMotionOrShapeIsFatal) {
    const DefRow noMotion = Effect_Row(4903, "NULL");
    ASSERT_EQ(
        Create_Definition(4903, noMotion.str().data(), static_cast<i32>(noMotion.str().size())), 1);
    const SFXDef* lost = List(TEST_CODE + 2, {SfxRow(SFX_LIGHT).variety(SFX_LIGHT_MAP).id(4903)});
    EXPECT_EQ(Fatal_Of([&] { StartSFXLight(Info(lost, nullptr)); }), 2138);
    EXPECT_STREQ(SystemErrorText,
                 "INVALID LIGHT MOTION in SFXLight::Start, ID[4903] mot[NULL.MOT]\n");

    const DefRow empty = Effect_Row(4904, "EMPTY");
    ASSERT_EQ(Create_Definition(4904, empty.str().data(), static_cast<i32>(empty.str().size())), 1);
    // The motion has an action without any frame, so the file loads and the search fails one stage
    // later.
    dir.write("EMPTY.MOT", MotWriter().action({}).str());
    const SFXDef* bare = List(TEST_CODE + 3, {SfxRow(SFX_LIGHT).variety(SFX_LIGHT_MAP).id(4904)});
    EXPECT_EQ(Fatal_Of([&] { StartSFXLight(Info(bare, nullptr)); }), 2139);
}

}  // namespace
}  // namespace light_test
