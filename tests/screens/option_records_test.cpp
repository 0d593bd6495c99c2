/*
 * Checks how option records travel between the game and its callers: the getters fill a record
 * from live globals such as Effects_Volume and Sound_Output_Choice, and the setters apply a record
 * and keep a copy in Stored_Game_Options or Stored_Device_Ids. The tests read those same globals
 * directly, so the fixture resets the options before and after each test, and some values are put
 * back by hand. Whether a setting made a noise is judged from the null sound device's event list,
 * which has to be emptied between steps. The CD fixture puts a disc in the drive on top of the
 * same music pack.
 */
#include "screens/options/option_records.h"

#include <cstring>

#include "audio/cd/cd_audio.h"
#include "core/shell/game_info.h"
#include "core/shell/startup.h"
#include "engine/base/engine_clock.h"
#include "tests/audio/sound_fixture.h"
#include "ui/edit/edit_box.h"
#include "world/map/map.h"

namespace {

// The menu music track among the fixture's tracks.
class OptionRecords : public SoundInstallTest {
  protected:
    // The pack gets a track at places 0 and 3, both the same flat tone, so tests tell tracks apart
    // by number and never by sound. The rate of 24 frames is what game speed 127 converts to, the
    // speed the tests expect after a reset.
    void Before_Start() override {
        std::vector<std::int16_t> tone(22050, 100);
        dir.write("MUSIC/MUSIC.SPK", SpkWriter()
                                         .add(0, Music_Track16(22050, tone))
                                         .add(3, Music_Track16(22050, tone))
                                         .build()
                                         .str());
        Options_Reset();
        Set_Frame_Rate(24);
    }
    // The options are reset and the game information is deleted before the base fixture takes the
    // sound down. The deletion runs after every test, though only the game speed test creates a
    // manager.
    void TearDown() override {
        Options_Reset();
        DeleteGameInfoManager();
        SoundInstallTest::TearDown();
    }
    // Counting also empties the event list, so each call reports just the starts since the
    // previous one. Two calls in a row without a setting between them would give 0 the second
    // time.
    size_t Sounds_Started() {
        const size_t n = Starts_Of(Null_Sound_Events()).size();
        Null_Sound_Clear_Events();
        return n;
    }
};

// Lives outside the test because the hook is a lambda without captures and can reach only such a
// variable. It outlasts the test, which therefore clears it before use.
std::vector<i32> Delay_Requests;

// The game CD in the drive: its tracks serve the music.
class OptionRecordsWithCd : public OptionRecords {
  protected:
    void Before_Start() override {
        OptionRecords::Before_Start();
        std::filesystem::create_directories(dir.file("CD"));
        // Pads the number to two digits: 2 gives Track02.wav and 12 gives Track12.wav. Eleven
        // files are written, numbered from 2, yet the CD test expects a track count of 12, so the
        // count follows the track numbers and not the number of files.
        for (int t = 2; t <= 12; ++t)
            dir.write("CD/Track" + std::string(t < 10 ? "0" : "") + std::to_string(t) + ".wav",
                      Wav_Pcm16(Synth_Tone(22050, 2205, 300, 8000), 1, 22050).str());
        dir.write("CD/SETUP.EXE", "setup");
        Platform_Redbook_Set_Disc('d', dir.file("CD"));
    }
    // The drive setting is not part of the fixture, so it would carry the folder of this test over
    // to the next one if it were not replaced here.
    void TearDown() override {
        OptionRecords::TearDown();
        Platform_Redbook_Set_Disc('d', "");
    }
};

}  // namespace

TEST(OptionSpeeds, SettingsAndFrameRatesConvertBothWays) {
    // The 256 settings spread over the 24 steps from 12 to 36 frames, so about ten or eleven
    // settings share one rate: 0 and 1 both give 12. The pairs 126 and 127, giving 23 and 24, pin
    // the exact place of one step.
    const std::pair<i32, i32> settings[] = {{0, 12},   {1, 12},   {126, 23}, {127, 24},
                                            {128, 24}, {138, 25}, {254, 35}, {255, 36}};
    for (const auto& [setting, fps] : settings)
        EXPECT_EQ(Frames_For_Game_Speed(setting), fps) << setting;
    // Rates outside the slider's range are held at its ends: 1 frame gives 0 just as 12 does, and
    // 60 gives 255 just as 36 does.
    const std::pair<i32, i32> rates[] = {{1, 0},    {12, 0},   {13, 11},  {24, 127},
                                         {25, 138}, {35, 245}, {36, 255}, {60, 255}};
    for (const auto& [fps, setting] : rates) EXPECT_EQ(Game_Speed_For_Frames(fps), setting) << fps;
    // Every rate the slider reaches comes back as itself.
    for (i32 f = 12; f <= 36; ++f)
        EXPECT_EQ(Frames_For_Game_Speed(Game_Speed_For_Frames(f)), f) << f;
}

