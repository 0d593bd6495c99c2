// Scene fades: fade-out and fade-in strictly alternate, a fade-out holds 70
// steps before code 29's fade-in, the owner class picks the target, an
// owner-class-1 fade tints its owner, and a code-29 row of no duration
// changes nothing instead of dividing by zero.
#include <cmath>

#include "tests/effects/light_fixture.h"

namespace light_test {
namespace {

using Fade = LightEnv;

// Colours and intensities are left at the row writer's defaults, so a test that depends on them
// has to set them on the returned row.
SfxRow Fade_Row(u8 kind, u8 ownerClass, u8 loop, i64 value) {
    return SfxRow(kind).owner(ownerClass).loop(loop, value);
}

void Expect_Scene(i32 index, float r, float g, float b, float intensity) {
    SCOPED_TRACE(index);
    const Light3D* l = Scene_Lights[index];
    // A failed ASSERT leaves only this helper, not the calling test. It is here to keep a null
    // light from being read below.
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->red, r);
    EXPECT_FLOAT_EQ(l->green, g);
    EXPECT_FLOAT_EQ(l->blue, b);
    EXPECT_FLOAT_EQ(l->intensity, intensity);
}

TEST_F(Fade, ASecondFadeOutWaitsForTheFadeInOfCode29ToEnd) {
    // This list must be in place before the fade-out finishes its hold, because the fade-in that
    // follows is built from it.
    List(FADE_IN_EFFECT_CODE, {Fade_Row(SFX_FADE_IN, SFX_OWNER_NONE, SFX_LOOP_TIME, 20)
                                   .color(55, 55, 55, 255, 255, 255)
                                   .intensity(1, 1)});
    const SFXDef* out = List(TEST_CODE, {Fade_Row(SFX_FADE_OUT, SFX_OWNER_NONE, SFX_LOOP_TIME, 10)
                                             .color(255, 255, 255, 55, 55, 55)
                                             .intensity(1, 1)});
    ASSERT_EQ(StartSFXFadeOut(Info(out, nullptr)), 1);
    // Refused because the first fade-out has had no fade-in yet. It still counts as a request, as
    // the totals at the end show.
    EXPECT_EQ(StartSFXFadeOut(Info(out, nullptr)), 0);
    EXPECT_EQ(Live<SFXFadeOut>(MAJOR_SFXFADEOUT).size(), 1u);

    Run_Ticks(11);  // five steps of -40 at ticks 2 to 10
    for (i32 i = 0; i < SCENE_LIGHT_COUNT; ++i)
        Expect_Scene(i, 55 / 255.0f, 55 / 255.0f, 55 / 255.0f, 1);
    auto* fadeOut = Only<SFXFadeOut>(MAJOR_SFXFADEOUT);
    // Each hold step takes two ticks. The loop checks every step short of the last, and the two
    // ticks after it make the final one, which ends the fade-out and starts the fade-in together.
    for (i32 step = 1; step < FADE_HOLD_STEPS; ++step) {
        Run_Ticks(2);
        ASSERT_EQ(fadeOut->Hold(), step);
        ASSERT_TRUE(Live<SFXFadeIn>(MAJOR_SFXFADEIN).empty());
    }
    Run_Ticks(2);
    EXPECT_EQ(fadeOut->State(), SFX_STATE_FINISHED);
    auto* fadeIn = Only<SFXFadeIn>(MAJOR_SFXFADEIN);
    ASSERT_NE(fadeIn, nullptr);
    // Deltas are per tick: (255 - 55) / 20 = 10. A step covers two ticks and so adds 20, which is
    // why red reads 75 after the first one.
    EXPECT_FLOAT_EQ(fadeIn->Info().deltaRed, 10.0f);
    EXPECT_EQ(fadeIn->Info().owner, nullptr);
    EXPECT_EQ(StartSFXFadeOut(Info(out, nullptr)), 0);  // the fade-in still runs

    Run_Ticks(3);
    EXPECT_FLOAT_EQ(fadeIn->Red(), 75.0f);
    Expect_Scene(2, 75 / 255.0f, 75 / 255.0f, 75 / 255.0f, 1);
    Run_Ticks(20);
    EXPECT_EQ(fadeIn->State(), SFX_STATE_FINISHED);
    EXPECT_FLOAT_EQ(fadeIn->Red(), 255.0f);
    EXPECT_EQ(Light_Table.fadeOutAllowed, 1);
    EXPECT_EQ(StartSFXFadeOut(Info(out, nullptr)), 1);
    // Four requests were made, of which two were refused: one during the fade-out and one during
    // the fade-in.
    EXPECT_EQ(Light_Table.fadeOutRequests, 4);
    EXPECT_EQ(Light_Table.fadeOutsStarted, 2);
    EXPECT_EQ(Light_Table.fadeInsStarted, 1);
}

TEST_F(Fade, AFadeInWithoutItsFadeOutIsRefused) {
    const SFXDef* in = List(TEST_CODE, {Fade_Row(SFX_FADE_IN, SFX_OWNER_NONE, SFX_LOOP_TIME, 10)});
    const i32 objects = _InstCount;
    // No fade-out is ahead of it, so the start returns 0 before any object is made.
    EXPECT_EQ(StartSFXFadeIn(Info(in, nullptr)), 0);
    EXPECT_EQ(_InstCount, objects);
    EXPECT_EQ(Light_Table.fadeInsStarted, 0);
}

TEST_F(Fade, TheOwnerClassPicksAllThreeSceneLightsOrOne) {
    struct Case {
        u8 ownerClass;
        bool lit[SCENE_LIGHT_COUNT];
    };
    const Case cases[] = {{SFX_OWNER_NONE, {true, true, true}},
                          {SFX_OWNER_MAP, {true, false, false}},
                          {SFX_OWNER_UNIT, {false, true, false}},
                          {SFX_OWNER_STRUCTURE, {false, false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ownerClass));
        // No tick runs in this loop, so the fade-out of the previous case never ends. Without the
        // reset it would block the next start and leave its colours on the lights.
        ASSERT_EQ(ResetLights(0), 1);
        // Start and end colours are equal, and 51, 102 and 153 over 255 give 0.2, 0.4 and 0.6. The
        // lights must show them as soon as the start returns.
        const SFXDef* out = List(TEST_CODE, {Fade_Row(SFX_FADE_OUT, c.ownerClass, SFX_LOOP_TIME, 10)
                                                 .color(51, 102, 153, 51, 102, 153)
                                                 .intensity(2, 2)});
        ASSERT_EQ(StartSFXFadeOut(Info(out, nullptr)), 1);
        for (i32 i = 0; i < SCENE_LIGHT_COUNT; ++i) {
            if (c.lit[i])
                Expect_Scene(i, 0.2f, 0.4f, 0.6f, 2);
            else
                Expect_Scene(i, 1, 1, 1, 1);
        }
    }
}

TEST_F(Fade, AnOwnerClassOneFadeTintsItsOwnerAndTheFadeInLetsGo) {
    auto* owner = new Owner(0, 0, 0);
    const SFXDef* out = List(TEST_CODE, {Fade_Row(SFX_FADE_OUT, SFX_OWNER_THIS, SFX_LOOP_TIME, 4)
                                             .color(255, 51, 0, 255, 51, 0)
                                             .intensity(3, 3)});
    ASSERT_EQ(StartSFXFadeOut(Info(out, owner)), 1);
    EXPECT_EQ(owner->ScaleOn(), 1);
    EXPECT_FLOAT_EQ(owner->Scale()[1], 0.2f);
    EXPECT_FLOAT_EQ(owner->Factor(), 3.0f);
    EXPECT_EQ(owner->GetRefCount(), 2);
    // The tint goes to the owner alone, so the scene lights stay white.
    Expect_Scene(0, 1, 1, 1, 1);

    const SFXDef* in = List(TEST_CODE + 1, {Fade_Row(SFX_FADE_IN, SFX_OWNER_THIS, SFX_LOOP_TIME, 4)
                                                .color(0, 0, 0, 255, 255, 255)
                                                .intensity(1, 1)});
    // This fade-in is started by hand, and is accepted because one fade-out has started without a
    // matching fade-in.
    ASSERT_EQ(StartSFXFadeIn(Info(in, owner)), 1);
    // One reference is the owner's own, and each of the two fades holds another.
    EXPECT_EQ(owner->GetRefCount(), 3);
    Run_Ticks(3);
    // Red rises by 255 / 4 = 63.75 per tick, so the first step of two ticks brings it to 127.5.
    EXPECT_FLOAT_EQ(owner->Scale()[0], 127.5f / 255.0f);
    Run_Ticks(4);  // the fade-in's end
    EXPECT_EQ(owner->ScaleOn(), 0);
    EXPECT_EQ(Live<SFXFadeIn>(MAJOR_SFXFADEIN).size(), 0u);

    SFXStartInfo ownerless = Info(in, nullptr);
    // The counts are level by now, and a fade-in would simply be refused. Putting the fade-outs
    // one ahead lets the start get as far as the constructor, where the missing owner is fatal.
    Light_Table.fadeOutsStarted = Light_Table.fadeInsStarted + 1;
    i32 code = Fatal_Of([&] { StartSFXFadeIn(ownerless); });
    EXPECT_EQ(code, 4231128);
    EXPECT_STREQ(SystemErrorText, "GIVE ME OWNER in SFXFadeIn::SFXFadeIn\n");
    // The fade-out is constructed directly, because the counts set above would make its starter
    // refuse before the owner was looked at.
    code = Fatal_Of([&] { SFXFadeOut fade(Info(out, nullptr)); });
    EXPECT_EQ(code, 4231128);
    EXPECT_STREQ(SystemErrorText, "GIVE ME OWNER in SFXFadeOut::SFXFadeOut\n");
}

// A fade-out whose owner dies skips the hold; code 29's row of no duration
// gives deltas of 0 and ends at its first step.
TEST_F(Fade, AnOwnersDeathStartsTheFadeInAtOnceAndNoDurationChangesNothing) {
    List(FADE_IN_EFFECT_CODE, {Fade_Row(SFX_FADE_IN, SFX_OWNER_MAP, SFX_LOOP_TIME, 0)
                                   .color(10, 20, 30, 255, 255, 255)
                                   .intensity(1, 9)});
    auto* owner = new Owner(0, 0, 0);
    const SFXDef* out = List(TEST_CODE, {Fade_Row(SFX_FADE_OUT, SFX_OWNER_THIS, SFX_LOOP_DIE, 0)});
    ASSERT_EQ(StartSFXFadeOut(Info(out, owner)), 1);
    owner->Kill();
    // Three ticks are far fewer than the hold would take, so finding the fade-in here proves the
    // hold was skipped.
    Run_Ticks(3);
    auto* fadeIn = Only<SFXFadeIn>(MAJOR_SFXFADEIN);
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_EQ(owner->GetRefCount(), 1);
    for (float d : {fadeIn->Info().deltaRed, fadeIn->Info().deltaGreen, fadeIn->Info().deltaBlue,
                    fadeIn->Info().deltaIntensity})
        EXPECT_EQ(d, 0.0f);
    Expect_Scene(0, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1);
    Run_Ticks(2);
    EXPECT_EQ(fadeIn->State(), SFX_STATE_FINISHED);
    // The row's end values of 255 and intensity 9 are never reached: with deltas of 0 the light
    // keeps its starting colour and intensity.
    Expect_Scene(0, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1);
}

}  // namespace
}  // namespace light_test
