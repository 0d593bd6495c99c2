/*
 * Plays small generated sounds through the AIL calls on the null device and compares the mixed
 * output with values worked out by hand. A plain sample is allocated from the fixture's `driver`,
 * initialised, given a file and settings, then started; a streamed one gets a format, a rate and
 * two buffers instead. `Null_Sound_Mix` returns interleaved 16-bit stereo at 22,050 Hz, so frame k
 * is `out[2 * k]` on the left and `out[2 * k + 1]` on the right. Playback moves on either by
 * mixing frames or by advancing the driven clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/audio/mixer_fixture.h"
#include "tools/formats/wav_writer.h"

namespace {

// The left side climbs by 7 a frame and the right falls by 5, from -3000 and 2000 to 493 and -495
// over 500 frames. Swapped sides or a shift by one frame therefore show up at once.
std::vector<std::int16_t> Ramp_Stereo(std::uint32_t frames) {
    std::vector<std::int16_t> v;
    for (std::uint32_t k = 0; k < frames; ++k) {
        v.push_back(static_cast<std::int16_t>(k * 7 - 3000));
        v.push_back(static_cast<std::int16_t>(2000 - k * 5));
    }
    return v;
}

}  // namespace

using SoundMixer = NullOutputTest;

TEST_F(SoundMixer, FullVolumeCentredPcmMixesToItself) {
    const auto frames = Ramp_Stereo(500);
    const std::string wav = Wav_Pcm16(frames, 2, 22050).str();
    HSAMPLE s = AIL_allocate_sample_handle(driver);
    ASSERT_NE(s, nullptr);
    AIL_init_sample(s);
    ASSERT_EQ(AIL_set_sample_file(s, wav.data(), static_cast<u32>(wav.size())), 1);
    AIL_set_sample_volume(s, 127);
    AIL_start_sample(s);
    // Asks for 100 frames more than the sample holds, so that the silence after its end is checked
    // too.
    const auto out = Null_Sound_Mix(600);
    for (std::size_t k = 0; k < frames.size(); ++k) ASSERT_EQ(out[k], frames[k]) << k;
    for (std::size_t k = frames.size(); k < out.size(); ++k) ASSERT_EQ(out[k], 0);
    EXPECT_EQ(AIL_sample_status(s), SMP_DONE);
}

TEST_F(SoundMixer, VolumeAndPanScaleTheSides) {
    const std::string wav = Wav_Pcm16(std::vector<std::int16_t>(100, 12700), 1, 22050).str();
    HSAMPLE s = AIL_allocate_sample_handle(driver);
    AIL_init_sample(s);
    AIL_set_sample_file(s, wav.data(), static_cast<u32>(wav.size()));
    AIL_set_sample_volume(s, 127);
    AIL_set_sample_pan(s, 0);  // hard left
    AIL_start_sample(s);
    auto out = Null_Sound_Mix(10);
    EXPECT_EQ(out[0], 12700);
    EXPECT_EQ(out[1], 0);
    // Only 10 of the 100 frames have been mixed, so the silence comes from the volume, which acts
    // on a sample already playing, and not from its end.
    AIL_set_sample_volume(s, 0);
    out = Null_Sound_Mix(10);
    EXPECT_EQ(out[0], 0);
}

TEST_F(SoundMixer, EightBitAndSlowerRatesAreConverted) {
    // Unsigned 8-bit 200 is +72 x 256; at 11,025 Hz each frame plays twice.
    const std::string wav = Wav_Pcm8({200, 56}, 1, 11025).str();
    HSAMPLE s = AIL_allocate_sample_handle(driver);
    AIL_init_sample(s);
    ASSERT_EQ(AIL_set_sample_file(s, wav.data(), static_cast<u32>(wav.size())), 1);
    AIL_start_sample(s);
    // Two source frames become four output frames: 0 and 1 carry the first value, 2 and 3 the
    // second (56 - 128 = -72). Frame 4, at `out[8]`, is past the end.
    const auto out = Null_Sound_Mix(5);
    EXPECT_EQ(out[0], 72 * 256);
    EXPECT_EQ(out[2], 72 * 256);
    EXPECT_EQ(out[4], -72 * 256);
    EXPECT_EQ(out[8], 0);
}

TEST_F(SoundMixer, TheClockEndsSamplesAndTheDeviceRecordsThem) {
    const std::string wav = Wav_Pcm16(std::vector<std::int16_t>(2205, 100), 1, 22050).str();
    HSAMPLE s = AIL_allocate_sample_handle(driver);
    AIL_init_sample(s);
    AIL_set_sample_file(s, wav.data(), static_cast<u32>(wav.size()));
    AIL_set_sample_volume(s, 90);
    AIL_set_sample_pan(s, 20);
    AIL_start_sample(s);
    Platform_Clock_Advance(50);
    EXPECT_EQ(AIL_sample_status(s), SMP_PLAYING);
    Platform_Clock_Advance(60);  // 110 ms > 100 ms of sound
    EXPECT_EQ(AIL_sample_status(s), SMP_DONE);
    const auto events = Null_Sound_Events();
    // One start and one end, both for the same voice. The end is recorded although nothing here
    // calls `Null_Sound_Mix`.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].start);
    EXPECT_EQ(events[0].volume, 90);
    EXPECT_EQ(events[0].pan, 20);
    EXPECT_FALSE(events[1].start);
    EXPECT_EQ(events[0].voice, events[1].voice);
}

TEST_F(SoundMixer, StreamPlaysBothBuffersInTurnAndFreesThem) {
    HSAMPLE s = AIL_allocate_sample_handle(driver);
    AIL_init_sample(s);
    // A streamed sample has no file header to take its format from, so type and rate are set by
    // hand.
    AIL_set_sample_type(s, DIG_F_MONO_16, DIG_PCM_SIGN);
    AIL_set_sample_playback_rate(s, 22050);
    std::vector<std::int16_t> a(10, 1000), b(10, -1000);
    ASSERT_EQ(AIL_sample_buffer_ready(s), 0);
    // 20 bytes are 10 mono frames. Loading a buffer also sets the stream going: there is no call
    // to `AIL_start_sample`. `AIL_sample_buffer_ready` names the buffer to fill next, or gives -1
    // while both are taken.
    AIL_load_sample_buffer(s, 0, a.data(), 20);
    ASSERT_EQ(AIL_sample_buffer_ready(s), 1);
    AIL_load_sample_buffer(s, 1, b.data(), 20);
    EXPECT_EQ(AIL_sample_buffer_ready(s), -1);
    // 15 frames use up buffer 0 and half of buffer 1. `out[18]` is frame 9, the last of the first
    // buffer, and `out[20]` is frame 10, the first of the second.
    const auto out = Null_Sound_Mix(15);
    EXPECT_EQ(out[18], 1000);
    EXPECT_EQ(out[20], -1000);  // gapless into the second buffer
    EXPECT_EQ(AIL_sample_buffer_ready(s), 0);
    Null_Sound_Mix(10);
    EXPECT_EQ(AIL_sample_status(s), SMP_DONE);  // ran dry
}

TEST_F(SoundMixer, PositionalVoiceFallsWithDistanceAndPansBySide) {
    const std::string wav = Wav_Pcm16(std::vector<std::int16_t>(100, 10000), 1, 22050).str();
    // `next` carries the place in the list from call to call. The second call answers 0 because
    // there is only one provider.
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER p = 0;
    const char* name = nullptr;
    ASSERT_EQ(AIL_enumerate_3D_providers(&next, &p, &name), 1);
    EXPECT_STREQ(name, "Fast 2D");
    EXPECT_EQ(AIL_enumerate_3D_providers(&next, &p, &name), 0);
    ASSERT_EQ(AIL_open_3D_provider(p), M3D_NOERR);
    H3DSAMPLE s = AIL_allocate_3D_sample_handle(p);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(AIL_set_3D_sample_file(s, wav.data(), static_cast<u32>(wav.size())), 1);
    AIL_set_3D_sample_volume(s, 127);
    AIL_set_3D_sample_distances(s, 250, 140, 20, 7);
    AIL_set_3D_position(s, 0, 0, 0);
    AIL_start_3D_sample(s);
    // One frame is enough for each check, since a new position counts from the next mix. The
    // source is a constant 10000, so any difference comes from the placement alone.
    auto out = Null_Sound_Mix(1);
    EXPECT_EQ(out[0], 10000);
    EXPECT_EQ(out[1], 10000);
    AIL_set_3D_position(s, 200, 0, 0);
    out = Null_Sound_Mix(1);
    EXPECT_LT(out[0], out[1]);
    EXPECT_LT(out[1], 10000);
    AIL_set_3D_position(s, 0, 0, 300);
    EXPECT_EQ(Null_Sound_Mix(1)[1], 0);
    AIL_close_3D_provider(p);
}

TEST_F(SoundMixer, OutputOpensOnceAndOnlyInItsFormat) {
    HDIGDRIVER second = nullptr;
    PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
    // The fixture already holds the output open, so even the right format is refused.
    EXPECT_NE(AIL_waveOutOpen(&second, nullptr, 0, &f), 0);
    AIL_waveOutClose(driver);
    PCMWAVEFORMAT mono{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16};
    EXPECT_NE(AIL_waveOutOpen(&second, nullptr, 0, &mono), 0);
    Platform_Sound_Fail_Output(true);
    EXPECT_NE(AIL_waveOutOpen(&second, nullptr, 0, &f), 0);
    Platform_Sound_Fail_Output(false);
    // The same format that was refused twice now opens, so the earlier failures were due to the
    // open device and the forced error, and left nothing behind.
    EXPECT_EQ(AIL_waveOutOpen(&second, nullptr, 0, &f), 0);
}

TEST_F(SoundMixer, TimersRunOnTheirThreadAndWhenFired) {
    // The timer callback is a plain function pointer, so its lambda can't capture; a static
    // counter is reachable without that. It is atomic because the timer thread adds to it while
    // the test reads it.
    static std::atomic<int> calls{0};
    calls = 0;
    HTIMER t = AIL_register_timer([](u32 user) { calls += static_cast<int>(user); });
    ASSERT_GE(t, 0);
    AIL_set_timer_user(t, 2);
    AIL_set_timer_frequency(t, 1);
    // Each call adds the user value 2, so the counter shows both that the callback ran and that it
    // got its value: one call makes 2, two make 4.
    Platform_Sound_Fire_Timers();
    EXPECT_EQ(calls, 0);  // not started
    AIL_start_timer(t);
    Platform_Sound_Fire_Timers();
    EXPECT_EQ(calls, 2);
    // The timer thread runs a started timer at once, then once a period.
    Platform_Sound_Manual_Timers(false);
    // Waits up to about a second, and stops as soon as the thread has made the second call.
    for (int k = 0; k < 200 && calls < 4; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(calls, 4);
    AIL_stop_timer(t);
    AIL_release_timer_handle(t);
}

TEST_F(SoundMixer, AClockSetBackIsFollowedWithoutMixingItsGap) {
    const std::string wav = Wav_Pcm16(std::vector<std::int16_t>(2205, 100), 1, 22050).str();
    HSAMPLE s = AIL_allocate_sample_handle(driver);
    AIL_init_sample(s);
    AIL_set_sample_file(s, wav.data(), static_cast<u32>(wav.size()));
    AIL_start_sample(s);
    Platform_Clock_Set(0);  // 2^32 - 1000 ms later, as the counter wraps
    EXPECT_EQ(AIL_sample_status(s), SMP_DONE);
    // Started again at clock 0, the 100 ms sample must be only half played 50 ms later.
    AIL_start_sample(s);
    Platform_Clock_Advance(50);
    EXPECT_EQ(AIL_sample_status(s), SMP_PLAYING);
}