TEST_F(OptionRecords, GameSpeedIsRememberedOutsideNetworkGamesOnly) {
    // Without game information the rate changes and nothing is remembered.
    EXPECT_EQ(Options_SetGameSpeed(255), 1);
    EXPECT_EQ(Get_Frame_Rate(), 36u);
    EXPECT_EQ(Remembered_Game_Speed, 127);
    // With a manager present and a skirmish running, the setting is remembered as well as applied:
    // 0 gives 12 frames and is kept.
    ASSERT_TRUE(CreateGameInfoManager());
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    Options_SetGameSpeed(0);
    EXPECT_EQ(Get_Frame_Rate(), 12u);
    EXPECT_EQ(Remembered_Game_Speed, 0);
    // In a network game 200 still changes the rate to 30 frames, but the remembered speed stays at
    // the skirmish's 0.
    GetGameInfoManager()->gameType = GAME_NETWORK;
    Options_SetGameSpeed(200);
    EXPECT_EQ(Get_Frame_Rate(), 30u);
    EXPECT_EQ(Remembered_Game_Speed, 0);
}

TEST_F(OptionRecords, EffectsVolumePlaysItsSampleOnlyWhenItChanges) {
    // The record's 0 to 255 becomes a smaller volume. The values tested fit v * 126 / 255 rounded
    // down: 255 gives 126, 253 gives 125.01 and 254 gives 125.5, both kept as 125.
    EXPECT_EQ(Options_SetSoundVolume(255), 1);
    EXPECT_EQ(Effects_Volume, 126);
    EXPECT_EQ(Sounds_Started(), 1u);
    // Repeating a volume still returns 1, so the result means the call was accepted, not that
    // anything changed.
    EXPECT_EQ(Options_SetSoundVolume(255), 1);
    EXPECT_EQ(Sounds_Started(), 0u);
    // 254 scales to the same 125 as 253.
    Options_SetSoundVolume(253);
    EXPECT_EQ(Effects_Volume, 125);
    // Drops the event that the step to 253 may have left, so that the count below belongs to 254
    // alone.
    Null_Sound_Clear_Events();
    Options_SetSoundVolume(254);
    EXPECT_EQ(Sounds_Started(), 0u);
    Options_SetMusicVolume(0);
    EXPECT_EQ(Music_Volume, 0);
}

TEST_F(OptionRecords, SetGameAppliesOnlyWhatChangedButAlwaysAsksForTheDelay) {
    Options_Hooks.setNetDelayLevel = [](i32 level) { Delay_Requests.push_back(level); };
    Delay_Requests.clear();
    GameOptions record{};
    ASSERT_EQ(Options_GetGame(&record), 1);
    EXPECT_EQ(record.gameSpeed, 127);
    EXPECT_EQ(record.readMark, 128);
    EXPECT_EQ(record.page[0], 3);
    EXPECT_EQ(record.lightEffects == FLAG_ON, Light_Flag_Shading != 0);
    Null_Sound_Clear_Events();
    const i32 effects = Effects_Volume, music = Music_Volume, scroll = Map_GetScrollSpeed();
    // Sending back the record just read must leave the volumes and the scroll speed alone and
    // start no sample, yet the delay hook gets exactly one request, for the value already in the
    // record.
    ASSERT_EQ(Options_SetGame(&record), 1);
    EXPECT_EQ(Sounds_Started(), 0u);
    EXPECT_EQ(Effects_Volume, effects);
    EXPECT_EQ(Music_Volume, music);
    EXPECT_EQ(Map_GetScrollSpeed(), scroll);
    EXPECT_EQ(Delay_Requests, std::vector<i32>{record.netDelay});

    record.soundVolume = 0;
    record.scrollSpeed = 255;
    record.netDelay = 60;
    ASSERT_EQ(Options_SetGame(&record), 1);
    EXPECT_EQ(Effects_Volume, 0);
    EXPECT_EQ(Map_GetScrollSpeed(), 255);
    EXPECT_EQ(Delay_Requests.back(), 60);
    EXPECT_EQ(Stored_Game_Options.soundVolume, 0);

    // Both functions have the same signature, which lets one braced list hold them. A null record
    // is refused with 0 by each function here.
    for (auto apply : {Options_GetGame, Options_ToProfile}) EXPECT_EQ(apply(nullptr), 0);
    EXPECT_EQ(Options_SetGame(nullptr), 0);
    EXPECT_EQ(Options_SetFlags(nullptr), 0);
    EXPECT_EQ(Options_FromProfile(nullptr), 0);
    EXPECT_EQ(Options_GetDevices(nullptr), 0);
    EXPECT_EQ(Options_SetDevices(nullptr), 0);
}

