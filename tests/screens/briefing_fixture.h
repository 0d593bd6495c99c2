// The briefing pages in the front-end frame: the frame's fixture with the
// menu fonts, the campaign words as at program start, the sound system on
// the null device with a speech archive whose samples tell their ids by
// their sizes, and the mission maps and texts each test writes.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/sound/sample_manager.h"
#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_system.h"
#include "engine/text/font.h"
#include "platform/clock.h"
#include "platform/sound_null.h"
#include "screens/briefing/briefing_screens.h"
#include "screens/campaign/campaign_state.h"
#include "screens/lists/setup_lists.h"
#include "tests/screens/front_frame_fixture.h"
#include "tools/formats/map_writer.h"
#include "tools/formats/spk_writer.h"
#include "tools/formats/wav_writer.h"
#include "ui/pictures/picture.h"
#include "world/map/msg_table.h"

namespace briefingtest {

// The speeches the archive holds.
inline const std::vector<i32> SPEECH_IDS = {8000, 8012, 8023, 8025};

// A speech of sample id: its length in frames follows from the id.
inline std::string Speech_Wav(i32 id) {
    const auto frames = static_cast<std::uint32_t>(id - 7900);
    return Wav_Pcm16(Synth_Tone(22050, frames, 300, 8000), 1, 22050).str();
}

class BriefingTest : public frametest::FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        savedCodePage = Get_Code_Page();
        std::strcpy(Menu_Font_Face, "NanumGothic");
        ASSERT_EQ(MenuFonts_Create(), 1);
        Campaign_Reset();
        Start_Sound();
        std::filesystem::remove_all(dir.file("MAP"));
        std::filesystem::create_directories(dir.file("MAP/SINGLE"));
    }
    void TearDown() override {
        if (Control* board = Main_Board()) Close_Panel(board);
        Sound_Shutdown();
        Platform_Sound_Manual_Timers(false);
        Platform_Clock_Release();
        Campaign_Reset();
        MsgTable_Free();
        MenuFonts_Free();
        Menu_Font_Face[0] = 0;
        Set_Code_Page(savedCodePage);
        FrameTest::TearDown();
    }
    void Start_Sound() {
        Platform_Clock_Drive(1001);
        Platform_Sound_Manual_Timers(true);
        Platform_Sound_Set_Providers({"Fast 2D"});
        std::filesystem::create_directories(dir.file("SOUND"));
        SpkWriter speech;
        for (i32 id : SPEECH_IDS) speech.add(static_cast<std::uint16_t>(id), Speech_Wav(id));
        ASSERT_TRUE(speech.save(dir.file("SOUND/BRIEF.SPK")));
        Provider_Count = -1;
        Sound_Output_Mode = OUTPUT_MODE_3D;
        Provider_Index = 0;
        Sound_Effects_Switch = 1;
        ASSERT_EQ(Sound_Init(), 1);
        ASSERT_EQ(Effects_On, 1);
        Null_Sound_Clear_Events();
    }

    // Campaign c's mission m as the chosen one, its map with the briefing.
    void Choose_Mission(i32 campaign, i32 mission, const std::string& briefing) {
        Set_Campaign_Map(campaign, mission, 1);
        CurrentCampaign = LastCampaign = campaign;
        CurrentMission = LastMission = mission;
        mapfile::MapFile map;
        map.title = {0, "", briefing, "title"};
        const std::string name = Get_Mission_File_Name(campaign, mission);
        ASSERT_TRUE(mapfile::Build(map).save(dir.file("MAP/SINGLE/" + name)));
    }

    // The ids of the speeches started since the last look, by their sizes.
    static std::vector<i32> Spoken() {
        std::vector<i32> ids;
        for (const NullSoundEvent& e : Null_Sound_Events())
            for (i32 id : SPEECH_IDS)
                if (e.start && e.fileBytes == Speech_Wav(id).size()) ids.push_back(id);
        Null_Sound_Clear_Events();
        return ids;
    }
    // Speech id still held by the sample manager.
    static bool Holds(i32 id) { return Sample_Manager->GetSample(id) != nullptr; }

    static std::vector<std::string> Rows(Control* root) {
        std::vector<std::string> rows;
        Control* list = FindCtrl(root, ID_BRIEFING_LIST);
        for (Control* c = list ? list->FirstChild() : nullptr; c; c = c->next)
            rows.push_back(static_cast<TextPicture*>(c->picture)->text);
        return rows;
    }
    static std::string Heading(Control* root) {
        Control* window = FindCtrl(root, ID_BRIEFING_WINDOW);
        Control* heading = window->FirstChild()->next;
        return static_cast<TextPicture*>(heading->picture)->text;
    }

    i32 savedCodePage = 0;
};

}  // namespace briefingtest
