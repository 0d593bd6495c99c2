/*
 * Starts the whole sound system on the null device, asks for sounds by id, and checks the answer,
 * the channel taken and the start events the device recorded. A request has to get past the
 * switches, the sample lookup, the rule for voices, the placement and the choice of a channel
 * before anything starts. A return of 1 doesn't prove that a sound was heard, so tests that care
 * read the events, clearing old ones first where needed. `Sample_Manager`, the hooks, switches and
 * volumes are globals shared by these steps, and the fixture sets the system up anew for each
 * `SoundSystem` test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/audio/sound_fixture.h"

namespace {

constexpr i32 CLICK = 101;
// The three 234 sounds belong to one unit row. Selection and order are voices and keep each other
// out; the death sound is exempt.
constexpr i32 SELECT_234 = 1234;
constexpr i32 ORDER_234 = 3234;
constexpr i32 DEATH_234 = 5234;
constexpr i32 IMPACT_1 = 20011;
constexpr i32 IMPACT_2 = 20021;

// The view centre is cell (10, 10): pixel (640, 640).
u32 At_Offset(i32 dx, i32 dyDown) {
    // `dyDown` grows down the map, so a negative value lies above the centre.
    return Pack_XY(640 + dx, 640 + dyDown);
}

}  // namespace

using SoundSystem = SoundInstallTest;

TEST_F(SoundSystem, TableSamplesLoadAndBadFilesAreSkipped) {
    // The fixture asks for 3D with provider index 0, and the start settles on 2D. Index 0 stands
    // for the plain output; the named providers count from 1.
    EXPECT_EQ(Sound_Output_Mode, OUTPUT_MODE_2D);
    EXPECT_EQ(Effects_Volume, 80);
    ASSERT_NE(Sample_Manager, nullptr);
    EXPECT_NE(Sample_Manager->GetSample(CLICK), nullptr);
    EXPECT_NE(Sample_Manager->GetSample(ORDER_234), nullptr);  // ADPCM, kept as it is in mode 2
    EXPECT_EQ(Sample_Manager->GetSample(733), nullptr);        // damaged
    EXPECT_EQ(Sample_Manager->GetSample(1), nullptr);          // missing
    // The fixture packs seven files, and the damaged one is not counted.
    EXPECT_EQ(Sample_Manager->Loaded(), 6);
    // Bytes of sound without the header: one second of 22,050 mono frames of 2 bytes.
    EXPECT_EQ(Sample_Manager->GetSample(CLICK)->length, 44100);
}

TEST_F(SoundSystem, PlayCallsAnswerAsTheEdgeCasesSay) {
    EXPECT_EQ(PlaySound(0), 0);
    EXPECT_EQ(PlaySound(4), 0);  // no sample
    // Effects switched off still answer 1, while an id without a sample answers 0. Only the empty
    // event list shows that nothing started.
    Sound_Effects_Switch = 0;
    EXPECT_EQ(PlaySound(CLICK), 1);
    EXPECT_EQ(PlaySoundAt(CLICK, At_Offset(0, 0), 0), 1);
    EXPECT_TRUE(Starts_Of(Null_Sound_Events()).empty());
    Sound_Effects_Switch = 1;
    EXPECT_EQ(PlaySound(CLICK), 1);
    EXPECT_EQ(Starts_Of(Null_Sound_Events()).size(), 1u);
}

TEST_F(SoundSystem, AVoiceWaitsForItsUnitRowsOtherVoice) {
    // The tone lasts one second and the clock is driven, so the order voice is still playing at
    // the next two calls.
    ASSERT_EQ(PlaySound(ORDER_234), 1);
    EXPECT_EQ(PlaySound(SELECT_234), 0);
    EXPECT_EQ(PlaySound(DEATH_234), 1);  // not a voice
    Platform_Clock_Advance(1100);        // the order voice has ended
    EXPECT_EQ(PlaySound(SELECT_234), 1);
}

TEST_F(SoundSystem, ACrowdedGroupGivesUpItsChannel) {
    // Six channels exist. These four and the two sounds after them fill them all, so the death
    // sound can only start by taking a channel over.
    for (int k = 0; k < 4; ++k) ASSERT_EQ(PlaySound(IMPACT_1), 1);
    ASSERT_EQ(PlaySound(CLICK), 1);
    ASSERT_EQ(PlaySound(IMPACT_2), 1);
    EXPECT_EQ(Channel_Ids(),
              (std::vector<i32>{IMPACT_1, IMPACT_1, IMPACT_1, IMPACT_1, CLICK, IMPACT_2}));
    ASSERT_EQ(PlaySound(DEATH_234), 1);
    // The group of 20011 gives up the last channel it holds.
    EXPECT_EQ(Channel_Ids(),
              (std::vector<i32>{IMPACT_1, IMPACT_1, IMPACT_1, DEATH_234, CLICK, IMPACT_2}));
}

TEST_F(SoundSystem, AFarGroupGivesWayToANearSound) {
    const u32 far = At_Offset(-500, 0), near = At_Offset(100, 0);
    for (i32 id : {IMPACT_1, IMPACT_2, CLICK, ORDER_234, DEATH_234})
        ASSERT_EQ(PlaySoundAt(id, near, 0), 1);
    // A refused voice takes no channel, so the sixth is still free for the far 20011 on the next
    // line.
    ASSERT_EQ(PlaySoundAt(SELECT_234 + 0, far, 0), 0);  // the order voice still plays
    ASSERT_EQ(PlaySoundAt(IMPACT_1, far, 0), 1);        // six busy, none crowded
    EXPECT_EQ(PlaySoundAt(IMPACT_2, far, 0), 0);        // far from the centre itself
    // Channel 0 also holds a 20011, but a near one. Only the far one in the last channel is given
    // up.
    ASSERT_EQ(PlaySoundAt(IMPACT_2, near, 0), 1);       // takes the far 20011's place
    EXPECT_EQ(Channel_Ids(),
              (std::vector<i32>{IMPACT_1, IMPACT_2, CLICK, ORDER_234, DEATH_234, IMPACT_2}));
}

TEST_F(SoundSystem, PlacementDecidesWhatIsHeard) {
    // The reach differs by direction: 400 below the centre is heard and 450 is not, while above it
    // the edge lies exactly between 500 and 501. Sideways, 576 is heard and 600 is not.
    const struct {
        i32 dx, dyDown;
        i32 played;
    } cases[] = {
        {600, 0, 0}, {-600, 0, 0}, {576, 0, 1},  {0, 450, 0},
        {0, 400, 1}, {0, -500, 1}, {0, -501, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaySoundAt(CLICK, At_Offset(c.dx, c.dyDown), 0), c.played)
            << c.dx << "," << c.dyDown;
        // Frees the channels, so that each case is decided by its place and not by sounds left
        // from earlier ones.
        Sample_Manager->StopAll();
    }
    Sound_Hooks.pointSeen = [](u32) { return 0; };
    EXPECT_EQ(PlaySoundAt(CLICK, At_Offset(0, 0), 0), 0);
    // With this hook cleared, the next refusal can come only from `pointOnMap`.
    Sound_Hooks.pointSeen = nullptr;
    Sound_Hooks.pointOnMap = [](u32) { return 0; };
    EXPECT_EQ(PlaySoundAt(CLICK, At_Offset(0, 0), 0), 0);
}

TEST_F(SoundSystem, PlainOutputPlacesByVolumeAndPan) {
    // The pans are 63 plus a tenth of `dx`: 250 gives 88 and -570 gives 6. Sideways distance or
    // height alone leaves the volume at 80; it drops in the two rows that have both. A volume of
    // -1 marks a case where no start is expected.
    const struct {
        i32 dx, height;
        i32 volume, pan;
    } cases[] = {
        {250, 0, 80, 88},  {-250, 0, 80, 38}, {0, 300, 80, 63},
        {100, 99, 60, 73}, {-570, 0, 80, 6},  {300, 140, -1, 0},  // 80 - 84: not played
    };
    for (const auto& c : cases) {
        Null_Sound_Clear_Events();
        PlaySoundAt(CLICK, At_Offset(c.dx, 0), static_cast<i16>(c.height));
        const auto starts = Starts_Of(Null_Sound_Events());
        if (c.volume < 0) {
            EXPECT_TRUE(starts.empty()) << c.dx;
        } else {
            ASSERT_EQ(starts.size(), 1u) << c.dx;
            EXPECT_EQ(starts[0].volume, c.volume) << c.dx;
            EXPECT_EQ(starts[0].pan, c.pan) << c.dx;
            // The device is handed the loaded sample's own bytes, not a copy.
            EXPECT_EQ(starts[0].file, Sample_Manager->GetSample(CLICK)->data);
        }
        Sample_Manager->StopAll();
    }
}

TEST_F(SoundSystem, HitSoundsAndVolumes) {
    EXPECT_EQ(GetHitSound(2, 3), 733);
    // A second argument of 805 comes back unchanged, whereas 9999 gives 0.
    EXPECT_EQ(GetHitSound(0, 805), 805);
    EXPECT_EQ(GetHitSound(9999, 3), 0);
    EXPECT_EQ(GetHitSound(1, 9999), 0);
    EXPECT_EQ(GetHitSound(0, 0), 701);
    EXPECT_EQ(GetHitSound(4, 0), 0);  // no such material
    EXPECT_EQ(GetHitSound(3, 6), 0);  // no such hit kind
    EXPECT_EQ(GetHitSound(-1, 2), 0);
    // Volumes are clamped to 0 to 127, and the call answers 1 even when it had to clamp.
    const struct {
        i32 set, stored;
    } volumes[] = {{200, 127}, {-5, 0}, {0, 0}, {127, 127}, {64, 64}};
    for (const auto& v : volumes) {
        EXPECT_EQ(SetSoundVolume(v.set), 1);
        EXPECT_EQ(Effects_Volume, v.stored) << v.set;
    }
    // At volume 0 a plain sound takes its channel but is not heard.
    SetSoundVolume(0);
    Null_Sound_Clear_Events();
    EXPECT_EQ(PlaySound(CLICK), 1);
    EXPECT_TRUE(Starts_Of(Null_Sound_Events()).empty());
}

TEST_F(SoundSystem, PositionalOutputDecompressesAndPlacesIn3D) {
    // Provider 1 is the first named one. The sample is fetched after this call because the switch
    // changes what the table holds: the same id was still ADPCM in 2D.
    ASSERT_EQ(SetSoundProvider(1), 1);
    EXPECT_EQ(Effects_On, 1);
    EXPECT_EQ(Sound_Output_Mode, OUTPUT_MODE_3D);
    // A place holds six characters.
    EXPECT_STREQ(Provider_Names[0], "Fast 2");
    // ADPCM is decompressed to PCM for the positional voices.
    const SoundSample* order = Sample_Manager->GetSample(ORDER_234);
    ASSERT_NE(order, nullptr);
    AILSOUNDINFO info{};
    ASSERT_EQ(AIL_WAV_info(order->data, order->fileBytes, &info), 1);
    EXPECT_EQ(info.format, WAVE_FORMAT_PCM);
    Null_Sound_Clear_Events();
    ASSERT_EQ(PlaySoundAt(CLICK, At_Offset(100, -70), 64), 1);
    const auto starts = Starts_Of(Null_Sound_Events());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(starts[0].positional);
    // The division drops the remainder before the scaling: 100 / 32 is 3, so x is 21; 70 / 32 is
    // 2, so z is 64 and not 70. Up on the map is positive z.
    EXPECT_EQ(starts[0].x, 7 * (100 / 32));
    EXPECT_EQ(starts[0].y, 64 / 32);
    EXPECT_EQ(starts[0].z, 32 * (70 / 32));
    // A provider that is not there: the effects do not start.
    EXPECT_EQ(SetSoundProvider(5), 1);
    // The call answered 1 all the same, so `Effects_On` is what tells whether effects run. With it
    // at 0 `PlaySound` answers 0, unlike with `Sound_Effects_Switch` off. Going back to index 0
    // recovers.
    EXPECT_EQ(Effects_On, 0);
    EXPECT_EQ(PlaySound(CLICK), 0);
    EXPECT_EQ(SetSoundProvider(0), 1);
    EXPECT_EQ(Effects_On, 1);
    EXPECT_EQ(Sound_Output_Mode, OUTPUT_MODE_2D);
}

// Runs without the fixture, so it drives and releases the clock itself. A device that can't open
// doesn't fail `Sound_Init`: the game goes on with `Sound_On` at 0.
TEST(SoundSystemOff, NoOutputMeansNoSound) {
    Platform_Clock_Drive(5);
    Platform_Sound_Fail_Output(true);
    ASSERT_EQ(Sound_Init(), 1);
    EXPECT_EQ(Sound_On, 0);
    EXPECT_EQ(PlaySound(CLICK), 0);
    EXPECT_EQ(PlaySoundAt(CLICK, 0, 0), 0);
    EXPECT_EQ(Music_Play(0, 0), 1);  // music not wanted
    EXPECT_EQ(SetSoundProvider(0), 1);
    EXPECT_EQ(Effects_On, 1);  // untouched: effects never started
    Sound_Shutdown();
    // The forced failure is global and would keep later tests in the same process from opening the
    // output.
    Platform_Sound_Fail_Output(false);
    Platform_Clock_Release();
}
