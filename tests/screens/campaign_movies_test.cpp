// The campaign movies as the movie log sees them: which mission plays
// which movie, the replay of every movie a profile has reached, the credits
// and the replay from the menu bar; the mission texts from the packs or the
// disk, cut to the buffer, refused out of range.
#include "screens/campaign/campaign_movies.h"

#include <cstring>
#include <functional>

#include "engine/base/lib_error.h"
#include "engine/files/pack.h"
#include "screens/menu/main_menu.h"
#include "tests/screens/campaign_movie_fixture.h"
#include "tools/formats/pak_writer.h"

using namespace campaigntest;

namespace {

// Calls the movie and text functions directly and compares their results with what the fixture's
// hook logged. The hook records a movie that failed to play as well, with -1, so the choice of
// movies can be checked without any movie file. The fixture removes the demo's movies and texts
// first, so a test finds just what it places. The last test goes through the main menu instead,
// from a click to the flush.
class CampaignMovies : public CampaignMovieTest {};

TEST_F(CampaignMovies, EachMissionPlaysItsOwnMoviesAndTheReplayPlaysWhatWasReached) {
    constexpr i32 NONE = -1;
    struct Case {
        const char* what;
        i32 progress[CAMPAIGN_COUNT];  // read by the replay alone
        std::function<i32()> call;
        std::vector<std::string> movies;
        // The replay and the credits return 1 even when their files are missing. An opening or
        // ending returns -1 when its movie cannot play, but 1 when the mission has no movie at
        // all.
        i32 missing;  // the result while no movie file is there
    };
    // Progress is the zero-based number of the last mission won, so 4 means all five. With {0, 4}
    // the replay plays CINE.BIK, then M00S0.BIK for A's first win and M14E.bik for B's last; with
    // B at 3 its ending is left out. Of the six campaigns, B, D and F add an ending when all are
    // done.
    const Case cases[] = {
        {"replay, A and B done",
         {0, 4, NONE, NONE, NONE, NONE},
         PlayAllEarnedMovies,
         {"CINE.BIK", "M00S0.BIK", "M14E.bik"},
         1},
        {"replay, fresh profile",
         {NONE, NONE, NONE, NONE, NONE, NONE},
         PlayAllEarnedMovies,
         {"CINE.BIK"},
         1},
        {"replay, all done",
         {4, 4, 4, 4, 4, 4},
         PlayAllEarnedMovies,
         {"CINE.BIK", "M00S0.BIK", "M14E.bik", "M34E.bik", "M54E0.BIK"},
         1},
        {"replay, B up to its fourth",
         {NONE, 3, NONE, NONE, NONE, NONE},
         PlayAllEarnedMovies,
         {"CINE.BIK"},
         1},
        {"opening of A-1", {}, [] { return PlayIntroMovie(0, 0); }, {"M00S0.BIK"}, -1},
        {"opening of B-1", {}, [] { return PlayIntroMovie(1, 0); }, {}, 1},
        {"opening of A-2", {}, [] { return PlayIntroMovie(0, 1); }, {}, 1},
        {"ending of B", {}, [] { return PlayCampaignEndMovie(1, 4); }, {"M14E.bik"}, -1},
        {"ending of D", {}, [] { return PlayCampaignEndMovie(3, 4); }, {"M34E.bik"}, -1},
        {"ending of F", {}, [] { return PlayCampaignEndMovie(5, 4); }, {"M54E0.BIK"}, -1},
        {"ending of C", {}, [] { return PlayCampaignEndMovie(2, 4); }, {}, 1},
        {"B-4", {}, [] { return PlayCampaignEndMovie(1, 3); }, {}, 1},
        {"credits", {}, PlayCreditsMovie, {"MCredit.BIK"}, 1},
    };
    // The pass without movies must come first, because the files placed for the second one stay on
    // the disk.
    for (const bool present : {false, true}) {
        if (present) {
            // The files are in upper case while the log shows M14E.bik and MCredit.BIK, so the
            // second pass also needs a lookup that ignores case.
            for (const char* name :
                 {"CINE.BIK", "M00S0.BIK", "M14E.BIK", "M34E.BIK", "M54E0.BIK", "MCREDIT.BIK"})
                if (!Place_Movie(name)) GTEST_SKIP() << "this build plays no movies";
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (present ? ", movies there" : ", no movies"));
            // Starts from a fresh profile each time, so no progress carries over from the case
            // before.
            Set_Progress(c.progress);
            movieLog.clear();
            EXPECT_EQ(c.call(), present ? 1 : c.missing);
            EXPECT_EQ(Movie_Names(), c.movies);
            for (const PlayedMovie& m : movieLog) EXPECT_EQ(m.result, present ? 1 : -1) << m;
        }
    }
}

std::string Text_Of(std::size_t n) {
    std::string text(n, 0);
    // Running letters instead of one repeated character, so that text read from a shifted position
    // would not compare equal.
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('A' + i % 26);
    return text;
}

