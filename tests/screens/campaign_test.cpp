// The campaign road: the choice screen offers what the progress allows and
// starts only a mission that exists; what follows a finished campaign
// battle; the campaign words in a saved game, refused when out of range.
#include <string>
#include <vector>

#include "control/text/text_tables.h"
#include "core/save/save_load_manager.h"
#include "screens/campaign/campaign_continue.h"
#include "screens/campaign/campaign_install.h"
#include "screens/campaign/campaign_screens.h"
#include "screens/frame/front_frame.h"
#include "tests/screens/campaign_fixture.h"
#include "tools/formats/sav_writer.h"
#include "ui/lists/tree_helpers.h"
#include "ui/pictures/picture.h"

namespace {

// Runs the campaign road by clicking the same controls a player uses and by calling the follow-up
// functions directly. CampaignChoice opens a board, clicks a radio or button, flushes the closed
// panel and then reads which screen and map were asked for. The tests on plain CampaignTest set
// the campaign globals themselves and look at what a battle result, a progress save or a saved
// block makes of them. Those globals are shared by all the tests here, so each case puts them in a
// known state first. The movie hook is replaced by a recorder, and these two variables hold its
// answer and its calls.
i32 Movie_Result = 1;
std::vector<std::pair<i32, i32>> Movies_Played;

// Stands in for the intro movie: it notes which mission was asked for and answers with the value
// the running case chose, 1 or -1 in the table below.
i32 Record_Movie(i32 campaign, i32 mission) {
    Movies_Played.emplace_back(campaign, mission);
    return Movie_Result;
}

// The message text follows the name directly; no separator is added here.
std::string Next_Line(const char* name) {
    return std::string(name) + GetErrorMsg(TEXT_NEXT_MISSION);
}

// Names count from 1 while the mission globals count from 0: Missions('A', 5) gives A-1 to A-5,
// and A-1 is mission 0.
std::vector<std::string> Missions(char campaign, i32 count) {
    std::vector<std::string> lines;
    for (i32 m = 1; m <= count; ++m)
        lines.push_back(std::string(1, campaign) + "-" + std::to_string(m));
    return lines;
}

class CampaignChoice : public CampaignTest {
  protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // The movie variables outlive a test, so they go back to a played movie and an empty
        // record each time.
        Movie_Result = 1;
        Movies_Played.clear();
        Campaign_Hooks.playIntroMovie = Record_Movie;
    }
    // Replaces root without closing the board it pointed to, so a caller that opens repeatedly
    // closes the earlier board first. The helpers below search from root and need this call before
    // them.
    Control* Open() {
        root = Create_Campaign_Select_Panel(0);
        return root;
    }
    // The -1 tells a missing list from an empty one, which gives 0.
    i32 Radio_Count() const {
        Control* list = FindCtrl(root, ID_CAMPAIGN_LIST);
        return list ? list->ChildCount() : -1;
    }
    // Campaign radios have consecutive ids, so the distance from the first one is the campaign
    // index; -1 means no radio is checked.
    i32 Chosen_Campaign() const {
        const Control* radio = Find_Checked_Item(FindCtrl(root, ID_CAMPAIGN_LIST));
        return radio ? radio->id - ID_FIRST_CAMPAIGN : -1;
    }
    // Reads each line's text from its picture. The cast is unchecked: the mission list must exist
    // and each child must carry a TextPicture.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (Control* c = FindCtrl(root, ID_MISSION_LIST)->FirstChild(); c; c = c->next)
            lines.push_back(static_cast<TextPicture*>(c->picture)->text);
        return lines;
    }
    // Line ids start at 1, so id - 1 is the row counted from 0, which is also the mission index
    // for a line that names a mission.
    i32 Chosen_Line() const {
        const Control* line = Find_Checked_Item(FindCtrl(root, ID_MISSION_LIST));
        return line ? line->id - 1 : -1;
    }

    Control* root = nullptr;
};

