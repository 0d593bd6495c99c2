// The briefing (screen 10) and objectives page (screen 87): the text split
// into rows, the speech started with the board and stopped with it, and
// where each button leads.
#include <filesystem>

#include "control/text/text_tables.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "tests/screens/briefing_fixture.h"

namespace {

using briefingtest::BriefingTest;

// Runs both pages through one cycle: write the map or text file and set the mission words, create
// the board, read its rows, heading and speech back, press a key or click a button, then flush.
// The files must be there before the create call, which reads them. The press only closes the
// board; the tests look at the released speech, the restored mode and the next screen after the
// flush. Boards a test leaves open are closed by the fixture's teardown.
constexpr i16 BRIEFING_KEY_ESC = 1, BRIEFING_KEY_1 = 2, BRIEFING_KEY_2 = 3;
constexpr i16 BRIEFING_KEY_ENTER = 28;

TEST_F(BriefingTest, TheTextBecomesOneRowPerLine) {
    const std::string longLine =
        "a line far wider than the list, so that the list wraps it into several rows of words";
    // A CR LF pair counts as one break, while a lone CR or a lone LF is a break of its own. A
    // break ends a row, so a final one adds no row, and an empty line becomes a row of a single
    // space. "\r\r\n\n" thus splits into CR, CR LF and LF, which gives three blank rows.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"CR LF, CR and LF", "one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
        {"a final break", "one\r\ntwo\rthree\nfour\r\n", {"one", "two", "three", "four"}},
        {"a final CR", "one\r", {"one"}},
        {"an empty line", "one\n\nthree", {"one", " ", "three"}},
        {"LF CR is two breaks", "one\n\rthree", {"one", " ", "three"}},
        {"breaks only", "\r\r\n\n", {" ", " ", " "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Choose_Mission(0, 0, c.text);
        Control* root = Create_Mission_Objectives_Panel(0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Rows(root), c.rows);
        Close_Panel(root);
    }

    Choose_Mission(0, 0, "short\n" + longLine);
    Control* root = Create_Mission_Objectives_Panel(0);
    const std::vector<std::string> rows = Rows(root);
    // One row for "short" and at least two for the wrapped line; stopping here also keeps the
    // index below in range.
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[0], "short");
    // Rows from 1 on are joined with nothing between them, so equality shows that wrapping neither
    // drops nor adds a character, the spaces at the wrap points included.
    std::string joined;
    for (std::size_t k = 1; k < rows.size(); ++k) joined += rows[k];
    EXPECT_EQ(joined, longLine);
}

TEST_F(BriefingTest, TheInitRefusesABoardWithoutItsList) {
    Choose_Mission(0, 0, "text");
    Control* root = Create_Mission_Objectives_Panel(0);
    ASSERT_NE(root, nullptr);
    Control* list = FindCtrl(root, ID_BRIEFING_LIST);
    EXPECT_EQ(Briefing_Text_Init(nullptr, nullptr), 0);
    EXPECT_EQ(Briefing_Text_Init(nullptr, list->FirstChild()), 0);  // not a container
    // No text is not an error: the init returns 1 and leaves the rows made at creation as they
    // are.
    Campaign_Game_Settings.briefingText = nullptr;
    EXPECT_EQ(Briefing_Text_Init(nullptr, root), 1);
    EXPECT_EQ(Rows(root), std::vector<std::string>{"text"});  // nothing added
    // The list has to carry the right id and also be a container. The type is put back before the
    // id is changed, so each refusal has a single cause.
    list->type = CT_CONTROL;
    EXPECT_EQ(Briefing_Text_Init(nullptr, root), 0);
    list->type = CT_CONTAINER;
    list->id = 1;
    EXPECT_EQ(Briefing_Text_Init(nullptr, root), 0);
}

TEST_F(BriefingTest, TheBriefingSpeaksUntilClosedAndLeadsOnByItsKeys) {
    const struct {
        const char* what;
        i16 key;
        u16 button;  // clicked when there is no key
        i32 next;
    } cases[] = {
        {"Esc", BRIEFING_KEY_ESC, 0, SCREEN_CAMPAIGN},
        {"1", BRIEFING_KEY_1, 0, SCREEN_CAMPAIGN},
        {"Enter", BRIEFING_KEY_ENTER, 0, NO_PANEL},
        {"2", BRIEFING_KEY_2, 0, NO_PANEL},
        {"options button", 0, CMD_OPTIONS, SCREEN_OPTIONS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Choose_Mission(1, 2, "Cross the river.");
        // Cleared for each case, or the campaign screen left by "1" would still stand when Enter
        // expects no next panel.
        NextPanelId = NO_PANEL;
        // The outer modes start at 1 and the middle one at 0, so the checks can tell that the
        // board sets the middle one to 2 and leaves its neighbours alone; the flush brings it back
        // to 0.
        Set_Front_End_Modes(1, 0, 1);
        Control* root = Create_Mission_Objectives_Panel(0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Heading(root), GetErrorMsg(TEXT_BRIEFING_HEADING));
        EXPECT_EQ(Rows(root), std::vector<std::string>{"Cross the river."});
        EXPECT_EQ(Front_End_Modes[0], 1);
        EXPECT_EQ(Front_End_Modes[1], 2);
        EXPECT_EQ(Front_End_Modes[2], 1);
        // Campaign 1, mission 2 speaks 8012 and campaign 0, mission 0 speaks 8000, which both fit
        // 8000 + 10 * campaign + mission. Reading the list also empties it, so the next case sees
        // its own speech alone.
        EXPECT_EQ(Spoken(), std::vector<i32>{8012});
        if (c.key)
            Key(c.key);
        else
            Click(FindCtrl(root, c.button));
        ASSERT_EQ(root->state, STATE_CLOSED);
        ASSERT_EQ(Flush_Mission_Objectives_Panel(), 1);
        EXPECT_EQ(Main_Board(), nullptr);
        EXPECT_FALSE(Holds(8012));
        EXPECT_EQ(Front_End_Modes[1], 0);
        EXPECT_EQ(NextPanelId, c.next);
        // With no next panel the briefing leads into the battle, so the game information must
        // already describe a campaign game.
        if (c.next == NO_PANEL) {
            EXPECT_EQ(GetGameInfoManager()->gameType, GAME_CAMPAIGN);
            EXPECT_EQ(GetGameInfoManager()->subType, 1);
        }
    }
}

TEST_F(BriefingTest, TheBriefingOfTheFirstMissionSpeaksSample8000) {
    Choose_Mission(0, 0, "A-1");
    ASSERT_NE(Create_Mission_Objectives_Panel(0), nullptr);
    EXPECT_EQ(Spoken(), std::vector<i32>{8000});
    // The sample stays loaded while the board is open.
    EXPECT_TRUE(Holds(8000));
}

TEST_F(BriefingTest, AMissingMapFileIsFatal) {
    Choose_Mission(2, 3, "gone");
    // The map name counts from A and from 1, so campaign 2, mission 3 is C-4. Only the file goes;
    // the mission stays chosen.
    std::filesystem::remove(dir.file("MAP/SINGLE/C-4.map"));
    // The statement runs in a child process, so the hook set there does not reach later tests. The
    // (.|\n)* lets the message match across lines.
    EXPECT_DEATH(
        {
            System_Error_Msg_Hook = System_Error_Msg;
            Create_Mission_Objectives_Panel(0);
        },
        "Error# 01248345(.|\n)*THERE IS NO MAP FILE = \\.\\\\MAP\\\\SINGLE\\\\C-4\\.map");
}

TEST_F(BriefingTest, TheObjectivesPageShowsTheWonMissionsTextFile) {
    Set_Code_Page(949);
    LastCampaign = 2;
    LastMission = 3;
    // The page takes its mission from LastCampaign and LastMission, both zero-based in the file
    // name: 2 and 3 give MC0203.TXT.
    dir.write("MC0203.TXT", "Hold the bridge.\r\nWait for the others.\r\n");
    const struct {
        const char* what;
        i16 key;
        u16 button;
        i32 next;
    } cases[] = {
        {"Esc", BRIEFING_KEY_ESC, 0, NO_PANEL},
        {"Enter", BRIEFING_KEY_ENTER, 0, NO_PANEL},
        {"campaign button", 0, CMD_CAMPAIGN, SCREEN_CAMPAIGN},
        {"options button", 0, CMD_OPTIONS, SCREEN_OPTIONS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NextPanelId = NO_PANEL;
        Control* root = Create_Mission_Objectives2_Panel(0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Heading(root), "Objective");
        EXPECT_EQ(Rows(root),
                  (std::vector<std::string>{"Hold the bridge.", "Wait for the others."}));
        EXPECT_EQ(Front_End_Modes[1], 2);
        // Not the mission's own briefing speech: the archive also holds 8023, so playing that one
        // here would show up.
        EXPECT_EQ(Spoken(), std::vector<i32>{8025});
        if (c.key)
            Key(c.key);
        else
            Click(FindCtrl(root, c.button));
        ASSERT_EQ(root->state, STATE_CLOSED);
        ASSERT_EQ(Flush_Mission_Objectives2_Panel(), 1);
        EXPECT_FALSE(Holds(8025));
        EXPECT_EQ(NextPanelId, c.next);
    }

    // Without its text file the page is empty.
    std::filesystem::remove(dir.file("MC0203.TXT"));
    // Unlike the briefing without its map, this page still opens.
    Control* root = Create_Mission_Objectives2_Panel(0);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(Rows(root).empty());
}

}  // namespace