TEST_F(OptionRecords, FlagsAndTheProfileBytesMoveBothWays) {
    GameOptions profile{};
    profile.gameSpeed = 200;
    profile.scrollSpeed = 40;
    profile.soundVolume = 170;
    profile.musicVolume = 0;
    // Profile flags are read as zero or not: 3 here and 1 in flagC both come back as FLAG_ON, and
    // Option_Flag_A itself becomes 1, not 3.
    profile.flagA = 3;
    profile.lightEffects = 0;
    profile.flagC = 1;
    profile.inputLanguage = 1;
    ASSERT_EQ(Options_FromProfile(&profile), 1);
    EXPECT_EQ(Remembered_Game_Speed, 200);
    EXPECT_EQ(Effects_Volume, 84);
    EXPECT_EQ(Option_Flag_A, 1);
    EXPECT_EQ(Light_Flag_Shading, 0);
    EXPECT_EQ(Get_Input_Language(), 1);
    GameOptions back{};
    // A value planted in advance shows whether Options_ToProfile writes the field: 77 has to
    // survive the call.
    back.netDelay = 77;
    ASSERT_EQ(Options_ToProfile(&back), 1);
    EXPECT_EQ(back.gameSpeed, 200);
    EXPECT_EQ(back.netDelay, 77);  // not a profile byte
    EXPECT_EQ(back.scrollSpeed, Map_GetScrollSpeed());
    // The volume survives the trip exactly: 170 * 126 / 255 is 84, and 84 * 255 / 126 is 170
    // again.
    EXPECT_EQ(back.soundVolume, 170);
    EXPECT_EQ(back.musicVolume, 0);
    EXPECT_EQ(back.flagA, FLAG_ON);
    EXPECT_EQ(back.lightEffects, FLAG_OFF);
    EXPECT_EQ(back.flagC, FLAG_ON);

    GameOptions flags{};
    // Filling the record from the live options first means that the flags changed below are the
    // only differences from the current state.
    Options_GetGame(&flags);
    flags.lightEffects = FLAG_ON;
    flags.flagA = FLAG_OFF;
    flags.page[1] = 9;
    ASSERT_EQ(Options_SetFlags(&flags), 1);
    EXPECT_EQ(Light_Flag_Shading, 1);
    EXPECT_EQ(Option_Flag_A, 0);
    EXPECT_EQ(Stored_Game_Options.page[1], 9);
    Set_Input_Language(0);
}

TEST_F(OptionRecords, SoundOffStopsTheMusicAndSoundOnStartsTheMenuTrack) {
    ASSERT_EQ(Music_Play(0, 0), 1);
    DeviceOptions devices{};
    ASSERT_EQ(Options_GetDevices(&devices), 1);
    EXPECT_EQ(devices.soundOutput, SOUND_OUTPUT_2D);
    devices.soundOutput = SOUND_OUTPUT_OFF;
    ASSERT_EQ(Options_SetDevices(&devices), 1);
    EXPECT_FALSE(Music_IsPlaying());
    EXPECT_EQ(Effects_On, 0);
    EXPECT_EQ(Sound_Output_Choice, OUTPUT_CHOICE_OFF);
    Options_GetDevices(&devices);
    EXPECT_EQ(devices.soundOutput, SOUND_OUTPUT_OFF);

    // Switching on from off starts the menu track, whatever was playing before the sound went off.
    devices.soundOutput = SOUND_OUTPUT_2D;
    ASSERT_EQ(Options_SetDevices(&devices), 1);
    EXPECT_TRUE(Music_IsPlaying());
    EXPECT_EQ(Music_CurrentTrack(), MENU_MUSIC_TRACK);
    EXPECT_EQ(Effects_On, 1);
    EXPECT_EQ(Stored_Device_Ids.soundOutput, SOUND_OUTPUT_2D);
}