TEST_F(CampaignChoice, OffersWhatTheProgressAllowsAndStartsOnlyMissionsThatExist) {
    constexpr i32 NONE = -1;
    struct Case {
        const char* what;
        // Progress is the index of the last mission won, per campaign: -1 is nothing won, 1 is two
        // missions won, 4 is all five. The case with 5 expects the same lines as 4.
        i32 progress[CAMPAIGN_COUNT];
        i32 choose;  // campaign radio clicked after opening, -1 none
        i32 movie;
        i32 codePage;
        i32 radios;
        i32 campaign;
        std::vector<std::string> lines;
        i32 next;  // screen requested by start; -1: the board stays open
    };
    // A completed campaign shows six lines: its five missions and a closing line that names no
    // mission.
    std::vector<std::string> allA = Missions('A', 5);
    allA.push_back(GetErrorMsg(TEXT_CAMPAIGN_DONE));
    std::vector<std::string> allF = Missions('F', 5);
    allF.push_back(GetErrorMsg(TEXT_CAMPAIGN_DONE));
    // Two wins open the third mission, so C-1 and C-2 stay plain and C-3 gets the next-mission
    // text.
    std::vector<std::string> twoC = Missions('C', 3);
    twoC.back() = Next_Line("C-3");
    // With no choice made, the newest open campaign is expected: A completed opens B, index 1. A
    // movie answer of -1 leads to screen 93 only together with code page 949; with 437 the
    // briefing, screen 10, follows as usual.
    const Case cases[] = {
        {"fresh profile", {-1, -1, -1, -1, -1, -1}, NONE, 1, 437, 1, 0, {Next_Line("A-1")}, 10},
        {"A completed", {4, -1, -1, -1, -1, -1}, NONE, 1, 437, 2, 1, {Next_Line("B-1")}, 10},
        {"A chosen again", {4, -1, -1, -1, -1, -1}, 0, 1, 437, 2, 0, allA, NONE},
        {"all completed", {4, 4, 4, 4, 4, 4}, NONE, 1, 437, 6, 5, allF, NONE},
        {"progress 5", {5, -1, -1, -1, -1, -1}, 0, 1, 437, 2, 0, allA, NONE},
        {"two of C won", {4, 4, 1, -1, -1, -1}, NONE, 1, 437, 3, 2, twoC, 10},
        {"no movie, Korean", {-1, -1, -1, -1, -1, -1}, NONE, -1, 949, 1, 0, {Next_Line("A-1")}, 93},
        {"no movie elsewhere",
         {-1, -1, -1, -1, -1, -1},
         NONE,
         -1,
         437,
         1,
         0,
         {Next_Line("A-1")},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        User_Profile->Init();
        Set_Progress(c.progress);
        Movie_Result = c.movie;
        Movies_Played.clear();
        Set_Code_Page(c.codePage);
        // Cleared so that a screen number read after the flush comes from this case and not from
        // the one before.
        NextPanelId = NO_PANEL;
        ASSERT_NE(Open(), nullptr);
        if (c.choose != NONE) Click(FindCtrl(root, static_cast<u16>(ID_FIRST_CAMPAIGN + c.choose)));
        EXPECT_EQ(Radio_Count(), c.radios);
        EXPECT_EQ(Chosen_Campaign(), c.campaign);
        EXPECT_EQ(CurrentCampaign, c.campaign);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Chosen_Line(), static_cast<i32>(c.lines.size()) - 1);  // the last line

        Click(FindCtrl(root, ID_START));
        // The last line is the chosen one, and for a completed campaign it names no mission. Start
        // must then leave the board open, so the test closes it by hand before the next case opens
        // another.
        if (c.next == NONE) {
            EXPECT_NE(root->state, STATE_CLOSED);
            EXPECT_EQ(CurrentMission, NO_MISSION);  // the completion line names none
            Close_Panel(root);
            continue;
        }
        ASSERT_EQ(root->state, STATE_CLOSED);
        ASSERT_EQ(Flush_Campaign_Select_Panel(), 1);
        // The last row is the next mission: three lines for C give mission 2, which is C-3.
        const i32 mission = static_cast<i32>(c.lines.size()) - 1;
        EXPECT_EQ(NextPanelId, c.next);
        // Comparing the whole record also proves that the movie was asked for exactly once.
        EXPECT_EQ(Movies_Played, (std::vector<std::pair<i32, i32>>{{c.campaign, mission}}));
        EXPECT_EQ(LastCampaign, c.campaign);
        EXPECT_EQ(LastMission, mission);
        EXPECT_EQ(Campaign_Game_Settings.mapPath,
                  std::string(".\\MAP\\SINGLE\\") + Get_Mission_File_Name(c.campaign, mission));
        EXPECT_EQ(GetGameInfoManager()->gameType, GAME_CAMPAIGN);
        EXPECT_EQ(GetGameInfoManager()->subType, 1);
        EXPECT_STREQ(Get_Current_Game_Settings(), Campaign_Game_Settings.mapPath);
    }
}

