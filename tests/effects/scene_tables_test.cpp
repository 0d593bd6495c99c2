// The frame's point-light and shadow tables, the light flags that reach the
// renderer's ambient term, the scene lights and the draw page.
#include "effects/shapes/scene_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/shape/shape.h"
#include "effects/shapes/load_shape.h"
#include "effects/shapes/scene_light.h"
#include "engine/display/display_state.h"
#include "engine/memory/heap.h"
#include "render3d/math/light.h"
#include "render3d/math/lighting.h"
#include "render3d/math/render_state.h"

namespace {

// A shadow caster whose current frame is a known texture.
class FrameTextureShape : public Shape {
  public:
    void* GetFrameTexture() override { return texture; }
    void* texture = nullptr;
};

// One call caught by the fake driver hook. States keeps the calls in the order they were made, so
// a test can check both what was sent and that nothing was.
struct StateCall {
    i32 state;
    u32 value;
};
std::vector<StateCall> States;

class SceneTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 2000), 0u);
        Clear_Scene_Tables();
        States.clear();
        // The lambda captures nothing and reaches States as a namespace-level variable, which is
        // why SetUp has to empty that list for each test.
        Driver_Table.Drv_Set_Render_State = [](i32 state, u32 value) {
            States.push_back({state, value});
            return 1;
        };
    }
    void TearDown() override {
        // The scene lights go first, so the loop after this meets just the lights a test made
        // itself. In the other order, the loop would delete them while Scene_Lights still pointed
        // at them.
        DeleteSceneLights();
        while (LightList.count > 0) Light3D_Delete(LightList.entry[0]);
        Clear_Scene_Tables();
        Driver_Table = {};
        Driver_Type = DRIVER_NONE;
        Shape_Draw_Page = 1;
        MainLightIndex = 0;
        SunMode = 0;
        SunLight = {};
        ColorScale = {255.0f, 255.0f, 255.0f};
        ColorScaleFactor = 1.0f;
        End_Mem();
    }
    // Only x varies, so a test can tell one entry from another by it. The result is the entry's
    // number, or 0 when the table is full.
    static i32 Add_Light(i32 x = 0) {
        return AddPointLight(x, 2, 3, 0.5f, 0.25f, 1.0f, 2.0f, 1, 64, nullptr);
    }
};

TEST_F(SceneTablesTest, PointLightsFillTheLowestFreeEntryUpToTwelve) {
    for (i32 n = 1; n <= 12; ++n) EXPECT_EQ(Add_Light(n * 10), n);
    // Numbering starts at 1 because 0 means failure, and the count runs one ahead of the lights
    // held: twelve lights give 13.
    EXPECT_EQ(PointLightCount, 13);
    EXPECT_EQ(Add_Light(), 0) << "a 13th light";
    EXPECT_EQ(RemovePointLight(5), 1);
    EXPECT_EQ(PointLights[5].inUse, 0);
    // Entry 5 first held x = 50, so reading 555 below proves the entry was rewritten and not
    // merely marked as used again.
    EXPECT_EQ(Add_Light(555), 5) << "the freed entry is reused";
    const PointLight& l = PointLights[5];
    EXPECT_EQ(l.x, 555);
    EXPECT_EQ(l.z, 3);
    EXPECT_FLOAT_EQ(l.green, 0.25f);
    EXPECT_FLOAT_EQ(l.intensity, 2.0f);
    EXPECT_EQ(l.falloff, 1);
    EXPECT_EQ(l.range, 64);
}

TEST_F(SceneTablesTest, RemovingANumberThatHoldsNoLightChangesNothing) {
    ASSERT_EQ(Add_Light(), 1);
    ASSERT_EQ(Add_Light(), 2);
    // The four numbers are the failure value, one past the last entry, a negative index, and a
    // valid entry that is still free.
    for (i32 number : {0, 13, -1, 3}) {
        EXPECT_EQ(RemovePointLight(number), 0) << number;
        EXPECT_EQ(PointLightCount, 3) << number;
    }
    EXPECT_EQ(RemovePointLight(2), 1);
    EXPECT_EQ(RemovePointLight(2), 0) << "a second removal";
    EXPECT_EQ(PointLightCount, 2);
    // The count cannot drift: twelve lights still fit.
    for (i32 n = 2; n <= 12; ++n) EXPECT_EQ(Add_Light(), n);
    EXPECT_EQ(Add_Light(), 0);
}

TEST_F(SceneTablesTest, ShadowsTakeTheCastersFrameTextureAndStopAtOneHundred) {
    FrameTextureShape caster;
    // The array only supplies a hundred distinct addresses to stand for textures. Its integers are
    // never read.
    int pictures[100];
    for (i32 i = 0; i < 100; ++i) {
        // The caster's texture changes before each call, so an entry passes the later check only
        // if it took the pointer at registration. Entry 41 must still hold picture 41 after the
        // caster has moved on.
        caster.texture = &pictures[i];
        EXPECT_EQ(AddProjectedShadow(i, 2 * i, 3, 0x00050004u, 0x00090008u, 0.5f, i & 1, &caster),
                  i);
    }
    caster.texture = &pictures[0];
    // A full table returns 0, which is also the index of the first shadow. The return value alone
    // cannot show the refusal, so the count and the entry past the end are checked as well.
    EXPECT_EQ(AddProjectedShadow(1, 2, 3, 0, 0, 0.0f, 0, &caster), 0) << "the 101st shadow";
    EXPECT_EQ(ProjectedShadowCount, 100);
    EXPECT_EQ(ProjectedShadows[100].inUse, 0);
    const ProjectedShadow& s = ProjectedShadows[41];
    EXPECT_EQ(s.casterY, 82);
    EXPECT_EQ(s.boxLR, 0x00090008u);
    EXPECT_EQ(s.nearOnly, 1);
    EXPECT_EQ(static_cast<void*>(s.texture), &pictures[41]);

    EXPECT_EQ(ClearProjectedShadows(), 1);
    EXPECT_EQ(ProjectedShadowCount, 0);
    for (i32 i = 0; i < 100; ++i) {
        EXPECT_EQ(ProjectedShadows[i].inUse, 0);
        EXPECT_EQ(ProjectedShadows[i].texture, nullptr);
    }
    EXPECT_EQ(ClearProjectedShadows(), 0) << "nothing registered";
    // Here 0 is a success: the cleared table hands out index 0 again, and the count of 1 tells it
    // apart from a refusal.
    EXPECT_EQ(AddProjectedShadow(1, 2, 3, 0, 0, 0.0f, 0, &caster), 0);
    EXPECT_EQ(ProjectedShadowCount, 1);
}

