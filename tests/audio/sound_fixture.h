// A sound installation in a temporary folder for one test: the packs
// "Sound2" and "Sound" with a few table samples, the music archive, the
// clock driven and the sound system started on the null device.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "audio/music/music.h"
#include "audio/sound/sample_manager.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_hooks.h"
#include "audio/sound/sound_system.h"
#include "core/object/k2object.h"
#include "engine/memory/heap.h"
#include "platform/clock.h"
#include "platform/redbook.h"
#include "platform/sound_null.h"
#include "tests/audio/mixer_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/pak_writer.h"
#include "tools/formats/spk_writer.h"
#include "tools/formats/wav_writer.h"

// A second of tone: long enough to still play while a test goes on.
inline std::string Test_Tone_Wav(std::uint32_t hertz, bool adpcm = false) {
    const auto tone = Synth_Tone(22050, 22050, hertz, 12000);
    return adpcm ? Wav_Adpcm(tone, 1, 22050).str() : Wav_Pcm16(tone, 1, 22050).str();
}

// The table files the fixture's packs hold, by file name.
inline std::map<std::string, std::string> Test_Sound_Files() {
    return {{"G1010000.WAV", Test_Tone_Wav(440)},
            {"U234S000.WAV", Test_Tone_Wav(500)},
            {"U234C000.WAV", Test_Tone_Wav(520, true)},
            {"U234D000.WAV", Test_Tone_Wav(540)},
            {"W001E001.WAV", Test_Tone_Wav(600, true)},
            {"W002E001.WAV", Test_Tone_Wav(620)},
            {"ISt_El00.WAV", std::string("RIFF\x04\0\0\0WAVE", 12)}};
}

// Two music tracks: 0 of half a second, 1 of a tenth, mono 16-bit.
inline std::string Test_Music_Archive() {
    std::vector<std::int16_t> a(11025), b(2205);
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<std::int16_t>(k % 1000 + 1);
    for (std::size_t k = 0; k < b.size(); ++k) b[k] = static_cast<std::int16_t>(-1 - k % 500);
    // Entries that are no playable track: cut inside the header, rates of 0
    // and 50,000, an unknown format.
    return SpkWriter()
        .add(0, Music_Track16(22050, a))
        .add(1, Music_Track16(22050, b))
        .add(10, std::string(10, '\1'))
        .add(11, Music_Track(1, 0, std::string(100, '\1')))
        .add(12, Music_Track(1, 50000, std::string(100, '\1')))
        .add(13, Music_Track(9, 22050, std::string(100, '\1')))
        .build()
        .str();
}

class SoundInstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static const bool heap = Init_Mem(32 << 20, 32 << 20, 4000) != 0;
        ASSERT_TRUE(heap);
        Platform_Clock_Drive(1001);
        Platform_Sound_Manual_Timers(true);
        Platform_Sound_Set_Providers({"Fast 2D"});
        Platform_Redbook_Set_Disc('d', "");
        PakWriter sound2, sound;
        for (const auto& [name, bytes] : Test_Sound_Files()) {
            // The interface sound comes from "Sound2", the rest from "Sound".
            if (name[0] == 'G')
                sound2.add(name, bytes);
            else
                sound.add(name, bytes);
        }
        ASSERT_TRUE(sound2.save(dir.file("SOUND2.PAK")));
        ASSERT_TRUE(sound.save(dir.file("SOUND.PAK")));
        std::filesystem::create_directories(dir.file("MUSIC"));
        dir.write("MUSIC/MUSIC.SPK", Test_Music_Archive());
        Sound_Hooks = SoundHooks{};
        Sound_Hooks.viewCentreCell = [](i32* cx, i32* cy) {
            *cx = 10;
            *cy = 10;
        };
        Before_Start();
        Provider_Count = -1;
        Sound_Output_Mode = OUTPUT_MODE_3D;
        Provider_Index = 0;
        Sound_Effects_Switch = 1;
        Music_SetMode(MUSIC_MODE_IN_TURN);
        ASSERT_EQ(Sound_Init(), 1);
        ASSERT_EQ(Sound_On, 1);
        Null_Sound_Clear_Events();
    }
    void TearDown() override {
        Sound_Shutdown();
        Sound_Hooks = SoundHooks{};
        Platform_Sound_Manual_Timers(false);
        Platform_Clock_Release();
    }
    // What a test sets up before the sound system starts.
    virtual void Before_Start() {}
    // The sound id each channel last started.
    std::vector<i32> Channel_Ids() const {
        std::vector<i32> ids;
        for (i32 k = 0; k < Sample_Manager->ChannelCount(); ++k)
            ids.push_back(Sample_Manager->Channel(k).soundId);
        return ids;
    }
    TempDir dir{true};
};
