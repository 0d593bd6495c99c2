#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/audio/sound_fixture.h"

using MusicThreads = SoundInstallTest;

// The timer feeds the stream and the output mixes it while the game starts,
// stops and changes tracks, modes and volumes, and plays effects.
TEST_F(MusicThreads, TimerStreamsWhileTheGamePlaysAndStopsTracks) {
    std::atomic<bool> done{false};
    std::thread timer([&] {
        while (!done) {
            Platform_Sound_Fire_Timers();
            std::this_thread::yield();
        }
    });
    std::thread output([&] {
        while (!done) Null_Sound_Mix(256);
    });
    for (int k = 0; k < 300; ++k) {
        Music_SetMode(k % 3 == 0 ? MUSIC_MODE_REPEAT : MUSIC_MODE_IN_TURN);
        EXPECT_EQ(Music_Play(k % 2, 0), 1);
        Music_SetVolume(k % 128);
        PlaySound(101);
        if (k % 5 == 0) Music_Stop();
        EXPECT_GE(Music_CurrentTrack(), 0);
        Platform_Clock_Advance(7);
    }
    done = true;
    timer.join();
    output.join();
    Music_Stop();
    EXPECT_EQ(Music_IsPlaying(), 0);
}

// The real timer thread runs the callback at its own pace.
TEST_F(MusicThreads, TheLibraryTimerThreadFeedsTheStream) {
    Platform_Sound_Manual_Timers(false);
    ASSERT_EQ(Music_Play(0, 0), 1);
    // A started timer runs at once; wait for the first buffer.
    for (int k = 0; k < 400 && AIL_sample_status(Music_View().sample) != SMP_PLAYING; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(AIL_sample_status(Music_View().sample), SMP_PLAYING);
    Music_Stop();
}
