/*
 * Checks how lights are created, changed and deleted, and how the sun is set. Creating a light
 * allocates a record and appends it to LightList, and to TexturedLightList too when it has a
 * texture; deleting has to undo all of that. The tests therefore look at the return value and at
 * both global lists together. The sun is a separate global record that takes no place in the
 * lists.
 */
#include "render3d/math/light.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine.h"
#include "state_reset.h"

namespace {

// Light records live in the engine heap.
class Lights3D : public ::testing::Test {
  protected:
    // The lists are global, so they are reset before each test. The engine must be up before the
    // first Light3D_Create, which returns null without its heap.
    void SetUp() override {
        Restore_3D_Start_State();
        u32 total = 0;
        ASSERT_EQ(Engine_Init(&total, 256, 1024, 256, 1, 30, 0), 1);
    }
    // Entry 0 is deleted until none is left, as the list closes up after each deletion. This comes
    // before Engine_Shutdown because the records belong to the engine's heap.
    void TearDown() override {
        while (LightList.count > 0) Light3D_Delete(LightList.entry[0]);
        Engine_Shutdown();
        Restore_3D_Start_State();
    }

    static Light3D* Make(Texture* texture = nullptr, i32 kind = 0) {
        return Light3D_Create(1, 2, 0, 0, -1, 1, 1, 1, 1, 8, kind, texture);
    }
};

// Textures are only carried by the lights, never looked at.
Texture* Fake_Texture(int n) {
    // Gives up to four distinct non-null addresses, for n from 0 to 3, that must never be
    // dereferenced.
    static char spots[4];
    return reinterpret_cast<Texture*>(&spots[n]);
}

}  // namespace

TEST_F(Lights3D, CreateFillsTheRecord) {
    Light3D* l =
        Light3D_Create(10, 20, 3, 0, -4, 0.75f, 1, 0.5f, 0.25f, 16, 0x1234, Fake_Texture(0));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->intensity, 0.75f);
    EXPECT_EQ(l->red, 1);
    EXPECT_EQ(l->green, 0.5f);
    EXPECT_EQ(l->blue, 0.25f);
    // The direction (3, 0, -4) has length 5, so it is stored as (0.6, 0, -0.8).
    EXPECT_FLOAT_EQ(l->direction.x, 0.6f);
    EXPECT_EQ(l->direction.y, 0.0f);
    EXPECT_FLOAT_EQ(l->direction.z, -0.8f);
    EXPECT_EQ(l->enabled, 1);
    // Only the low byte is kept: 0x1234 becomes 0x34, and -1 below becomes 0xff.
    EXPECT_EQ(l->kind, 0x34);
    EXPECT_EQ(l->x, 10);
    EXPECT_EQ(l->y, 20);
    EXPECT_EQ(l->radius, 16);
    EXPECT_EQ(l->texture, Fake_Texture(0));
    EXPECT_EQ(LightList.count, 1);
    EXPECT_EQ(LightList.entry[0], l);
    EXPECT_EQ(TexturedLightList.count, 1);
    EXPECT_EQ(Make(nullptr, -1)->kind, 0xff);
    EXPECT_EQ(TexturedLightList.count, 1);

    Light3D_SetColour(l, 0.1f, 0.2f, 0.3f);
    Light3D_SetIntensity(l, 2);
    EXPECT_EQ(l->red, 0.1f);
    EXPECT_EQ(l->green, 0.2f);
    EXPECT_EQ(l->blue, 0.3f);
    EXPECT_EQ(l->intensity, 2);
}

TEST_F(Lights3D, AFifthLightIsRefusedUntilOneIsDeleted) {
    Light3D* lights[4];
    // The loop variable is a reference to the pointer, so the assignment inside the check fills
    // the array.
    for (Light3D*& l : lights) ASSERT_NE(l = Make(), nullptr);
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(LightList.count, 4);
    // Deleting from the middle keeps the order of the others.
    EXPECT_EQ(Light3D_Delete(lights[1]), 1);
    EXPECT_EQ(LightList.count, 3);
    EXPECT_EQ(LightList.entry[0], lights[0]);
    EXPECT_EQ(LightList.entry[1], lights[2]);
    EXPECT_EQ(LightList.entry[2], lights[3]);
    Light3D* again = Make();
    ASSERT_NE(again, nullptr);
    // The new light goes to the end, not into the place that lights[1] left.
    EXPECT_EQ(LightList.entry[3], again);
}

