// The game-over panel (71) on teams of a game: its title by outcome, the
// observer's list of winners and losers, and its OK: the battle over, a
// result row per team that is not neutral with the first tab chosen, and in
// a campaign the mission's result and the continuation the front end
// follows. The pump opens it for an ending and shows nothing else meanwhile.
#include "tests/screens/game_over_fixture.h"

using namespace gameovertest;

namespace {

TEST_F(GameOverPanel, TheTitleNamesTheOutcome) {
    Skirmish();
    const struct {
        i32 outcome;
        const char* title;
        bool tall;
    } cases[] = {{1, "VICTORY", false},    {-1, "VICTORY, UNREPORTED", false},
                 {0, "DEFEAT", false},     {2, "NO ENEMY LEFT", false},
                 {-2, "RULED OUT", false}, {4, "GAME OVER", true},
                 {7, "DEFEAT", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        Control* root = Game_Over(c.outcome);
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->label, c.title);
        EXPECT_EQ(root->Top(), c.tall ? 50 : 143);
        EXPECT_EQ(root->Right() - root->Left() + 1, c.tall ? 370 : 260);
        EXPECT_EQ(root->FindChildById(ID_PANEL_LIST) != nullptr, c.tall);
        Control* ok = root->FindChildById(ID_PANEL_OK);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->Left() - root->Left(), c.tall ? 171 : 116);
        Ok();
        EXPECT_EQ(GameLoopState, LOOP_BATTLE_OVER);
        GameLoopState = LOOP_NEW_GAME;
    }
}

TEST_F(GameOverPanel, OkEndsTheBattleWithAResultRowPerTeamThatIsNotNeutral) {
    Teams(GAME_SKIRMISH, {Team_Slot(0, 0, 1), Team_Slot(NEUTRAL_TRIBE, 1, 0), Team_Slot(2, 1, 0)},
          {"Player1", "Watcher", "Computer2"});
    Team_At(0)->statistics[STAT_UNIT_SCORE] = 40;
    ScoreResults.tab = SCORE_TAB_RESOURCE;
    ASSERT_NE(Game_Over(OUTCOME_VICTORY), nullptr);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    EXPECT_EQ(ScoreResults.count, 0);
    Ok();
    EXPECT_EQ(GameLoopState, LOOP_BATTLE_OVER);
    EXPECT_EQ(NextPanelId, NO_PANEL);
    ASSERT_EQ(ScoreResults.count, 2);
    EXPECT_EQ(ScoreResults.tab, SCORE_TAB_OVERVIEW);
    EXPECT_STREQ(ScoreResults.records[0].playerName, "Player1");
    EXPECT_EQ(ScoreResults.records[0].unitScore, 40);
    EXPECT_STREQ(ScoreResults.records[1].playerName, "Computer2");
    // Not a campaign: nothing of a campaign changes.
    EXPECT_EQ(missionWon, -1);
    EXPECT_EQ(CampaignContinueFlag, 0);
    EXPECT_EQ(Continue_Campaign(), 0);
}

TEST_F(GameOverPanel, ACampaignRecordsTheMissionAndContinuesAfterOk) {
    const struct { i32 outcome, won; } cases[] = {{OUTCOME_VICTORY, 1}, {OUTCOME_DEFEAT, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        if (!GetGameInfoManager()) CreateGameInfoManager();
        Teams(GAME_CAMPAIGN, {Team_Slot(0, 0, 1), Team_Slot(1, 1, 0)}, {"Player1", "Enemy"});
        missionWon = -1;
        ASSERT_NE(Game_Over(c.outcome), nullptr);
        // Recorded when the panel opens.
        EXPECT_EQ(missionWon, c.won);
        EXPECT_EQ(CampaignContinueFlag, 0);
        Ok();
        EXPECT_EQ(CampaignContinueFlag, 1);
        EXPECT_EQ(GameLoopState, LOOP_BATTLE_OVER);
        EXPECT_EQ(ScoreResults.count, 2);
        // The front end follows the campaign once; the flag is lowered.
        EXPECT_NE(Continue_Campaign(), 0);
        EXPECT_EQ(CampaignContinueFlag, 0);
        EXPECT_EQ(Continue_Campaign(), 0);
        DeleteGameInfoManager();
        std::memset(Team_Slots, 0, sizeof Team_Slots);
        Team_Slot_Count = 0;
        GameLoopState = LOOP_NEW_GAME;
    }
}

TEST_F(GameOverPanel, AnObserverSeesTheWinnersThenTheLosers) {
    Teams(GAME_SKIRMISH,
          {Team_Slot(0, 0, 0), Team_Slot(1, 1, 0), Team_Slot(2, 1, 0),
           Team_Slot(NEUTRAL_TRIBE, 0, 1)},
          {"Ann", "Bo", "Cy", "Me"});
    Team_At(0)->won = 1;
    Team_At(1)->finished = 1;
    Team_At(2)->won = 1;
    Team_At(3)->won = 1;  // neutral: never listed
    Control* root = Game_Over(OUTCOME_OBSERVER);
    ASSERT_NE(root, nullptr);
    const std::vector<std::string> expected = {"VICTORY", "Ann", "Cy",     " ",
                                               " ",       " ",   "DEFEAT", "Bo"};
    EXPECT_EQ(Lines(root->FindChildById(ID_PANEL_LIST)), expected);
    Ok();
    EXPECT_EQ(ScoreResults.count, 3);
}

TEST_F(GameOverPanel, ThePumpOpensItForAnEndingAndItsOkEndsTheBattle) {
    Install_Panel_Manager();
    Skirmish();
    const struct {
        i32 state;
        const char* title;
    } cases[] = {{LOOP_VICTORY, "VICTORY"}, {LOOP_DEFEAT, "DEFEAT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        GameLoopState = c.state;
        Step_Game_Screens();
        Control* root = Panel_Root_Of(Main_Board());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(PanelManager.currentId, PANEL_GAME_OVER);
        EXPECT_STREQ(root->label, c.title);
        // While it shows it stays the one board.
        Step_Game_Screens();
        EXPECT_EQ(Panel_Root_Of(Main_Board()), root);
        EXPECT_EQ(NextPanelId, NO_PANEL);
        Key(GAME_OVER_ENTER);
        Step_Game_Screens();
        EXPECT_EQ(Main_Board(), nullptr);
        EXPECT_EQ(GameLoopState, LOOP_BATTLE_OVER);
        EXPECT_EQ(ScoreResults.count, 2);
    }
}

}  // namespace
