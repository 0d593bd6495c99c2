// The front end after a campaign battle, on stand-in screens that record
// their ids: the progress of a won mission raised and saved once, the
// objectives page under code page 949 when its text is there, the next
// mission's briefing or the lost one's again, the ending movie of a
// finished campaign and its retry prompt, and a later pass (a skirmish)
// that raises nothing.
#include <filesystem>

#include "engine/files/pack.h"
#include "screens/campaign/movie_retry.h"
#include "tests/screens/campaign_movie_fixture.h"

using namespace campaigntest;

namespace {

std::vector<i32> Screens_Run;
// The screen id that fails to start; 0 none.
i32 Failing_Screen = 0;

struct OneStepScreen : Panel {
    void Step() override { state = PANEL_FINISHED; }
} One_Step_Screen;

class CampaignContinue : public CampaignMovieTest {
  protected:
    void SetUp() override {
        CampaignMovieTest::SetUp();
        Screens_Run.clear();
        Failing_Screen = 0;
        Shell_Hooks.PanelManagerStartPanel = [](i32 id) {
            Screens_Run.push_back(id);
            if (id == Failing_Screen) return 0;
            One_Step_Screen.state = 0;
            _mainPanel = &One_Step_Screen;
            return 1;
        };
        Shell_Hooks.PanelManagerEndPanel = [](i32) {
            _mainPanel = nullptr;
            return 1;
        };
    }
    // One pass of the outer loop up to its front end: the progress, then
    // the front-end entry.
    static void Front_End_Pass() {
        Run_Hook(Shell_Hooks.Save_Campaign_Progress);
        MenuEntry();
    }
    // The words a campaign battle leaves when it ends.
    static void Battle_Ended(i32 campaign, i32 mission, i32 won) {
        CurrentCampaign = LastCampaign = campaign;
        CurrentMission = LastMission = mission;
        missionWon = won;
        CampaignContinueFlag = 1;
        GetGameInfoManager()->gameType = GAME_CAMPAIGN;
    }
    bool Profile_Saved() const { return dir.exists("config/torv/TORV.usr"); }
};

TEST_F(CampaignContinue, AFinishedBattleLeadsOnAndAWinCountsOnce) {
    constexpr i32 NONE = -1;
    struct Case {
        const char* what;
        i32 campaign, mission, won, codePage;
        bool objectives;  // "MC%02d%02d.TXT" of the mission is there
        bool movieThere;
        std::vector<i32> screens;
        std::vector<std::string> movies;
        i32 progress;     // of the campaign afterwards
        const char* map;  // the map of the briefing; null: no mission chosen
    };
    const Case cases[] = {
        {"A-1 won, 949", 0, 0, 1, 949, true, false, {87, 10}, {}, 0, "A-2.map"},
        {"A-1 won, 437", 0, 0, 1, 437, true, false, {10}, {}, 0, "A-2.map"},
        {"A-1 won, no text", 0, 0, 1, 949, false, false, {10}, {}, 0, "A-2.map"},
        {"A-1 lost", 0, 0, 0, 949, true, false, {10}, {}, NONE, "A-1.map"},
        {"B-5 won, 437", 1, 4, 1, 437, false, false, {1}, {"M14E.bik"}, 4, nullptr},
        {"B-5 won, no movie", 1, 4, 1, 949, false, false, {94}, {"M14E.bik"}, 4, nullptr},
        {"B-5 won, movie", 1, 4, 1, 949, false, true, {1}, {"M14E.bik"}, 4, nullptr},
        {"C-5 won", 2, 4, 1, 949, false, false, {1}, {}, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.movieThere && !Place_Movie("M14E.BIK")) continue;  // no movies in this build
        User_Profile->Init();
        Campaign_Reset();
        std::filesystem::remove_all(dir.file("config"));
        char text[16];
        std::snprintf(text, sizeof text, "MC%02d%02d.TXT", c.campaign, c.mission);
        if (c.objectives) dir.write(text, "objectives");
        Set_Code_Page(c.codePage);
        Battle_Ended(c.campaign, c.mission, c.won);
        Screens_Run.clear();
        movieLog.clear();

        Front_End_Pass();
        EXPECT_EQ(Screens_Run, c.screens);
        EXPECT_EQ(Movie_Names(), c.movies);
        EXPECT_EQ(User_Profile->Progress(c.campaign), c.progress);
        EXPECT_EQ(Profile_Saved(), c.won == 1);
        EXPECT_EQ(CampaignContinueFlag, 0);
        EXPECT_EQ(missionWon, -1);
        if (c.map) {
            EXPECT_EQ(Campaign_Game_Settings.mapPath, std::string(".\\MAP\\SINGLE\\") + c.map);
        } else {
            EXPECT_EQ(CurrentCampaign, NO_CAMPAIGN);
        }

        // The next pass (a skirmish, say) raises nothing and saves nothing.
        std::filesystem::remove_all(dir.file("config"));
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        Screens_Run.clear();
        Front_End_Pass();
        EXPECT_EQ(Screens_Run, std::vector<i32>{SCREEN_MAIN_MENU});
        EXPECT_EQ(User_Profile->Progress(c.campaign), c.progress);
        EXPECT_FALSE(Profile_Saved());
        std::filesystem::remove(dir.file(text));
        std::filesystem::remove(dir.file("M14E.BIK"));
    }
}

TEST_F(CampaignContinue, TheProgressOfAWinIsOnTheDisk) {
    Battle_Ended(0, 0, 1);
    Front_End_Pass();
    UserProfile saved;
    saved.Init();
    ASSERT_EQ(saved.Load(dir.file("config/torv/TORV").c_str()), 1);
    EXPECT_EQ(saved.Progress(0), 0);
    EXPECT_EQ(saved.Progress(1), -1);
}

// A result left over without a battle behind it (a saved game's words, say)
// raises nothing.
TEST_F(CampaignContinue, AResultWithoutAFinishedBattleRaisesNothing) {
    LastCampaign = 2;
    LastMission = 3;
    missionWon = 1;
    CampaignContinueFlag = 0;
    Run_Hook(Shell_Hooks.Save_Campaign_Progress);
    EXPECT_EQ(User_Profile->Progress(2), -1);
    EXPECT_FALSE(Profile_Saved());
}

TEST_F(CampaignContinue, AScreenThatCannotStartIsFatalWithItsCode) {
    const struct {
        i32 failing, won, campaign, codePage;
        i32 code;
    } cases[] = {
        {87, 1, 0, 949, 43628174},   // the objectives page
        {10, 1, 0, 437, -57943798},  // the next mission's briefing
        {10, 0, 0, 437, 43628174},   // the lost mission's briefing
        {94, 1, 1, 949, 328742387},  // the ending movie's prompt
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        Campaign_Reset();
        dir.write("MC0000.TXT", "objectives");
        Set_Code_Page(c.codePage);
        Battle_Ended(c.campaign, c.campaign == 0 ? 0 : 4, c.won);
        Failing_Screen = c.failing;
        EXPECT_EQ(test_support::Fatal_Of([] { MenuEntry(); }), c.code);
        for (const char* name : {"menu", "menu3", "menu4"}) Close_Pack(name);
        _mainPanel = nullptr;
    }
}

}  // namespace