TEST_F(CampaignMovies, AMissionTextIsCutToItsBufferAndEndsWithAZero) {
    const struct {
        std::size_t size, kept;
    } cases[] = {{20000, 10239}, {10240, 10239}, {10239, 10239}, {10, 10}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string text = Text_Of(c.size);
        dir.write("MC0203.TXT", text);
        EXPECT_EQ(MissionTextExists(2, 3), 1);
        const char* loaded = LoadMissionText(2, 3);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(std::string(loaded), text.substr(0, c.kept));
    }
    // The next load takes the same buffer.
    const char* first = LoadMissionText(2, 3);
    dir.write("MC0000.TXT", "first mission");
    // Compares addresses, not words. A loaded text is valid only until the next load, so a caller
    // that needs it longer must copy it.
    EXPECT_EQ(LoadMissionText(0, 0), first);
    EXPECT_STREQ(first, "first mission");
}

TEST_F(CampaignMovies, AMissionTextFollowsItsFileAndThePacksComeFirst) {
    EXPECT_EQ(MissionTextExists(0, 0), 0);
    EXPECT_EQ(LoadMissionText(0, 0), nullptr);
    dir.write("MC0000.TXT", "on disk");
    EXPECT_EQ(MissionTextExists(0, 0), 1);
    EXPECT_STREQ(LoadMissionText(0, 0), "on disk");
    std::filesystem::remove(dir.file("MC0000.TXT"));
    EXPECT_EQ(MissionTextExists(0, 0), 0);
    // Null again after the file is gone, although the buffer was filled by the load before.
    EXPECT_EQ(LoadMissionText(0, 0), nullptr);

    // The pack and the disk hold different words under one name, so the text itself tells which of
    // them was read.
    ASSERT_TRUE(PakWriter().add("MC0104.TXT", "in the pack").save(dir.file("TEXTS.PAK")));
    dir.write("MC0104.TXT", "on disk");
    ASSERT_NE(Open_Pack("TEXTS"), 0);
    EXPECT_EQ(MissionTextExists(1, 4), 1);
    EXPECT_STREQ(LoadMissionText(1, 4), "in the pack");
    std::filesystem::remove(dir.file("MC0104.TXT"));
    EXPECT_STREQ(LoadMissionText(1, 4), "in the pack");
    Close_Pack("TEXTS");
    // With the pack closed and the disk copy removed, neither source is left.
    EXPECT_EQ(LoadMissionText(1, 4), nullptr);
}

TEST_F(CampaignMovies, AMissionOutsideTheCampaignsHasNoText) {
    // Files of those names are there: the pair alone refuses them.
    const struct {
        // Campaigns run from 0 to 5 and missions from 0 to 4; each row steps just outside one end
        // of one range.
        i32 campaign, mission;
        const char* file;
    } cases[] = {
        {6, 0, "MC0600.TXT"}, {-1, 0, "MC-100.TXT"}, {0, 5, "MC0005.TXT"}, {0, -1, "MC00-1.TXT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dir.write(c.file, "not a mission");
        // Cleared first, so the check below shows that a refused pair raises no library error.
        LibError = 0;
        EXPECT_EQ(LoadMissionText(c.campaign, c.mission), nullptr);
        EXPECT_EQ(MissionTextExists(c.campaign, c.mission), 0);
        EXPECT_EQ(LibError, 0);
    }
}

// The menu bar's two movie buttons, on the main menu with the campaign
// installed as the game installs it.
TEST_F(CampaignMovies, TheMenuBarPlaysTheCreditsAndEveryMovieEarned) {
    Set_Progress({0, 4, -1, -1, -1, -1});
    const struct {
        i32 command;
        std::vector<std::string> movies;
    } cases[] = {{CMD_CREDITS, {"MCredit.BIK"}},
                 {CMD_EARNED_MOVIES, {"CINE.BIK", "M00S0.BIK", "M14E.bik"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        movieLog.clear();
        Control* root = Create_Main_Menu_Panel(0);
        ASSERT_NE(root, nullptr);
        // The board is created directly and not through the panel manager, so the test names the
        // current screen itself.
        PanelManager.currentId = SCREEN_MAIN_MENU;
        Click(FindCtrl(root, static_cast<u16>(c.command)));
        ASSERT_EQ(root->state, STATE_CLOSED);
        EXPECT_EQ(root->result, c.command);
        Flush_Main_Menu_Panel();
        // The log is read after the flush, so it covers both the click and the closing of the
        // menu.
        EXPECT_EQ(Movie_Names(), c.movies);
        // The main menu opens again.
        EXPECT_EQ(NextPanelId, SCREEN_MAIN_MENU);
        EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
        // Reset so that the next button cannot pass on the value this one left.
        NextPanelId = NO_PANEL;
    }
}

}  // namespace
