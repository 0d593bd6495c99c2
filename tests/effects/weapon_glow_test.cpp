// The glowing band along a special weapon's blade: its pulse, the special
// weapons' blade points, and the band drawn on a posed model through the
// display driver between the projected points, for those weapons only and
// never by the software driver.
#include "units/weapon/weapon_glow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/shell/shell_globals.h"
#include "effects/shapes/scene_tables.h"
#include "engine/textures/texture.h"
#include "tests/effects/shape3x_fixture.h"
#include "tests/render3d/recording_driver.h"
#include "tests/render3d/state_reset.h"
#include "tools/demo/demo_glow.h"
#include "tools/formats/byte_writer.h"
#include "units/weapon/glow_image.h"

using namespace shape3x_test;

namespace {

constexpr i32 BLADE_2012 = 2012;
constexpr u32 AT = (40u << 16) | 300u;

std::vector<MeshVertex> Quads;

class WeaponGlow : public Shape3xFixture {
  protected:
    void SetUp() override {
        Shape3xFixture::SetUp();
        Restore_3D_Start_State();
        Clear_Scene_Tables();
        savedTick = GameTick;
        Quads.clear();
    }
    void TearDown() override {
        GameTick = savedTick;
        Free_Glow_Image();
        driver.reset();
        Restore_3D_Start_State();
        Shape3xFixture::TearDown();
    }
    // The recording driver of that number, its quads kept.
    void Use_Driver(i32 type) {
        driver = std::make_unique<RecordingDriver>(type);
        Driver_Table.Drv_Draw_Quad = [](MeshVertex* a, MeshVertex* b, MeshVertex* c,
                                        MeshVertex* d) {
            RecordingDriver::active->log.emplace_back("Quad");
            for (MeshVertex* v : {a, b, c, d}) Quads.push_back(*v);
            return 1;
        };
    }
    // The demo's glow image, loaded as the definitions load does.
    void Load_Demo_Glow() {
        for (const auto& [name, bytes] : Demo_Glow_Files())
            ASSERT_TRUE(ByteWriter().bytes(bytes).save(name));
        ASSERT_EQ(Load_Glow_Image(), 1);
    }
    Shape3X* Weapon() {
        Shape3X* s = Load(Full_File(), "BLADE.SHP");
        if (s) {
            s->SetFrame(2);
            s->SetOrientation(0.4f, 0, 0);
        }
        return s;
    }
    std::unique_ptr<RecordingDriver> driver;
    u32 savedTick = 0;
};

TEST(WeaponGlowPulse, AHalfWidthRunsFromMinusToPlusAnEighthOfTheWidth) {
    // Width 40: a period of 20 steps of tick / 3.
    const struct {
        i32 width;
        u32 tick;
        float half;
    } cases[] = {{40, 0, -5.0f},  {40, 2, -5.0f},  {40, 15, 0.0f},  {40, 30, 5.0f},
                 {40, 45, 0.0f},  {40, 57, -4.0f}, {40, 60, -5.0f}, {30, 0, -3.75f},
                 {30, 21, 3.25f}, {2, 0, -0.25f},  {1, 9, 0.0f},    {0, 9, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Weapon_Glow_Half_Width(c.width, c.tick), c.half)
            << c.width << " at " << c.tick;
}

TEST(WeaponGlowPoints, TheSixSpecialWeaponsHaveBladesOthersNone) {
    u32 a = 1, b = 1;
    i32 az = 1, bz = 1, width = 0;
    ASSERT_EQ(GetSpecialWeaponGlowPoints(BLADE_2012, &a, &az, &b, &bz, &width, 1.0f), 1);
    EXPECT_EQ(a, Shape::Pack_Point(-2, 4));
    EXPECT_EQ(az, 0);
    EXPECT_EQ(b, Shape::Pack_Point(10, -7));
    EXPECT_EQ(bz, 20);
    EXPECT_EQ(width, 40);
    ASSERT_EQ(GetSpecialWeaponGlowPoints(2055, &a, &az, &b, &bz, &width, 1.1f), 1);
    EXPECT_EQ(b, Shape::Pack_Point(18, 25));
    EXPECT_EQ(bz, 61);
    EXPECT_EQ(width, 33);
    for (i32 id : {2009, 2030, 2067, 2073})
        EXPECT_EQ(GetSpecialWeaponGlowPoints(id, &a, &az, &b, &bz, &width, 1.0f), 1) << id;
    for (i32 id : {0, 2001, 2010, 3012}) {
        EXPECT_EQ(GetSpecialWeaponGlowPoints(id, &a, &az, &b, &bz, &width, 1.0f), 0) << id;
        EXPECT_EQ(a | b, 0u);
        EXPECT_EQ(az | bz, 0);
        EXPECT_EQ(width, 30);
    }
}

// The band's long edges run parallel to the projected blade at the pulse's
// half-width on either side, its ends at the projected points, additive and
// at full brightness.
TEST_F(WeaponGlow, TheBandRunsBetweenTheProjectedBladePoints) {
    Shape3X* s = Weapon();
    ASSERT_NE(s, nullptr);
    s->SetScale(1.5f);
    i32 ax, ay, ad, bx, by, bd;
    ASSERT_EQ(s->ProjectPointOffset(1, Shape::Pack_Point(-2, 4), 0, &ax, &ay, &ad), 1);
    ASSERT_EQ(s->ProjectPointOffset(1, Shape::Pack_Point(10, -7), 20, &bx, &by, &bd), 1);
    ASSERT_NE(std::hypot(bx - ax, by - ay), 0.0);
    Use_Driver(DRIVER_DIRECT3D);
    Load_Demo_Glow();
    // Width 40 x 1.5 = 60: tick 45 is step 15 of a period of 30, the top.
    GameTick = 45;
    DrawWeaponEffect(BLADE_2012, s, 1, AT, 100);
    ASSERT_NE(Glow_Image->driverCopy, nullptr);
    const std::string bind = "Bind " + std::to_string(RecordingDriver::Id(Glow_Image->driverCopy));
    EXPECT_EQ(driver->Lines("Bind"), std::vector<std::string>{bind});
    // The glow image's copy is made on this first use, then bound for the band.
    std::vector<std::string> order;
    for (const std::string& line : driver->log)
        if (line.rfind("Create", 0) != 0 && line.rfind("Upload", 0) != 0) order.push_back(line);
    EXPECT_EQ(order, (std::vector<std::string>{"Set_Color 255 255 255 0", "Render_State 31 2", bind,
                                               "Quad", "Render_State 31 0"}));
    ASSERT_EQ(Quads.size(), 4u);
    const float half = 60.0f / 8;
    // Corners 0 and 3 sit across the first point, 1 and 2 across the second.
    const float ends[2][2] = {{300.0f + ax, 40.0f + ay}, {300.0f + bx, 40.0f + by}};
    const i32 end[4] = {0, 1, 1, 0};
    for (i32 k = 0; k < 4; ++k) {
        const MeshVertex& v = Quads[k];
        const float* e = ends[end[k]];
        EXPECT_NEAR(std::hypot(v.screenX - e[0], v.screenY - e[1]), half, 1e-3) << k;
        // Across the blade: at a right angle to it.
        EXPECT_NEAR((v.screenX - e[0]) * (bx - ax) + (v.screenY - e[1]) * (by - ay), 0.0f, 1e-2)
            << k;
        EXPECT_FLOAT_EQ(v.viewZ, static_cast<float>((end[k] ? bd : ad) + 100)) << k;
    }
    const float us[4] = {0.1f, 0.9f, 0.9f, 0.1f};
    const float vs[4] = {0.1f, 0.1f, 0.9f, 0.9f};
    for (i32 k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(Quads[k].u, us[k]) << k;
        EXPECT_FLOAT_EQ(Quads[k].v, vs[k]) << k;
    }
    // The two sides of the band lie on opposite sides of the blade.
    EXPECT_NEAR(Quads[0].screenX + Quads[3].screenX, 2 * ends[0][0], 1e-3);
    EXPECT_NEAR(Quads[1].screenY + Quads[2].screenY, 2 * ends[1][1], 1e-3);
}

// At the pulse's middle the band has no width; a driver without quads
// draws it as two triangles.
TEST_F(WeaponGlow, ADriverWithoutQuadsDrawsTwoTriangles) {
    Shape3X* s = Weapon();
    ASSERT_NE(s, nullptr);
    Use_Driver(DRIVER_GLIDE);
    Driver_Table.Drv_Draw_Quad = nullptr;
    std::vector<MeshVertex> corners;
    static std::vector<MeshVertex>* out = nullptr;
    out = &corners;
    Driver_Table.Drv_Draw_Triangle = [](MeshVertex* a, MeshVertex* b, MeshVertex* c) {
        for (MeshVertex* v : {a, b, c}) out->push_back(*v);
        return 1;
    };
    GameTick = 15;
    DrawWeaponEffect(BLADE_2012, s, 0, AT, 0);
    ASSERT_EQ(corners.size(), 6u);
    EXPECT_FLOAT_EQ(corners[0].screenX, corners[5].screenX);
    EXPECT_FLOAT_EQ(corners[1].screenY, corners[4].screenY);
    EXPECT_FLOAT_EQ(corners[3].u, 0.1f);
    EXPECT_FLOAT_EQ(corners[2].v, 0.9f);
}

// Nothing reaches the driver for another weapon, a node the model lacks, or
// while the software driver draws.
TEST_F(WeaponGlow, NoBandForOtherWeaponsMissingNodesOrTheSoftwareDriver) {
    Shape3X* s = Weapon();
    ASSERT_NE(s, nullptr);
    const struct {
        i32 driver;
        i32 weapon;
        i32 node;
        bool drawn;
    } cases[] = {{DRIVER_DIRECT3D, BLADE_2012, 0, true},  {DRIVER_SOFTWARE, BLADE_2012, 0, false},
                 {DRIVER_DIRECT3D, 2001, 0, false},       {DRIVER_DIRECT3D, 2044, 0, false},
                 {DRIVER_DIRECT3D, BLADE_2012, 7, false}, {DRIVER_GLIDE, 2073, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.driver << " " << c.weapon << " " << c.node);
        Use_Driver(c.driver);
        DrawWeaponEffect(c.weapon, s, c.node, AT, 0);
        EXPECT_EQ(driver->Count("Quad"), c.drawn ? 1 : 0);
        EXPECT_EQ(driver->log.empty(), !c.drawn);
        driver.reset();
    }
    Use_Driver(DRIVER_DIRECT3D);
    DrawWeaponEffect(BLADE_2012, nullptr, 0, AT, 0);
    EXPECT_TRUE(driver->log.empty());
}

}  // namespace