TEST_F(CampaignChoice, BackAndEscapeLeadToTheMainMenuOtherButtonsToTheirCommands) {
    Install_Campaign();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Front_End_Modes[0], 1);
    EXPECT_EQ(Front_End_Modes[2], 1);
    Click(FindCtrl(root, ID_BACK));
    ASSERT_EQ(root->state, STATE_CLOSED);
    Flush_Campaign_Select_Panel();
    EXPECT_EQ(NextPanelId, SCREEN_MAIN_MENU);
    EXPECT_EQ(Front_End_Modes[0], 0);

    // The frame's options button: the main-menu command takes it.
    ASSERT_NE(Open(), nullptr);
    // The button's control id is the command number itself, hence the cast.
    Click(FindCtrl(root, static_cast<u16>(CMD_OPTIONS)));
    ASSERT_EQ(root->state, STATE_CLOSED);
    Flush_Campaign_Select_Panel();
    EXPECT_EQ(NextPanelId, SCREEN_OPTIONS);
    EXPECT_EQ(Main_Board(), nullptr);
    EXPECT_TRUE(Movies_Played.empty());
}

TEST_F(CampaignChoice, FillingNeedsACampaignRadioAndTheMissionList) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Fill_Mission_List(nullptr), 0);
    EXPECT_EQ(Fill_Mission_List(FindCtrl(root, ID_START)), 0);
    Control* radio = FindCtrl(root, ID_FIRST_CAMPAIGN);
    Control* list = FindCtrl(root, ID_MISSION_LIST);
    list->id = 1;  // the board has no list 1201 any more
    // A marker value: a refused fill must leave it alone, while the successful one below changes
    // it to 0 for the first radio.
    CurrentCampaign = 3;
    EXPECT_EQ(Fill_Mission_List(radio), 0);
    EXPECT_EQ(CurrentCampaign, 3);
    list->id = ID_MISSION_LIST;
    EXPECT_EQ(Fill_Mission_List(radio), 1);
    EXPECT_EQ(CurrentCampaign, 0);
}

TEST_F(CampaignChoice, TheMissionListScreenStartsTheChosenMissionOrGoesBack) {
    // Winning up to mission 2 of campaign 1 means B-1 to B-3, so the list has four lines with B-4
    // as the open one.
    User_Profile->RaiseProgress(1, 2);
    CurrentCampaign = 1;
    root = Create_Mission_List_Panel(0);
    ASSERT_NE(root, nullptr);
    // On this screen the missions stand under the campaign list's id, not under ID_MISSION_LIST.
    Control* list = FindCtrl(root, ID_CAMPAIGN_LIST);
    ASSERT_EQ(list->ChildCount(), 4);
    Click(list->FirstChild()->next);  // B-2
    Click(FindCtrl(root, ID_START));
    ASSERT_EQ(root->state, STATE_CLOSED);
    Flush_Mission_List_Panel();
    EXPECT_EQ(NextPanelId, SCREEN_BRIEFING);
    EXPECT_EQ(LastMission, 1);
    EXPECT_STREQ(Campaign_Game_Settings.mapPath, ".\\MAP\\SINGLE\\B-2.map");

    root = Create_Mission_List_Panel(0);
    Click(FindCtrl(root, ID_BACK));
    Flush_Mission_List_Panel();
    EXPECT_EQ(NextPanelId, SCREEN_CAMPAIGN);
}

// The order matches the saved block, which puts CampaignContinueFlag in front of these five.
struct Words {
    i32 currentCampaign, currentMission, lastCampaign, lastMission, result;
};