TEST_F(OptionRecords, TheSoundChoiceReadsAsItsRadioButton) {
    // Several choices share a button: 0, 1 and 3 read as 1042, and 4 and 5 as 1043. The values
    // outside 0 to 7, here 8 and -1, read as 1041.
    const std::pair<i32, i32> choices[] = {{0, 1042}, {1, 1042}, {2, 1046}, {3, 1042}, {4, 1043},
                                           {5, 1043}, {6, 1045}, {7, 1044}, {8, 1041}, {-1, 1041}};
    DeviceOptions devices{};
    for (const auto& [choice, id] : choices) {
        Sound_Output_Choice = choice;
        Options_GetDevices(&devices);
        EXPECT_EQ(devices.soundOutput, id) << choice;
        // Reading the devices also refreshes the stored copy, so a getter call has a side effect
        // here.
        EXPECT_EQ(Stored_Device_Ids.soundOutput, id);
    }
    // Choice 6 reads as 1045 in the table above, but with the effects off that no longer counts
    // and the off button is reported.
    Sound_Output_Choice = 6;
    Effects_On = 0;
    Options_GetDevices(&devices);
    EXPECT_EQ(devices.soundOutput, SOUND_OUTPUT_OFF);
    EXPECT_EQ(devices.renderer, RENDERER_SOFTWARE);  // no display driver runs
    Sound_Output_Choice = OUTPUT_CHOICE_2D;
    Effects_On = 1;
}

TEST_F(OptionRecords, DeviceFlagsFollowTheDriverAndTheProvidersFound) {
    struct Case {
        i32 providerCount;
        std::vector<i32> filled;  // places from 1
        std::array<u8, 4> flags;  // DS3D, A3D, EAX, Dolby
    };
    // Place 2 gives Dolby, place 5 gives DS3D, and 4, 6 and 7 together give the three others; 1
    // and 3 give nothing. With a count of -1 filled places are ignored. A count of 1 still finds
    // place 5, so the count is no limit on the places searched.
    const Case cases[] = {
        {-1, {2, 4, 6, 7}, {0, 0, 0, 0}}, {0, {}, {0, 0, 0, 0}},        {2, {2}, {0, 0, 0, 1}},
        {1, {5}, {1, 0, 0, 0}},           {3, {4, 6, 7}, {1, 1, 1, 0}}, {1, {1, 3}, {0, 0, 0, 0}},
    };
    char saved[PROVIDER_SLOTS][PROVIDER_NAME_BYTES];
    std::memcpy(saved, Provider_Names, sizeof saved);
    const i32 savedCount = Provider_Count;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.providerCount);
        std::memset(Provider_Names, 0, sizeof Provider_Names);
        for (i32 place : c.filled) Provider_Names[place - 1][0] = 'P';
        Provider_Count = c.providerCount;
        ASSERT_EQ(Options_InitDeviceFlags(), 1);
        EXPECT_EQ(Device_Flags[DEVICE_FLAG_SOUND_OFF], 1);
        EXPECT_EQ(Device_Flags[DEVICE_FLAG_SOUND_2D], 1);
        EXPECT_EQ(Device_Flags[DEVICE_FLAG_DS3D], c.flags[0]);
        EXPECT_EQ(Device_Flags[DEVICE_FLAG_A3D], c.flags[1]);
        EXPECT_EQ(Device_Flags[DEVICE_FLAG_EAX], c.flags[2]);
        EXPECT_EQ(Device_Flags[DEVICE_FLAG_DOLBY], c.flags[3]);
        // No display driver: no renderer offered, no mode supported.
        EXPECT_EQ(Device_Flags[DEVICE_FLAG_GLIDE] + Device_Flags[DEVICE_FLAG_DIRECT3D] +
                      Device_Flags[DEVICE_FLAG_SOFTWARE],
                  0);
    }
    std::memcpy(Provider_Names, saved, sizeof saved);
    Provider_Count = savedCount;
}

TEST_F(OptionRecordsWithCd, SoundOffStopsTheCdAndForgetsItsTracks) {
    ASSERT_EQ(CD_Audio.TrackCount(), 12);
    // The repeat mode is set before playing, so that the CD is expected in its loop state.
    Music_SetMode(MUSIC_MODE_REPEAT);
    ASSERT_EQ(Music_Play(0, 0), 1);
    ASSERT_EQ(CD_Audio.State(), CD_STATE_LOOP);
    // Starts from the stored ids so that the sound output is the only device choice that differs.
    DeviceOptions devices = Stored_Device_Ids;
    devices.soundOutput = SOUND_OUTPUT_OFF;
    ASSERT_EQ(Options_SetDevices(&devices), 1);
    EXPECT_EQ(CD_Audio.State(), CD_STATE_IDLE);
    EXPECT_EQ(CD_Audio.TrackCount(), 0);
    EXPECT_FALSE(Music_IsPlaying());
}
