#include "render3d/math/lighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "state_reset.h"

namespace {

// The formulas only read the lists, so these tests place their own records
// in them rather than allocating.
class Lighting : public ::testing::Test {
  protected:
    void SetUp() override { Restore_3D_Start_State(); }
    void TearDown() override { Restore_3D_Start_State(); }

    // Puts a light at the next LightList position.
    Light3D* Place(float intensity, float r, float g, float b, Vec3 direction) {
        Light3D& l = records_[LightList.count];
        l = Light3D{};
        l.intensity = intensity;
        l.red = r;
        l.green = g;
        l.blue = b;
        l.direction = direction;
        l.enabled = 1;
        LightList.entry[LightList.count++] = &l;
        return &l;
    }

    // A light that no normal or face in these tests receives.
    void Place_Unused() { Place(5, 1, 1, 1, {0, 1, 0}); }

    Light3D records_[LIGHT_LIST_SIZE];
};

constexpr Vec3 kTowardsViewer{0, 0, -1};

// A front-facing triangle in the view plane: its normal is (0, 0, -s * s).
void Front_Face(MeshVertex (&v)[3], float s = 1) {
    for (MeshVertex& m : v) m = MeshVertex{};
    v[1].viewY = s;
    v[2].viewX = s;
}

void Expect_Lit(int r, int g, int b) {
    EXPECT_EQ(LitColor.red, r);
    EXPECT_EQ(LitColor.green, g);
    EXPECT_EQ(LitColor.blue, b);
}

}  // namespace

TEST_F(Lighting, PointColourTable) {
    struct Case {
        const char* what;
        float ambient;
        Vec3 normal;
        float r, g, b;
        int wr, wg, wb;
    };
    const Case cases[] = {
        // Facing away from the one light: the ambient level alone; halves
        // round to even.
        {"away", 0.5f, {0, 0, 1}, 100, 201, 3, 50, 100, 2},
        {"away, limited", 0.5f, {0, 0, 1}, 1000, -20, 511, 255, 0, 255},
        {"away, lower ambient", 0.3f, {0, 0, 1}, 100, 10, 0, 30, 3, 0},
        // Full on: ambient + intensity 0.5 x colour (1, 0.5, 0).
        {"facing", 0.5f, {0, 0, -1}, 100, 100, 100, 100, 75, 50},
        // Half on (cosine 0.5): the normal is not renormalised.
        {"slanted", 0.5f, {0, 0.8660254f, -0.5f}, 100, 100, 100, 75, 62, 50},
        {"long normal", 0.5f, {0, 0, -2}, 100, 100, 100, 150, 100, 50},
        // Perpendicular: d = 0 adds nothing.
        {"edge on", 0.5f, {1, 0, 0}, 100, 100, 100, 50, 50, 50},
    };
    Place(0.5f, 1, 0.5f, 0, kTowardsViewer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmbientLevel = c.ambient;
        Light_Point_Color(&c.normal, c.r, c.g, c.b);
        Expect_Lit(c.wr, c.wg, c.wb);
        EXPECT_EQ(Light_Point_Color_Float(&c.normal, c.r, c.g, c.b), 1);
        EXPECT_NEAR(LitColorF.red, static_cast<float>(c.wr), 0.51f);
        EXPECT_GE(LitColorF.green, 0.0f);
        EXPECT_LE(LitColorF.blue, 255.0f);
    }
}

TEST_F(Lighting, PointColourFloatIsNotRounded) {
    Place(1, 1, 1, 1, kTowardsViewer);
    const Vec3 n{0, 0, -0.25f};
    EXPECT_EQ(Light_Point_Color_Float(&n, 3, -4, 1000), 1);
    EXPECT_FLOAT_EQ(LitColorF.red, 0.75f * 3);
    EXPECT_EQ(LitColorF.green, 0.0f);
    EXPECT_EQ(LitColorF.blue, 255.0f);
}

TEST_F(Lighting, AmbientColourHasNoLowerLimit) {
    Place(1, 1, 1, 1, {0, 0, 1});  // the direction does not matter here
    Light_Ambient_Color(1000, -10, 100);
    Expect_Lit(255, -11, 110);
    Light_Ambient_Color(-1e30f, 0, 1);  // still a defined integer
    EXPECT_EQ(LitColor.red, INT32_MIN);
}

TEST_F(Lighting, AmbientColourAddsEveryActiveLight) {
    Place(1, 0.5f, 0, 0, {0, 0, 1});
    Light_Ambient_Color(100, 100, 100);
    Expect_Lit(60, 10, 10);
}

