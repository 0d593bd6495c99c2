// Flickers: a flash of one period per count, back to white at the end
// unless the row says SFX_ARGUMENT_NOTURN, white when the owner loses the
// row's status effects, the starts that are skipped, and an unregistered
// flicker that neither takes nor gives back an owner reference.
#include "tests/effects/light_fixture.h"

namespace light_test {
namespace {

using Flicker = LightEnv;

constexpr i32 PERIOD = 4;

SfxRow Flicker_Row(u8 loop, i64 value) {
    return SfxRow(SFX_FLICKER)
        .owner(SFX_OWNER_THIS)
        .loop(loop, value)
        .color(255, 40, 0, 255, 40, 0)
        .intensity(PERIOD, PERIOD);
}

void Expect_Light(const Owner& o, float r, float g, float b) {
    EXPECT_FLOAT_EQ(o.Light()[0], r);
    EXPECT_FLOAT_EQ(o.Light()[1], g);
    EXPECT_FLOAT_EQ(o.Light()[2], b);
}

TEST_F(Flicker, ATimeValueOfOneFlashesOnceForOnePeriod) {
    auto* owner = new Owner(0, 0, 0);
    const SFXDef* list = List(TEST_CODE, {Flicker_Row(SFX_LOOP_TIME, 1)});
    ASSERT_EQ(StartSFXFlicker(Info(list, owner), 1, 0, 1), 1);
    auto* flicker = Only<SFXFlicker>(MAJOR_SFXFLICKER);
    EXPECT_EQ(owner->GetRefCount(), 2);
    Run_Ticks(3);  // the first step, at tick 2
    Expect_Light(*owner, 255, 40, 0);
    Run_Ticks(PERIOD - 1);
    Expect_Light(*owner, 255, 40, 0);
    Run_Ticks(1);  // one period on
    Expect_Light(*owner, 255, 255, 255);
    EXPECT_EQ(flicker->Count(), 1);
    EXPECT_EQ(flicker->State(), SFX_STATE_FINISHED);
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST_F(Flicker, NoTurnKeepsTheFlashColourAfterTheEnd) {
    auto* owner = new Owner(0, 0, 0);
    const SFXDef* list =
        List(TEST_CODE, {Flicker_Row(SFX_LOOP_TIME, 2).argument(SFX_ARGUMENT_NOTURN)});
    ASSERT_EQ(StartSFXFlicker(Info(list, owner), 1, 0, 1), 1);
    auto* flicker = Only<SFXFlicker>(MAJOR_SFXFLICKER);
    Run_Ticks(3 + 2 * PERIOD);
    EXPECT_EQ(flicker->State(), SFX_STATE_FINISHED);
    EXPECT_EQ(flicker->Count(), 2);
    Expect_Light(*owner, 255, 40, 0);
}

TEST_F(Flicker, UnderLoopStateItFlashesUntilTheStateGoesAndEndsWhite) {
    auto* owner = new Owner(0, 0, 0);
    owner->effects2 = 0x10;
    const SFXDef* list = List(TEST_CODE, {Flicker_Row(SFX_LOOP_STATE, i64{0x10} << 32)});
    ASSERT_EQ(StartSFXFlicker(Info(list, owner), 1, 0, 1), 1);
    auto* flicker = Only<SFXFlicker>(MAJOR_SFXFLICKER);
    Run_Ticks(3 + 6 * PERIOD);  // no count ends it
    EXPECT_EQ(flicker->State(), SFX_STATE_RUNNING);
    EXPECT_EQ(flicker->Phase(), 1);
    Expect_Light(*owner, 255, 40, 0);
    owner->effects2 = 0;
    Run_Ticks(PERIOD);
    EXPECT_EQ(flicker->State(), SFX_STATE_FINISHED);
    Expect_Light(*owner, 255, 255, 255);
    EXPECT_EQ(owner->GetRefCount(), 1);
}

TEST_F(Flicker, AnUnregisteredFlickerLeavesTheOwnersCountAlone) {
    auto* owner = new Owner(0, 0, 0);
    const SFXDef* list = List(TEST_CODE, {Flicker_Row(SFX_LOOP_TIME, 2)});
    const i32 objects = _InstCount;
    const i32 tasks = MajorScheduler->taskCount;
    ASSERT_EQ(StartSFXFlicker(Info(list, owner), 0, 0, 1), 1);
    EXPECT_EQ(_InstCount, objects);
    EXPECT_EQ(MajorScheduler->taskCount, tasks + 1);
    EXPECT_EQ(owner->GetRefCount(), 1);
    Run_Ticks(3 + 4 * PERIOD);
    EXPECT_EQ(MajorScheduler->taskCount, tasks);  // ended and deleted at once
    EXPECT_EQ(owner->GetRefCount(), 1);
    Expect_Light(*owner, 255, 255, 255);
}

TEST_F(Flicker, StartsThatTheRulesSkipReportSuccessAndMakeNothing) {
    const SFXDef* list = List(TEST_CODE, {Flicker_Row(SFX_LOOP_TIME, 2)});
    auto* structure = new Owner(0, 0, 0);
    structure->structure = 1;
    auto* limited = new Owner(0, 0, 0);
    limited->effects1 = 32;  // shows only the effect of code 24
    const i32 objects = _InstCount;
    EXPECT_EQ(StartSFXFlicker(Info(list, nullptr), 1, 1, 1), 1);
    EXPECT_EQ(StartSFXFlicker(Info(list, structure), 1, 0, 1), 1);
    EXPECT_EQ(StartSFXFlicker(Info(list, limited), 1, 1, 1), 1);
    EXPECT_EQ(_InstCount, objects);
    EXPECT_EQ(StartSFXFlicker(Info(list, structure), 1, 1, 1), 1);
    EXPECT_EQ(_InstCount, objects + 1);
}

}  // namespace
}  // namespace light_test
