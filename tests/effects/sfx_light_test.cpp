// Light effects: each 2-tick step adds twice the per-tick change, colour
// clamped and intensity not; an owner-class-1 light follows its owner; the
// three ways a light ends; the 101st point light refused without a trace;
// the light table's operations and the frame's hand-over of 12 lights.
#include "tests/effects/light_fixture.h"

namespace light_test {
namespace {

using LightEffect = LightEnv;

// Starts lights from row lists and watches both the effect object and its entry in the light table
// as ticks pass. A light takes a table entry at its start, copies its changing values into it at
// each step and gives it back at its end. Other cases work on the table directly: handing out and
// freeing entries, resetting them, and lending them to the frame's point lights. Steps come two
// ticks apart and the first falls on the first tick run, so Run_Ticks(1) is already one step.
constexpr u8 POINT = SFX_LIGHT_LOCAL;

// The deltas are end minus start over 10 ticks, such as (340 - 240) / 10 = 10 for red. One step
// adds two: red 240 + 20 = 260 is cut to 255, green 15 - 20 = -5 is raised to 0, and intensity 250
// + 60 = 310 passes 255 uncut.
TEST_F(LightEffect, EachStepAddsTwoDeltasColourClampedIntensityNot) {
    // Per tick: size +2, red +10, green -10, blue +1, intensity +30.
    const SFXDef* list = List(TEST_CODE, {SfxRow(SFX_LIGHT)
                                              .variety(POINT)
                                              .loop(SFX_LOOP_TIME, 10)
                                              .size(40, 60)
                                              .color(240, 15, 100, 340, -85, 110)
                                              .intensity(250, 550)});
    ASSERT_EQ(StartSFXLight(Info(list, nullptr, Pack_XY(300, 200), 7)), 1);
    auto* light = Only<SFXLight>(MAJOR_SFXLIGHT);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Radius(), 20);
    // A reference into the table, so the later checks read what the steps have written since.
    const LightEntry& e = Light_Table.entries[light->LightIndex()];
    EXPECT_EQ(e.x, 300);
    EXPECT_EQ(e.y, 200);
    EXPECT_EQ(e.z, 7);
    EXPECT_EQ(e.kind, LIGHT_KIND_EFFECT);
    // The entry holds colours from 0 to 1, while the light itself keeps 0 to 255.
    EXPECT_FLOAT_EQ(e.red, 240.0f / 255.0f);

    Run_Ticks(1);                    // the first step
    EXPECT_EQ(light->Radius(), 22);  // one size delta a step: the radius is half the size
    EXPECT_FLOAT_EQ(light->Red(), 255.0f);
    EXPECT_FLOAT_EQ(light->Green(), 0.0f);
    EXPECT_FLOAT_EQ(light->Blue(), 102.0f);
    EXPECT_FLOAT_EQ(light->Intensity(), 310.0f);
    EXPECT_EQ(e.range, 22);
    EXPECT_FLOAT_EQ(e.red, 1.0f);
    EXPECT_FLOAT_EQ(e.blue, 102.0f / 255.0f);
    EXPECT_FLOAT_EQ(e.intensity, 310.0f);

