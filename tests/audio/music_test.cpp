#include <gtest/gtest.h>

#include "tests/audio/sound_fixture.h"

namespace {

constexpr i32 TRACK_A_FRAMES = 11025;
constexpr i32 TRACK_B_FRAMES = 2205;

i16 Track_A(i32 k) {
    return static_cast<i16>(k % 1000 + 1);
}
i16 Track_B(i32 k) {
    return static_cast<i16>(-1 - k % 500);
}

// The left channel of what the stream plays next.
std::vector<i16> Heard(u32 frames) {
    const auto out = Null_Sound_Mix(frames);
    std::vector<i16> left;
    for (u32 k = 0; k < frames; ++k) left.push_back(out[2 * k]);
    return left;
}

}  // namespace

class MusicStream : public SoundInstallTest {
  protected:
    void SetUp() override {
        SoundInstallTest::SetUp();
        Music_Volume = 127;
    }
};

TEST_F(MusicStream, BuffersHoldASecondAndAQuarter) {
    ASSERT_EQ(Music_Play(0, 0), 1);
    const MusicStreamView v = Music_View();
    EXPECT_EQ(v.bufferSize, 55124);
    EXPECT_EQ(v.trackCount, 6);
    EXPECT_NE(v.timer, -1);
    EXPECT_EQ(Music_IsPlaying(), 1);
    EXPECT_EQ(Music_Stop(), 1);
    EXPECT_EQ(Music_IsPlaying(), 0);
    EXPECT_EQ(Music_View().position, 0);
}

TEST_F(MusicStream, InTurnTheLastTrackIsFollowedByTrackZero) {
    ASSERT_EQ(Music_Play(0, 0), 1);
    Platform_Sound_Fire_Timers();
    const auto heard = Heard(TRACK_A_FRAMES * 2 + TRACK_B_FRAMES);
    for (i32 k = 0; k < TRACK_A_FRAMES; ++k) ASSERT_EQ(heard[k], Track_A(k)) << k;
    for (i32 k = 0; k < TRACK_B_FRAMES; ++k) ASSERT_EQ(heard[TRACK_A_FRAMES + k], Track_B(k)) << k;
    // Tracks 2 to 5 have no entry: the turn wraps to track 0.
    for (i32 k = 0; k < TRACK_A_FRAMES; ++k)
        ASSERT_EQ(heard[TRACK_A_FRAMES + TRACK_B_FRAMES + k], Track_A(k)) << k;
    EXPECT_EQ(Music_CurrentTrack(), 0);
}

TEST_F(MusicStream, RepeatPlaysATrackShorterThanABufferGaplessly) {
    Music_SetMode(MUSIC_MODE_REPEAT);
    ASSERT_EQ(Music_Play(1, 0), 1);
    Platform_Sound_Fire_Timers();  // the first buffer starts the stream
    Platform_Sound_Fire_Timers();  // the second is queued behind it
    // Two buffers of the short track, over and over, and nothing of the
    // entry behind it.
    const auto heard = Heard(2 * 55124 / 2);
    for (std::size_t k = 0; k < heard.size(); ++k)
        ASSERT_EQ(heard[k], Track_B(static_cast<i32>(k % TRACK_B_FRAMES))) << k;
    EXPECT_EQ(Music_CurrentTrack(), 1);
}

TEST_F(MusicStream, TracksThatCannotPlayAreRefused) {
    const struct {
        i32 track;
        const char* what;
    } cases[] = {{30000, "past the table"},       {-1, "negative"}, {7, "no entry"},
                 {10, "shorter than its header"}, {11, "rate 0"},   {12, "rate 50,000"},
                 {13, "unknown format"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Music_Play(c.track, 0), 0) << c.what;
        EXPECT_EQ(Music_IsPlaying(), 0) << c.what;
    }
    // Sound off by choice: music is not wanted, and nothing plays.
    Sound_Output_Choice = OUTPUT_CHOICE_OFF;
    EXPECT_EQ(Music_Play(0, 0), 1);
    EXPECT_EQ(Music_IsPlaying(), 0);
}

TEST_F(MusicStream, AnOffsetSkipsIntoTheTrackAndStillEndsAtItsEnd) {
    Music_SetMode(MUSIC_MODE_REPEAT);
    ASSERT_EQ(Music_Play(1, 16 + 2 * 100), 1);
    Platform_Sound_Fire_Timers();
    const auto heard = Heard(TRACK_B_FRAMES);
    EXPECT_EQ(heard[0], Track_B(100));
    EXPECT_EQ(heard[TRACK_B_FRAMES - 100], Track_B(0));
}

TEST_F(MusicStream, StopAndVolumeReachTheStream) {
    ASSERT_EQ(Music_Play(0, 0), 1);
    Platform_Sound_Fire_Timers();
    Music_SetVolume(0);
    EXPECT_EQ(Heard(10), std::vector<i16>(10, 0));
    Music_Stop();
    Platform_Sound_Fire_Timers();  // a stopped stream's timer is gone
    EXPECT_EQ(AIL_sample_status(Music_View().sample), SMP_DONE);
}
