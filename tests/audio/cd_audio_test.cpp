#include "audio/cd/cd_audio.h"

#include <gtest/gtest.h>

#include "platform/audio_decode.h"
#include "tests/audio/sound_fixture.h"

namespace {

// A disc folder: tracks first..last as short WAV files, and the game's
// set-up program when it is the game CD.
void Write_Disc(const TempDir& dir, const std::string& folder, int first, int last, bool game) {
    std::filesystem::create_directories(dir.file(folder));
    for (int t = first; t <= last; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "/Track%02d.wav", t);
        dir.write(folder + name,
                  Wav_Pcm16(Synth_Tone(22050, 2205, 200 + 20 * static_cast<std::uint32_t>(t), 8000),
                            1, 22050)
                      .str());
    }
    if (game) dir.write(folder + "/SETUP.EXE", "setup");
}

}  // namespace

class CdPlayer : public SoundInstallTest {
  protected:
    void Before_Start() override {
        Write_Disc(dir, "CD", 2, 12, true);
        Platform_Redbook_Set_Disc('d', dir.file("CD"));
    }
    void TearDown() override {
        SoundInstallTest::TearDown();
        Platform_Redbook_Set_Disc('d', "");
    }
};

TEST_F(CdPlayer, TheGameCdServesTheMusic) {
    ASSERT_EQ(CD_Audio.State(), CD_STATE_IDLE);
    EXPECT_EQ(CD_Audio.IsGameCD(), 1);
    EXPECT_EQ(CD_Audio.TrackCount(), 12);
    Music_SetMode(MUSIC_MODE_REPEAT);
    ASSERT_EQ(Music_Play(3, 0), 1);
    EXPECT_EQ(Platform_Redbook_Last_Track(), 5u);
    EXPECT_EQ(CD_Audio.State(), CD_STATE_LOOP);
    EXPECT_EQ(Music_IsPlaying(), 1);
    // The track ends; the window timer's poll starts it again.
    Platform_Clock_Advance(200);
    EXPECT_EQ(Music_IsPlaying(), 0);
    CD_Audio.Poll();
    EXPECT_EQ(Music_IsPlaying(), 1);
    EXPECT_EQ(Platform_Redbook_Last_Track(), 5u);
}

TEST_F(CdPlayer, LoopAndTurnOnTheGameCd) {
    ASSERT_EQ(CD_Audio.PlayLoop(1), 1);
    EXPECT_EQ(Platform_Redbook_Last_Track(), 2u);
    CD_Audio.Stop();
    ASSERT_EQ(CD_Audio.PlayLoop(3), 1);
    EXPECT_EQ(Platform_Redbook_Last_Track(), 3u);
    CD_Audio.Stop();
    ASSERT_EQ(CD_Audio.PlayTrack(12), 12);
    CD_Audio.Stop();
    ASSERT_EQ(CD_Audio.PlayInTurn(), 1);
    EXPECT_EQ(Platform_Redbook_Last_Track(), 2u);  // after 12 comes 2
    EXPECT_EQ(CD_Audio.PlayTrack(20), 2);          // past the last: the first audio track
    EXPECT_EQ(CD_Audio.PlayTrack(1), 2);
}

TEST_F(CdPlayer, SoundOffByChoiceStartsNothing) {
    Sound_Output_Choice = OUTPUT_CHOICE_OFF;
    EXPECT_EQ(CD_Audio.PlayTrack(3), 0);
    EXPECT_EQ(CD_Audio.PlayLoop(3), 0);
    EXPECT_EQ(CD_Audio.PlayInTurn(), 0);
    EXPECT_EQ(CD_Audio.PlayNext(), 0);
    EXPECT_EQ(Music_Play(3, 0), 1);
    EXPECT_EQ(Platform_Redbook_Last_Track(), 0u);
    Sound_Output_Choice = OUTPUT_CHOICE_2D;
}

class OtherCd : public CdPlayer {
  protected:
    void Before_Start() override {
        Write_Disc(dir, "DISC", 1, 9, false);
        Platform_Redbook_Set_Disc('e', dir.file("DISC"));
    }
};

TEST_F(OtherCd, AnAudioCdLoopsItsFirstTrackAndTurnsFromOne) {
    ASSERT_EQ(CD_Audio.State(), CD_STATE_IDLE);
    EXPECT_EQ(CD_Audio.IsGameCD(), 0);
    ASSERT_EQ(CD_Audio.PlayLoop(5), 1);
    EXPECT_EQ(Platform_Redbook_Last_Track(), 1u);
    EXPECT_EQ(CD_Audio.PlayTrack(20), 1);
    CD_Audio.Stop();
    ASSERT_EQ(CD_Audio.PlayTrack(9), 9);
    CD_Audio.Stop();
    CD_Audio.PlayInTurn();
    EXPECT_EQ(Platform_Redbook_Last_Track(), 1u);
    // On another CD music always runs in turn.
    Music_SetMode(MUSIC_MODE_REPEAT);
    CD_Audio.Stop();
    ASSERT_EQ(Music_Play(3, 0), 1);
    EXPECT_EQ(CD_Audio.State(), CD_STATE_IN_TURN);
}

class NoCd : public CdPlayer {
  protected:
    void Before_Start() override {
        Write_Disc(dir, "CD", 2, 12, true);
        // A disc in drive v is never found; a disc of one track is no CD.
        Platform_Redbook_Set_Disc('v', dir.file("CD"));
    }
};

TEST_F(NoCd, MusicStreamsFromTheArchive) {
    EXPECT_EQ(CD_Audio.State(), CD_STATE_NONE);
    ASSERT_EQ(Music_Play(0, 0), 1);
    EXPECT_NE(Music_View().timer, -1);
    Music_Stop();
    Write_Disc(dir, "ONE", 1, 1, false);
    Platform_Redbook_Set_Disc('d', dir.file("ONE"));
    CDAudio probe;
    EXPECT_EQ(probe.Open(), 0);
    EXPECT_EQ(probe.State(), CD_STATE_NONE);
}

TEST_F(CdPlayer, CompressedTracksAreDecodedAndDamagedOnesStaySilent) {
    if (!Platform_Has_Audio_Decoder()) GTEST_SKIP() << "built without FFmpeg";
    // FFmpeg goes by the content: a WAV file of 11,025 Hz mono under an Ogg
    // name takes the decoder's path and is resampled to the output.
    std::filesystem::remove(dir.file("CD/Track04.wav"));
    dir.write("CD/Track04.ogg", Wav_Pcm16(std::vector<std::int16_t>(11025, 9000), 1, 11025).str());
    std::filesystem::remove(dir.file("CD/Track05.wav"));
    dir.write("CD/Track05.flac", "fLaC and then nothing a decoder can read");
    ASSERT_EQ(CD_Audio.PlayTrack(4), 4);
    EXPECT_EQ(CD_Audio.IsPlaying(), 1);
    const auto out = Null_Sound_Mix(2000);
    // Mono spreads to both sides 3 dB down.
    EXPECT_NEAR(out[2000], 6364, 200);
    EXPECT_NEAR(out[2001], 6364, 200);
    Platform_Clock_Advance(1100);
    EXPECT_EQ(CD_Audio.IsPlaying(), 0);  // a second long
    ASSERT_EQ(CD_Audio.PlayTrack(5), 5);
    EXPECT_EQ(CD_Audio.IsPlaying(), 0);
}