    // Two more ticks bring exactly one more step: intensity 310 + 60 = 370, radius 22 + 2 = 24,
    // and red stays at its limit.
    Run_Ticks(2);
    EXPECT_FLOAT_EQ(light->Red(), 255.0f);
    EXPECT_FLOAT_EQ(light->Intensity(), 370.0f);
    EXPECT_EQ(light->Radius(), 24);
}

// The start position (1, 1) is deliberately different from the owner's, to show which one is used.
// The light holds one reference, so the owner's count goes from 1 to 2.
TEST_F(LightEffect, AnOwnerClassOneLightFollowsItsOwnerEachStep) {
    auto* owner = new Owner(100, 50, 3);
    const SFXDef* list = List(TEST_CODE, {SfxRow(SFX_LIGHT)
                                              .variety(POINT)
                                              .owner(SFX_OWNER_THIS)
                                              .loop(SFX_LOOP_TIME, 100)
                                              .size(64, 64)});
    ASSERT_EQ(StartSFXLight(Info(list, owner, Pack_XY(1, 1), 1)), 1);
    auto* light = Only<SFXLight>(MAJOR_SFXLIGHT);
    const LightEntry& e = Light_Table.entries[light->LightIndex()];
    EXPECT_EQ(e.x, 100);  // the owner's position, not the record's
    EXPECT_EQ(owner->GetRefCount(), 2);

    // Moving the owner alone leaves the entry as it was; the light's next step copies the new
    // position.
    owner->Move(140, 70, 9);
    Run_Ticks(1);
    EXPECT_EQ(e.x, 140);
    EXPECT_EQ(e.y, 70);
    EXPECT_EQ(e.z, 9);
    // The light's own position must move too, not just the table entry.
    i16 p[3] = {};
    light->GetPosition(p);
    EXPECT_EQ(p[0], 140);
    EXPECT_EQ(p[1], 70);
}

// Each way of ending frees the entry, gives back the owner and leaves the
// schedule; nothing ends one step early.
TEST_F(LightEffect, ALightEndsByTimeByItsOwnersDeathOrByLosingTheState) {
    // The end function acts on the owner to bring the end about, and stepsBeforeEnd is how many
    // steps the light must survive first.
    struct Case {
        const char* name;
        u8 loop;
        i64 value;
        void (*end)(Owner&);
        i32 stepsBeforeEnd;
    };
    // A duration of 6 allows three steps, and the next one ends the light. The other two have no
    // duration and end at the first step after the owner changes.
    const Case cases[] = {
        {"time", SFX_LOOP_TIME, 6, [](Owner&) {}, 3},
        {"death", SFX_LOOP_DIE, 0, [](Owner& o) { o.Kill(); }, 0},
        {"state", SFX_LOOP_STATE, 0x400, [](Owner& o) { o.effects1 = 0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* owner = new Owner(10, 10, 0);
        // Set before the start in each case, so the state light begins with its state present and
        // ends only when the bit is cleared.
        owner->effects1 = 0x400;
        const SFXDef* list =
            List(TEST_CODE,
                 {SfxRow(SFX_LIGHT).variety(POINT).owner(SFX_OWNER_THIS).loop(c.loop, c.value)});
        const i32 tasks = MajorScheduler->taskCount;
        ASSERT_EQ(StartSFXLight(Info(list, owner)), 1);
        auto* light = Only<SFXLight>(MAJOR_SFXLIGHT);
        // Kept because the light's own index becomes -1 at its end, and the entry still has to be
        // checked.
        const i32 index = light->LightIndex();
        if (c.stepsBeforeEnd) {
            Run_Ticks(2 * c.stepsBeforeEnd);
            EXPECT_EQ(light->State(), SFX_STATE_RUNNING);
        }
        c.end(*owner);
        Run_Ticks(2);
        EXPECT_EQ(light->State(), SFX_STATE_FINISHED);
        // The light is marked dead but its deletion is delayed, which is why it can still be read
        // here.
        EXPECT_EQ(light->GetLifeState(), 1);
        EXPECT_EQ(light->LightIndex(), -1);
        EXPECT_EQ(Light_Table.entries[index].freeFlag, 1);
        EXPECT_EQ(Light_Table.usedCount, 0);
        EXPECT_EQ(owner->GetRefCount(), 1);
        // The light's own job is gone; its delayed deletion took its place.
        EXPECT_EQ(MajorScheduler->taskCount, tasks + 1);
        owner->effects1 = 0;
    }
}

// The counts are taken with the table full, just before the refused start, so anything it left
// behind would show. A full table makes the start return 0 and isn't fatal. The owner's 101
// references are its own and one for each of the 100 lights.
TEST_F(LightEffect, The101stPointLightLeavesNoTaskReferenceOrObject) {
    auto* owner = new Owner(10, 10, 0);
    const SFXDef* list =
        List(TEST_CODE,
             {SfxRow(SFX_LIGHT).variety(POINT).owner(SFX_OWNER_THIS).loop(SFX_LOOP_TIME, 100)});
    for (i32 k = 0; k < LIGHT_TABLE_SIZE; ++k) ASSERT_EQ(StartSFXLight(Info(list, owner)), 1);
    EXPECT_EQ(Light_Table.usedCount, 100);
    const i32 tasks = MajorScheduler->taskCount;
    const i32 objects = _InstCount;
    EXPECT_EQ(StartSFXLight(Info(list, owner)), 0);
    EXPECT_EQ(MajorScheduler->taskCount, tasks);
    EXPECT_EQ(_InstCount, objects);
    EXPECT_EQ(owner->GetRefCount(), 101);
    Run_Ticks(4);  // no task of a deleted light runs
    EXPECT_EQ(Live<SFXLight>(MAJOR_SFXLIGHT).size(), 100u);
}

TEST_F(LightEffect, TheTableHandsOutTheFirstFreeEntryAndRefusesBadIndexes) {
    EXPECT_EQ(AllocLight(), 0);
    EXPECT_EQ(AllocLight(), 1);
    EXPECT_EQ(AllocLight(), 2);
    FreeLight(1);
    EXPECT_EQ(Light_Table.usedCount, 2);
    // Entry 3 is free as well, but the search takes the lowest, so the freed 1 is used again.
    EXPECT_EQ(AllocLight(), 1);
    EXPECT_EQ(Index2Light(2), &Light_Table.entries[2]);
    EXPECT_EQ(Fatal_Of([] { FreeLight(100); }), 17236);
    EXPECT_EQ(Fatal_Of([] { FreeLight(-1); }), 17236);
    EXPECT_EQ(Fatal_Of([] { Index2Light(100); }), 87262);
    // Index 3 lies within the table but is not in use, which has its own code, apart from the one
    // for an index out of range.
    EXPECT_EQ(Fatal_Of([] { Index2Light(3); }), 1235);

    // Both are set away from their starting values so that the reset is visible.
    Light_Table.fadeOutAllowed = 0;
    Light_Table.fadeOutsStarted = 4;
    ASSERT_EQ(ResetLights(0), 1);
    EXPECT_EQ(Light_Table.usedCount, 0);
    EXPECT_EQ(Light_Table.fadeOutAllowed, 1);
    EXPECT_EQ(Light_Table.fadeOutsStarted, 0);
    for (const LightEntry& e : Light_Table.entries) {
        EXPECT_EQ(e.freeFlag, 1);
        EXPECT_EQ(e.pointLight, -1);
        EXPECT_FLOAT_EQ(e.intensity, 1.0f);
    }
    EXPECT_NE(Scene_Lights[0], nullptr);
}

// The battle start after a load keeps what the load restored.
TEST_F(LightEffect, ResettingAfterALoadKeepsTheTableAndCounters) {
    ASSERT_EQ(AllocLight(), 0);
    Light_Table.fadeOutAllowed = 0;
    Light_Table.fadeOutsStarted = 1;
    // Dims a scene light to show that the scene lights are renewed even when the table is kept.
    Light3D_SetColour(Scene_Lights[1], 0.2f, 0.2f, 0.2f);
    ASSERT_EQ(ResetLights(1), 1);
    EXPECT_EQ(Light_Table.usedCount, 1);
    EXPECT_EQ(Light_Table.entries[0].freeFlag, 0);
    EXPECT_EQ(Light_Table.fadeOutAllowed, 0);
    EXPECT_EQ(Light_Table.fadeOutsStarted, 1);
    EXPECT_FLOAT_EQ(Scene_Lights[1]->red, 1.0f);
}

// Slot 0 of PointLights is already taken, so entries 0 to 11 get 1 to 12. The thirteenth gets 0,
// which differs from the -1 of an entry with no hand-over.
TEST_F(LightEffect, TheThirteenthLightOfAFrameIsUnlitAndAllGoBackAfterIt) {
    const SFXDef* list =
        List(TEST_CODE, {SfxRow(SFX_LIGHT).variety(POINT).loop(SFX_LOOP_TIME, 100).size(50, 50)});
    for (i32 k = 0; k < 13; ++k)
        ASSERT_EQ(StartSFXLight(Info(list, nullptr, Pack_XY(100 + k, 40), 2)), 1);
    Light_Table_Add_Frame();
    for (i32 k = 0; k < 12; ++k) EXPECT_EQ(Light_Table.entries[k].pointLight, k + 1);
    EXPECT_EQ(Light_Table.entries[12].pointLight, 0);
    EXPECT_EQ(PointLights[1].x, 100);
    // The range is the radius, half of size 50.
    EXPECT_EQ(PointLights[1].range, 25);
    EXPECT_EQ(PointLights[1].falloff, LIGHT_KIND_EFFECT);
    Light_Table_Remove_Frame();
    // Only the slot that was there before the frame remains.
    EXPECT_EQ(PointLightCount, 1);
    for (const LightEntry& e : Light_Table.entries) EXPECT_EQ(e.pointLight, -1);
}

// A used count the entries contradict cannot walk the frame past the table.
TEST_F(LightEffect, TheFrameStopsAtTheLastEntryWhateverTheCountSays) {
    ASSERT_EQ(AllocLight(), 0);
    Light_Table.entries[0].range = 5;
    // One entry is really in use, so a walk that waited to meet 40 of them would run past the last
    // entry.
    Light_Table.usedCount = 40;
    Light_Table_Add_Frame();
    EXPECT_EQ(Light_Table.entries[0].pointLight, 1);
    // The slot that is always taken plus the one real light.
    EXPECT_EQ(PointLightCount, 2);
    Light_Table_Remove_Frame();
}

}  // namespace
}  // namespace light_test