TEST_F(Lighting, FaceColourModulatedTable) {
    struct Case {
        const char* what;
        float scale;  // triangle size: the normal is not unit length
        float intensity;
        float r, g, b;
        int wr, wg, wb;
    };
    // One light of colour (1, 0.5, 0) straight at the face: d = 1.
    const Case cases[] = {
        {"unit face", 1, 1, 100, 100, 100, 110, 60, 10},
        {"large face", 3, 1, 100, 100, 100, 110, 60, 10},
        {"limited", 1, 4, 100, 100, 100, 255, 210, 10},
        {"negative base", 1, 1, -100, 0, 0, -110, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restore_3D_Start_State();
        Place(c.intensity, 1, 0.5f, 0, kTowardsViewer);
        MeshVertex v[3];
        Front_Face(v, c.scale);
        EXPECT_EQ(Light_Face_Color_Modulated(&v[0], &v[1], &v[2], c.r, c.g, c.b), 1);
        Expect_Lit(c.wr, c.wg, c.wb);
        EXPECT_EQ(FaceNormal.z, -c.scale * c.scale);
    }
}

TEST_F(Lighting, FaceColourTintsAndNeverScalesAboveOne) {
    // Two lights at full strength on the face, one of them coloured: the
    // base is scaled by 1.0 at most; the colours add 255 x colour x d.
    Place(1, 0, 0, 0, kTowardsViewer);
    Place_Unused();
    Place_Unused();
    Place(1, 0.2f, 0, 0, kTowardsViewer);
    MeshVertex v[3];
    Front_Face(v);
    EXPECT_EQ(Light_Face_Color(&v[0], &v[1], &v[2], 100, 200, 300), 1);
    Expect_Lit(151, 200, 255);
}

TEST_F(Lighting, FaceColourWithoutLightKeepsTheBaseTerm) {
    Place(1, 1, 1, 1, {0, 0, 1});  // behind the face
    MeshVertex v[3];
    Front_Face(v);
    EXPECT_EQ(Light_Face_Color(&v[0], &v[1], &v[2], 100, 200, 25), 1);
    Expect_Lit(10, 20, 2);  // 2.5 rounds to even
    EXPECT_EQ(Light_Face_Color_Modulated(&v[0], &v[1], &v[2], 100, 200, 35), 1);
    Expect_Lit(10, 20, 4);  // 3.5 rounds to even
}

TEST_F(Lighting, FacesTurnedAwayAreCulledAndWriteNothing) {
    Place(1, 1, 1, 1, kTowardsViewer);
    MeshVertex v[3];
    Front_Face(v);
    LitColor = RgbInt{1, 2, 3};
    // Swapping two corners turns the face away from the viewer.
    EXPECT_EQ(Light_Face_Color(&v[0], &v[2], &v[1], 100, 100, 100), 0);
    EXPECT_GT(FaceNormal.z, 0.0f);
    EXPECT_EQ(Light_Face_Color_Modulated(&v[0], &v[2], &v[1], 100, 100, 100), 0);
    Expect_Lit(1, 2, 3);
}

TEST_F(Lighting, DegenerateFaceGetsTheBaseColour) {
    Place(1, 1, 1, 1, kTowardsViewer);
    MeshVertex v[3];
    Front_Face(v);
    v[2] = v[1];  // two corners at one place: no normal, no length
    EXPECT_EQ(Light_Face_Color_Modulated(&v[0], &v[1], &v[2], 100, 100, 100), 1);
    Expect_Lit(10, 10, 10);
    EXPECT_EQ(Light_Face_Color(&v[0], &v[1], &v[2], 100, 100, 100), 1);
    Expect_Lit(10, 10, 10);
}

TEST_F(Lighting, ActiveLightsAreTheMainLightAndThoseFromTheFourthOn) {
    // Red at 0, green at 1 (main), blue at 2, white at 3.
    Place(1, 1, 0, 0, kTowardsViewer);
    Place(1, 0, 1, 0, kTowardsViewer);
    Place(1, 0, 0, 1, kTowardsViewer);
    Place(0.5f, 1, 1, 1, kTowardsViewer);
    MainLightIndex = 1;
    const Vec3 n = kTowardsViewer;
    Light_Point_Color(&n, 100, 100, 100);
    Expect_Lit(100, 200, 100);
    Light_Ambient_Color(100, 100, 100);
    Expect_Lit(60, 160, 60);

    // The main light counts again when it is itself at the fourth place.
    MainLightIndex = 3;
    Light_Ambient_Color(100, 100, 100);
    Expect_Lit(110, 110, 110);
}

TEST_F(Lighting, SunModeUsesTheSunAlone) {
    Place(1, 1, 1, 1, kTowardsViewer);
    SunLight = SunLight3D{2, 0, 0, 1, kTowardsViewer};
    SunMode = 1;
    const Vec3 n = kTowardsViewer;
    Light_Point_Color(&n, 10, 10, 10);
    Expect_Lit(5, 5, 25);
    SunMode = 0;
    Light_Point_Color(&n, 10, 10, 10);
    Expect_Lit(15, 15, 15);
}

TEST_F(Lighting, MainLightIndexWithoutALightIsLeftOut) {
    // With no light at all, and with the index past the lights there are,
    // the main light is left out instead of read from beyond the list.
    const Vec3 n = kTowardsViewer;
    MeshVertex v[3];
    Front_Face(v);
    for (int lights : {0, 2}) {
        SCOPED_TRACE(lights);
        Restore_3D_Start_State();
        for (int i = 0; i < lights; ++i) Place(1, 1, 1, 1, kTowardsViewer);
        MainLightIndex = static_cast<u8>(lights == 0 ? 0 : 200);
        Light_Point_Color(&n, 100, 100, 100);
        Expect_Lit(50, 50, 50);
        Light_Ambient_Color(100, 100, 100);
        Expect_Lit(10, 10, 10);
        EXPECT_EQ(Light_Face_Color(&v[0], &v[1], &v[2], 100, 100, 100), 1);
        Expect_Lit(10, 10, 10);
    }
    // The extra lights still count.
    Restore_3D_Start_State();
    for (int i = 0; i < 4; ++i) Place(1, 1, 1, 1, kTowardsViewer);
    MainLightIndex = 4;
    Light_Ambient_Color(100, 100, 100);
    Expect_Lit(110, 110, 110);
}
