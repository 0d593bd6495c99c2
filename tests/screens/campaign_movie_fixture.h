// The campaign's movies, retry prompts and front end after a battle, on the
// front-end frame fixture: a fresh user profile, the campaign words as at
// program start, the campaign installed as the game installs it, the movie
// log (every movie asked for, with what came of it), movie files placed by
// the test (the demo's own are taken away), and the retry prompts' texts.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/buildorder/build_order.h"
#include "audio/movie/play_movie.h"
#include "control/text/text_tables.h"
#include "core/save/save_hooks.h"
#include "core/shell/game_reset.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "engine/display/display_state.h"
#include "engine/text/font.h"
#include "screens/campaign/campaign_continue.h"
#include "screens/campaign/campaign_install.h"
#include "screens/campaign/campaign_state.h"
#include "screens/profile/profile_install.h"
#include "tests/screens/front_frame_fixture.h"
#include "tools/formats/movie_writer.h"

namespace campaigntest {

struct PlayedMovie {
    std::string name;
    i32 result;
    bool operator==(const PlayedMovie&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const PlayedMovie& m) {
    return os << m.name << " " << m.result;
}
inline std::vector<PlayedMovie> movieLog;

// The retry prompts' messages, ascending by id.
inline void Load_Retry_Texts() {
    const std::pair<i32, const char*> rows[] = {{28240, "TRY THE MOVIE AGAIN?"},
                                                {28241, "TRY THE FIRST MOVIE AGAIN?"},
                                                {28242, "TRY THE SECOND MOVIE AGAIN?"},
                                                {28243, "TRY THE THIRD MOVIE AGAIN?"}};
    ErrorMsgCount = 0;
    for (const auto& [id, text] : rows) {
        errorMsgList[ErrorMsgCount].id = id;
        std::snprintf(errorMsgList[ErrorMsgCount].text, sizeof errorMsgList[0].text, "%s", text);
        ++ErrorMsgCount;
    }
}

class CampaignMovieTest : public frametest::FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        savedCodePage = Get_Code_Page();
        // Only the movies and texts a test places are there.
        for (const auto& entry : std::filesystem::directory_iterator("."))
            if (const std::string ext = entry.path().extension().string();
                ext == ".BIK" || ext == ".bik" || ext == ".TXT")
                std::filesystem::remove(entry.path());
        setenv("TORV_REGISTRY", dir.file("registry").c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        // Movies draw their frames as images.
        displayUsable = 1;
        savedDriver = Driver_Table;
        Driver_Table.Drv_Put_Image = [](i32, i16, i16, const u16*, u16, u16) {};
        movieLog.clear();
        Movie_Hooks.moviePlayed = [](const char* name, i32 result) {
            movieLog.push_back({name, result});
        };
        std::strcpy(Menu_Font_Face, "NanumGothic");
        ASSERT_EQ(MenuFonts_Create(), 1);
        User_Profile = new UserProfile;
        User_Profile->Init();
        Campaign_Reset();
        EndingMovieCampaign = EndingMovieMission = -1;
        Install_Campaign();
        Load_Retry_Texts();
    }
    void TearDown() override {
        ErrorMsgCount = 0;
        Campaign_Reset();
        Campaign_Hooks = CampaignHooks{};
        Front_End_Hooks = FrontEndHooks{};
        Shell_Hooks = ShellHooks{};
        Save_Game_Hooks = SaveGameHooks{};
        Battle_Hooks = BattleHooks{};
        Build_Order_Hooks = BuildOrderHooks{};
        Movie_Hooks = MovieHooks{};
        delete User_Profile;
        User_Profile = nullptr;
        MenuFonts_Free();
        Menu_Font_Face[0] = 0;
        Set_Code_Page(savedCodePage);
        displayUsable = 0;
        Driver_Table = savedDriver;
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TORV_REGISTRY");
        FrameTest::TearDown();
    }
    // A short movie under the name; false when this build cannot write
    // movies (it plays none either).
    bool Place_Movie(const char* name) const {
        if (!Movie_Writer_Available()) return false;
        MovieSpec spec;
        spec.width = 64;
        spec.height = 48;
        spec.frames = 2;
        spec.rate = 30;
        spec.toneHertz = 0;
        return Write_Movie(dir.file(name), spec);
    }
    void Set_Progress(const i32 (&progress)[CAMPAIGN_COUNT]) const {
        User_Profile->Init();
        for (i32 c = 0; c < CAMPAIGN_COUNT; ++c)
            if (progress[c] >= 0) User_Profile->RaiseProgress(c, progress[c]);
    }
    static std::vector<std::string> Movie_Names() {
        std::vector<std::string> names;
        for (const PlayedMovie& m : movieLog) names.push_back(m.name);
        return names;
    }

    i32 savedCodePage = 0;
    DriverTable savedDriver;
};

}  // namespace campaigntest