// The first textured light is at 1 in LightList but at 0 in TexturedLightList, so a deletion has
// to find its place in each list separately.
TEST_F(Lights3D, DeletingATexturedLightClosesBothLists) {
    Light3D* plain = Make();
    Light3D* first = Make(Fake_Texture(0));
    Light3D* second = Make(Fake_Texture(1));
    ASSERT_EQ(TexturedLightList.count, 2);
    EXPECT_EQ(Light3D_Delete(first), 1);
    EXPECT_EQ(TexturedLightList.count, 1);
    EXPECT_EQ(TexturedLightList.entry[0], second);
    EXPECT_EQ(LightList.count, 2);
    EXPECT_EQ(LightList.entry[0], plain);
    EXPECT_EQ(LightList.entry[1], second);
    EXPECT_EQ(Light3D_Delete(plain), 1);
    EXPECT_EQ(TexturedLightList.count, 1);
}

TEST_F(Lights3D, DeletingALightNotInTheListIsRefused) {
    Light3D* l = Make();
    Light3D stranger{};
    EXPECT_EQ(Light3D_Delete(&stranger), 0);
    EXPECT_EQ(Light3D_Delete(nullptr), 0);
    EXPECT_EQ(Light3D_Delete(l), 1);
    // The pointer is stale by now, so it may only be compared with the list entries, not followed.
    EXPECT_EQ(Light3D_Delete(l), 0);  // already gone: not freed twice
    EXPECT_EQ(LightList.count, 0);
}

TEST_F(Lights3D, ZeroDirectionsAreRefused) {
    EXPECT_EQ(Light3D_Create(0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, Fake_Texture(0)), nullptr);
    // A NaN component gives no usable length either, and is refused like a zero direction.
    EXPECT_EQ(Light3D_Create(0, 0, NAN, 0, 1, 1, 1, 1, 1, 0, 0, nullptr), nullptr);
    EXPECT_EQ(LightList.count, 0);
    EXPECT_EQ(TexturedLightList.count, 0);

    ASSERT_EQ(SetSunLight(0.5f, 0.8f, -1, 1, 1, 1, 1), 1);
    const SunLight3D before = SunLight;
    // The refused call carries a different intensity, 3, which would show if values were stored
    // before the direction was checked.
    EXPECT_EQ(SetSunLight(0, 0, 0, 3, 0, 0, 0), 0);
    EXPECT_EQ(SunLight.intensity, before.intensity);
    EXPECT_EQ(SunLight.direction.z, before.direction.z);
}

TEST_F(Lights3D, SunDirectionIsNormalised) {
    ASSERT_EQ(SetSunLight(0.5f, 0.8f, -1, 0.9f, 1, 0.5f, 0.25f), 1);
    const float length = std::sqrt(0.25f + 0.64f + 1.0f);
    EXPECT_FLOAT_EQ(SunLight.direction.x, 0.5f / length);
    EXPECT_FLOAT_EQ(SunLight.direction.y, 0.8f / length);
    EXPECT_FLOAT_EQ(SunLight.direction.z, -1.0f / length);
    EXPECT_EQ(SunLight.intensity, 0.9f);
    EXPECT_EQ(SunLight.green, 0.5f);
    EXPECT_EQ(LightList.count, 0);  // the sun is not a listed light
    // Tiny and huge components keep their direction.
    ASSERT_EQ(SetSunLight(1e-30f, 0, 0, 1, 1, 1, 1), 1);
    // In float arithmetic 1e-30 squared underflows to 0, which would make this direction look like
    // a zero one.
    EXPECT_FLOAT_EQ(SunLight.direction.x, 1.0f);
    ASSERT_EQ(SetSunLight(0, -3e30f, 0, 1, 1, 1, 1), 1);
    // Here the square, 9e60, is beyond the float range, and dividing by an infinite length would
    // give 0.
    EXPECT_FLOAT_EQ(SunLight.direction.y, -1.0f);
}

// Does not use the fixture, so no engine is started and the allocation fails. The light has a
// texture so that both lists are put to the test.
TEST(Lights3DWithoutHeap, FailedAllocationChangesNothing) {
    Restore_3D_Start_State();
    EXPECT_EQ(Light3D_Create(0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, Fake_Texture(0)), nullptr);
    EXPECT_EQ(LightList.count, 0);
    EXPECT_EQ(TexturedLightList.count, 0);
}