// A result of 1 is a win, 0 a loss and -1 no result.
void Set_Words(const Words& w) {
    CurrentCampaign = w.currentCampaign;
    CurrentMission = w.currentMission;
    LastCampaign = w.lastCampaign;
    LastMission = w.lastMission;
    missionWon = w.result;
}

TEST_F(CampaignTest, AFinishedBattleLeadsToTheNextMissionTheSameOneOrAMenu) {
    struct Case {
        const char* what;
        Words before;
        i32 next;
        Words after;
        // The returned value is a screen number. A won D-3 (mission 2) moves both mission words to
        // 3 and gives D-4, a loss keeps 2, and the result word is used up in each case. Winning
        // D-5 clears the current words too, but after F-5 they stay.
        const char* map;  // for the briefing
    } cases[] = {
        {"won D-3", {3, 2, 3, 2, 1}, 10, {3, 3, 3, 3, -1}, "D-4.map"},
        {"lost D-3", {3, 2, 3, 2, 0}, 10, {3, 2, 3, 2, -1}, "D-3.map"},
        {"won D-5", {3, 4, 3, 4, 1}, 1, {-1, -1, -1, -1, -1}, nullptr},
        {"won F-5 from F-3", {5, 2, 5, 4, 1}, 2, {5, 2, -1, -1, -1}, nullptr},
        {"won F-5", {5, 4, 5, 4, 1}, 1, {5, 4, -1, -1, -1}, nullptr},
        {"no result", {2, 1, 2, 1, -1}, 2, {2, 1, -1, -1, -1}, nullptr},
        {"lost, no mission", {-1, -1, -1, -1, 0}, 2, {-1, -1, -1, -1, -1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Campaign_Reset();
        GetGameInfoManager()->gameType = GAME_NONE;
        Set_Words(c.before);
        EXPECT_EQ(Next_Campaign_Mission(), c.next);
        EXPECT_EQ(CurrentCampaign, c.after.currentCampaign);
        EXPECT_EQ(CurrentMission, c.after.currentMission);
        EXPECT_EQ(LastCampaign, c.after.lastCampaign);
        EXPECT_EQ(LastMission, c.after.lastMission);
        EXPECT_EQ(missionWon, c.after.result);
        if (c.map) {
            EXPECT_EQ(Campaign_Game_Settings.mapPath, std::string(".\\MAP\\SINGLE\\") + c.map);
            EXPECT_EQ(GetGameInfoManager()->gameType, GAME_CAMPAIGN);
        } else {
            EXPECT_STREQ(Campaign_Game_Settings.mapPath, "");
            EXPECT_EQ(Get_Current_Game_Settings(), nullptr);
        }
    }
}

TEST_F(CampaignTest, TheCampaignButtonWithNoPendingResultOpensTheChoice) {
    Install_Campaign();
    LastCampaign = 2;
    LastMission = 3;
    EXPECT_EQ(MainMenu_Command(CMD_CAMPAIGN), 1);
    EXPECT_EQ(NextPanelId, SCREEN_CAMPAIGN);
    EXPECT_EQ(LastCampaign, NO_CAMPAIGN);
    EXPECT_EQ(LastMission, NO_MISSION);
    // The hooks are global, so they are emptied here for the tests that follow.
    Front_Frame_Hooks = FrontFrameHooks{};
}

TEST_F(CampaignTest, AWonMissionRaisesTheSavedProgress) {
    // Sends the profile file into the test's own temporary folder; the variable belongs to the
    // whole process and is unset at the end.
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    LastCampaign = 1;
    LastMission = 2;
    CampaignContinueFlag = 1;
    missionWon = 0;
    Save_Campaign_Progress(0);
    EXPECT_EQ(User_Profile->Progress(1), -1);
    EXPECT_FALSE(dir.exists("config/torv/TORV.usr"));
    missionWon = 1;
    Save_Campaign_Progress(0);
    EXPECT_EQ(User_Profile->Progress(1), 2);
    // A second profile read from disk proves that the win reached the file and not just the one in
    // memory.
    UserProfile saved;
    saved.Init();
    ASSERT_EQ(saved.Load(dir.file("config/torv/TORV").c_str()), 1);
    EXPECT_EQ(saved.Progress(1), 2);
    unsetenv("XDG_CONFIG_HOME");
}

constexpr i32 WORDS_BLOCK = 4000;

// Saves the words through the game's own code, then cuts the block's payload out of the raw file.
// The entry's length includes four leading bytes, which are skipped.
std::string Save_Words(const TempDir& dir) {
    SaveLoadManager s;
    EXPECT_EQ(s.Open4Save(dir.file("WORDS").c_str()), 1);
    EXPECT_EQ(s.BeginBlock(WORDS_BLOCK), 1);
    EXPECT_EQ(SLGameCampaignVar(&s), 1);
    EXPECT_EQ(s.EndBlock(), 1);
    s.Close();
    const std::string file = dir.read("WORDS.SAV");
    const SavEntry e = Sav_Read_Entry(file, WORDS_BLOCK);
    return file.substr(e.offset + 4, e.length - 4);
}

// Builds the file with SavWriter instead of the game's save, so a test can feed in values or
// lengths the game would not write. The load's result is returned for the caller to judge.
i32 Load_Words(const TempDir& dir, const std::string& block) {
    EXPECT_TRUE(SavWriter().block(WORDS_BLOCK, block).save(dir.file("BACK.SAV")));
    SaveLoadManager s;
    EXPECT_EQ(s.Open4Load(dir.file("BACK").c_str()), 1);
    EXPECT_EQ(s.GotoBlock(WORDS_BLOCK), 1);
    return SLGameCampaignVar(&s);
}

// Lowest byte first: 5 becomes 05 00 00 00 and -1 becomes four FF bytes. The cast to unsigned
// keeps the shift plain for negative words.
std::string Word_Bytes(const std::vector<i32>& words) {
    std::string bytes;
    for (i32 w : words)
        for (i32 b = 0; b < 4; ++b)
            bytes.push_back(static_cast<char>((static_cast<u32>(w) >> (8 * b)) & 0xFF));
    return bytes;
}

TEST_F(CampaignTest, CampaignWordsRoundTripAndAWordOutOfRangeFailsTheLoad) {
    CampaignContinueFlag = 1;
    Set_Words({5, 4, 0, -1, 0});
    const std::string block = Save_Words(dir);
    EXPECT_EQ(block, Word_Bytes({1, 5, 4, 0, -1, 0}));
    // Without this reset the second save would match even if the load had stored nothing.
    Campaign_Reset();
    ASSERT_EQ(Load_Words(dir, block), 1);
    EXPECT_EQ(Save_Words(dir), block);

    // Each word at its lowest allowed value. One word at a time is then pushed just past a limit:
    // the flag may be 0 to 1, campaigns -1 to 5, missions -1 to 4 and the result -1 to 1.
    const std::vector<i32> good = {0, -1, -1, -1, -1, -1};
    struct Bad {
        i32 word;
        i32 value;
    } bads[] = {{0, 2}, {0, -1}, {1, 6}, {1, -2}, {2, 5}, {2, -2},
                {3, 6}, {3, -2}, {4, 5}, {4, -2}, {5, 2}, {5, -2}};
    for (const Bad& b : bads) {
        SCOPED_TRACE(testing::Message() << "word " << b.word << " = " << b.value);
        std::vector<i32> words = good;
        words[b.word] = b.value;
        EXPECT_EQ(Load_Words(dir, Word_Bytes(words)), 0);
        // A bad last word must not leave the earlier words half loaded, so the state is saved
        // again and compared whole.
        EXPECT_EQ(Save_Words(dir), block);  // the words as they were
    }
    // Twenty bytes hold five of the six words, so the block ends too early.
    EXPECT_EQ(Load_Words(dir, block.substr(0, 20)), 0);
    // The unchanged list loads, which shows that each refusal above came from its one altered
    // word.
    ASSERT_EQ(Load_Words(dir, Word_Bytes(good)), 1);
    EXPECT_EQ(CampaignContinueFlag, 0);
    EXPECT_EQ(missionWon, -1);
}

}  // namespace
