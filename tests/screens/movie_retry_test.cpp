// The movie retry prompts: the opening movie of A-1 and the ending movie of
// a campaign that cannot be found open their prompt under code page 949
// only; its message follows the campaign; Esc and cancel go on without the
// movie, OK plays it again and shows the prompt again while it stays
// missing.
#include "screens/campaign/movie_retry.h"

#include "screens/campaign/campaign_screens.h"
#include "tests/screens/campaign_movie_fixture.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"

using namespace campaigntest;

namespace {

constexpr i16 RETRY_TEST_ESC = 1, RETRY_TEST_ENTER = 28;

class MovieRetry : public CampaignMovieTest {
  protected:
    static std::string Message(Control* root) {
        Control* prompt = FindCtrl(root, ID_RETRY_PROMPT);
        if (!prompt || !prompt->FirstChild()) return "no prompt";
        return static_cast<TextPicture*>(prompt->FirstChild()->picture)->text;
    }
    // The screen the campaign choice leads to when A-1 is started.
    i32 Start_A1() {
        NextPanelId = NO_PANEL;
        Control* root = Create_Campaign_Select_Panel(0);
        EXPECT_NE(root, nullptr);
        if (!root) return NO_PANEL;
        Click(FindCtrl(root, ID_START));
        EXPECT_EQ(root->state, STATE_CLOSED);
        Flush_Campaign_Select_Panel();
        return NextPanelId;
    }
    // After a won final mission of the campaign, the screen the front end
    // goes on with.
    static i32 Finish_Campaign(i32 campaign) {
        CampaignContinueFlag = 1;
        LastCampaign = CurrentCampaign = campaign;
        LastMission = CurrentMission = CAMPAIGN_COMPLETE;
        missionWon = 1;
        return Continue_Campaign();
    }
};

TEST_F(MovieRetry, EveryCampaignHasItsMessage) {
    const i32 texts[] = {28240, 28241, 28241, 28242, 28242, 28243, 28243, 28240};
    for (i32 campaign = -1; campaign <= CAMPAIGN_COUNT; ++campaign)
        EXPECT_EQ(Movie_Retry_Text(campaign), texts[campaign + 1]) << campaign;
}

TEST_F(MovieRetry, AMissingOpeningMovieAsksAgainUnderCodePage949Only) {
    Set_Code_Page(437);
    EXPECT_EQ(Start_A1(), SCREEN_BRIEFING);
    Set_Code_Page(949);
    movieLog.clear();
    EXPECT_EQ(Start_A1(), SCREEN_MOVIE_RETRY);
    EXPECT_EQ(movieLog, (std::vector<PlayedMovie>{{"M00S0.BIK", -1}}));

    Control* root = Create_Movie_Retry_Panel(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Message(root), "TRY THE FIRST MOVIE AGAIN?");
    Control* prompt = FindCtrl(root, ID_RETRY_PROMPT);
    EXPECT_EQ((std::vector<i32>{prompt->Left(), prompt->Top(), prompt->Right(), prompt->Bottom()}),
              (std::vector<i32>{234, 246, 234 + 331, 246 + 107}));
    EXPECT_EQ((std::vector<i32>{Front_End_Modes[0], Front_End_Modes[1], Front_End_Modes[2]}),
              (std::vector<i32>{1, 2, 1}));
    for (const u16 id : {ID_RETRY_CLOSE, ID_RETRY_CANCEL, ID_RETRY_OK})
        EXPECT_NE(FindCtrl(root, id), nullptr) << id;
    Close_Panel(root);
}

// What each way of closing a prompt leads to, with the movie still missing
// or there by now.
TEST_F(MovieRetry, EscapeGoesOnWithoutTheMovieOkTriesAgain) {
    enum Close { ESC, CANCEL, OK };
    struct Case {
        const char* what;
        i32 screen;
        Close close;
        bool movieThere;
        i32 next;
        std::vector<PlayedMovie> movies;
    };
    const Case cases[] = {
        {"opening, Esc", SCREEN_MOVIE_RETRY, ESC, false, SCREEN_BRIEFING, {}},
        {"opening, cancel", SCREEN_MOVIE_RETRY, CANCEL, false, SCREEN_BRIEFING, {}},
        {"opening, OK, still missing",
         SCREEN_MOVIE_RETRY,
         OK,
         false,
         SCREEN_MOVIE_RETRY,
         {{"M00S0.BIK", -1}}},
        {"opening, OK, found", SCREEN_MOVIE_RETRY, OK, true, SCREEN_BRIEFING, {{"M00S0.BIK", 1}}},
        {"ending, Esc", SCREEN_MOVIE_RETRY_END, ESC, false, SCREEN_MAIN_MENU, {}},
        {"ending, OK, still missing",
         SCREEN_MOVIE_RETRY_END,
         OK,
         false,
         SCREEN_MOVIE_RETRY_END,
         {{"M34E.bik", -1}}},
        {"ending, OK, found",
         SCREEN_MOVIE_RETRY_END,
         OK,
         true,
         SCREEN_MAIN_MENU,
         {{"M34E.bik", 1}}},
    };
    Set_Code_Page(949);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.movieThere && !Place_Movie(c.screen == SCREEN_MOVIE_RETRY ? "M00S0.BIK" : "M34E.BIK"))
            continue;  // this build plays no movies
        CurrentCampaign = 0;
        CurrentMission = 0;
        EndingMovieCampaign = 3;
        EndingMovieMission = 4;
        const bool opening = c.screen == SCREEN_MOVIE_RETRY;
        Control* root = opening ? Create_Movie_Retry_Panel(0) : Create_Movie_Retry2_Panel(0);
        ASSERT_NE(root, nullptr);
        movieLog.clear();
        NextPanelId = NO_PANEL;
        if (c.close == ESC) Key(RETRY_TEST_ESC);
        if (c.close == OK) Key(RETRY_TEST_ENTER);
        if (c.close == CANCEL) Click(FindCtrl(root, ID_RETRY_CANCEL));
        ASSERT_EQ(root->state, STATE_CLOSED);
        opening ? Flush_Movie_Retry_Panel() : Flush_Movie_Retry2_Panel();
        EXPECT_EQ(Main_Board(), nullptr);
        EXPECT_EQ(NextPanelId, c.next);
        EXPECT_EQ(movieLog, c.movies);
        EXPECT_EQ(Front_End_Modes[1], 0);
        std::filesystem::remove(dir.file("M00S0.BIK"));
        std::filesystem::remove(dir.file("M34E.BIK"));
    }
}

TEST_F(MovieRetry, AMissingEndingMovieAsksWithItsCampaignsMessage) {
    Set_Code_Page(437);
    EXPECT_EQ(Finish_Campaign(3), SCREEN_MAIN_MENU);
    Set_Code_Page(949);
    movieLog.clear();
    EXPECT_EQ(Finish_Campaign(3), SCREEN_MOVIE_RETRY_END);
    EXPECT_EQ(movieLog, (std::vector<PlayedMovie>{{"M34E.bik", -1}}));
    EXPECT_EQ(EndingMovieCampaign, 3);
    EXPECT_EQ(EndingMovieMission, 4);
    // The campaign is over; the prompt still names the one that ended.
    EXPECT_EQ(LastCampaign, NO_CAMPAIGN);
    Control* root = Create_Movie_Retry2_Panel(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Message(root), "TRY THE SECOND MOVIE AGAIN?");
    Close_Panel(root);
    // A campaign without an ending movie goes to the main menu at once.
    movieLog.clear();
    EXPECT_EQ(Finish_Campaign(2), SCREEN_MAIN_MENU);
    EXPECT_TRUE(movieLog.empty());
}

}  // namespace