TEST_F(SceneTablesTest, TheDrawPageReachesOnlyDriversWithADevicePerPage) {
    struct Case {
        i32 driver;
        bool sent;
    };
    for (const Case& c :
         {Case{DRIVER_DIRECT3D, true}, Case{DRIVER_SOFTWARE, false}, Case{DRIVER_NONE, false}}) {
        Driver_Type = c.driver;
        States.clear();
        // The low 16 bits of 0x10002 are 2, so the page kept and the value sent to the driver must
        // both be 2.
        SetDrawPage(0x10002);
        EXPECT_EQ(Shape_Draw_Page, 2) << "kept in 16 bits, driver " << c.driver;
        if (c.sent) {
            ASSERT_EQ(States.size(), 1u);
            EXPECT_EQ(States[0].state, 14);
            EXPECT_EQ(States[0].value, 2u);
        } else {
            EXPECT_TRUE(States.empty()) << c.driver;
        }
    }
}

TEST_F(SceneTablesTest, TheSceneLightsAreThreeWhiteLightsAndTheSunLeavingOneForAPointLight) {
    CreateSceneLights();
    ASSERT_EQ(LightList.count, 3);
    // The length of the light direction before normalising, about 1.375. It makes the expected y
    // about 0.582 and the expected z about -0.727.
    const float n = std::sqrt(0.25f + 0.64f + 1.0f);
    for (i32 i = 0; i < 3; ++i) {
        const Light3D& l = *LightList.entry[i];
        EXPECT_EQ(Scene_Lights[i], &l);
        EXPECT_FLOAT_EQ(l.intensity, 1.0f);
        EXPECT_FLOAT_EQ(l.red + l.green + l.blue, 3.0f);
        EXPECT_NEAR(l.direction.y, 0.8f / n, 1e-6f);
    }
    EXPECT_NEAR(SunLight.direction.z, -1.0f / n, 1e-6f);
    EXPECT_FLOAT_EQ(SunLight.intensity, 1.0f);
    Light3D* point = Light3D_Create(0, 0, 0, 0, 1, 1, 1, 1, 1, 10, 1, nullptr);
    EXPECT_NE(point, nullptr) << "the fourth renderer light";
    // Three scene lights and one point light fill the renderer's list of four, so a fifth light
    // comes back as null.
    EXPECT_EQ(Light3D_Create(0, 0, 0, 0, 1, 1, 1, 1, 1, 10, 1, nullptr), nullptr);
    Light3D_Delete(point);

    Light3D_SetColour(Scene_Lights[1], 0.5f, 0.25f, 0.0f);
    EXPECT_FLOAT_EQ(Scene_Light_Colour(1).green, 0.25f) << "shapes see the scene light's colour";
    EXPECT_FLOAT_EQ(Scene_Light_Colour(0).green, 1.0f);

    DeleteSceneLights();
    EXPECT_EQ(LightList.count, 0);
    EXPECT_EQ(Scene_Lights[0], nullptr);
    EXPECT_FLOAT_EQ(Scene_Light_Colour(1).green, 1.0f) << "white without scene lights";
}

TEST_F(SceneTablesTest, TheLightFlagsChooseTheAmbientLightOrTheColourScale) {
    CreateSceneLights();
    Light3D_SetColour(Scene_Lights[2], 0.5f, 0.5f, 0.5f);
    SetLightFlag1(2);
    SetLightFlag2(0);
    EXPECT_EQ(MainLightIndex, 2);
    Light_Ambient_Color(100.0f, 100.0f, 100.0f);
    // Light 2 has a red of 0.5, so (0.1 + 0.5) x 100 gives 60.
    EXPECT_EQ(LitColor.red, 60) << "0.1 + the indexed light";

    // The ambient becomes 0.1 + colour x factor.
    Shape shape;
    shape.SetColorScale(0.5f, 0.25f, 1.0f, 2.0f);
    SetLightFlag2(1);
    EXPECT_EQ(SunMode, 1);
    Light_Ambient_Color(100.0f, 100.0f, 100.0f);
    // With the factor of 2, red is (0.1 + 0.5 x 2) x 100 = 110, green (0.1 + 0.25 x 2) x 100 = 60
    // and blue (0.1 + 1 x 2) x 100 = 210. Blue shows that a result over 100 is not cut back to the
    // input.
    EXPECT_EQ(LitColor.red, 110);
    EXPECT_EQ(LitColor.green, 60);
    EXPECT_EQ(LitColor.blue, 210);
}

}  // namespace
