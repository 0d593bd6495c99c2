// The diplomacy hub of a network game and the panels it opens for the
// players' alliances and chat: the hub's keys and its refusals by game
// type, the alliance toggles' one command, the chat recipients and mode,
// and the request to join another player's alliance.
#include "ai/team/team_alliance.h"
#include "core/shell/command_line.h"
#include "screens/frame/front_frame.h"
#include "screens/options/option_records.h"
#include "tests/screens/diplomacy_fixture.h"

using namespace diplomacytest;

namespace {

// Panels are opened through the panel manager, and Press sends a key and ends the board it closed.
// The next panel is then only requested, not started, so tests read it from NextPanelId and
// NextPanelArgument. Commands to other machines end up in g_sent and change no team until a test
// runs them. The aliases further down reuse this class to give each panel its own test suite name.
class DiplomacyHub : public DiplomacyPanels {
  protected:
    void SetUp() override {
        DiplomacyPanels::SetUp();
        Cmd_Line_Start = CmdLineStart{};
        // An entry of -1 is free. Recipients and mode are globals that outlive a panel, so each
        // test starts them afresh.
        for (i32& r : Chat_Recipients) r = -1;
        Set_Chat_Mode(CHAT_TO_ALL);
    }
    void TearDown() override {
        Cmd_Line_Start = CmdLineStart{};
        DiplomacyPanels::TearDown();
    }
    // Ann is the local player, team 0 with player id 100; Bob, Cy and Dee are teams 1 to 3 with
    // ids 101 to 103. Nobody is allied at first. Rows leave out the local player, so row k stands
    // for team k + 1.
    static void Four_Players() { Network_Game({{"Ann"}, {"Bob"}, {"Cy"}, {"Dee"}}); }
    // Opens the hub as the battle's diplomacy button does.
    static Control* Hub() {
        SetNextPanel(PANEL_DIPLOMACY_HUB, 0);
        // Null tells the caller that the panel did not start.
        if (!PanelManagerStartPanel()) return nullptr;
        return Main_Board();
    }
    // The panel request a hub key leaves, as (panel, argument).
    static std::pair<i32, i32> After_Key(i16 key) {
        // Not a fatal check, since GoogleTest allows those only in functions returning void. The
        // hub is opened anew on every call, so tests can try several keys in a row.
        EXPECT_NE(Hub(), nullptr);
        Press(key);
        return {NextPanelId, NextPanelArgument};
    }
};

TEST_F(DiplomacyHub, ItsSixButtonsSitInARowUnderTheMenusFrame) {
    Four_Players();
    Control* root = Hub();
    ASSERT_NE(root, nullptr);
    // The six buttons below and four other controls.
    EXPECT_EQ(root->ChildCount(), 10);
    EXPECT_STREQ(root->label, "Diplomacy");
    const struct {
        u16 id;
        i32 x;
    } buttons[] = {{1002, 214}, {1068, 251}, {1386, 288}, {1100, 325}, {1395, 362}, {1120, 398}};
    for (const auto& b : buttons) {
        Control* c = root->FindChildById(b.id);
        ASSERT_NE(c, nullptr) << b.id;
        // Measured from the root, so the check holds wherever the menu is placed. The buttons
        // stand 37 apart, except the last at 36.
        EXPECT_EQ(c->Left() - root->Left(), b.x) << b.id;
        EXPECT_EQ(c->Top() - root->Top(), 164) << b.id;
    }
}

TEST_F(DiplomacyHub, KeysOneToSixPressTheButtonsInOrderAndEscapeIsOne) {
    Four_Players();
    // Keys 1 and Escape request no panel, which leads back to the battle. The others pass the hub
    // as argument, so the opened panel knows where its own back key leads.
    const struct {
        i16 key;
        i32 panel, argument;
    } cases[] = {{DIPLO_KEY(1), NO_PANEL, 0},
                 {DIPLO_ESCAPE, NO_PANEL, 0},
                 {DIPLO_KEY(2), PANEL_CHAT_RECIPIENTS, PANEL_DIPLOMACY_HUB},
                 {DIPLO_KEY(3), PANEL_DUEL_CHALLENGE, PANEL_DIPLOMACY_HUB},
                 {DIPLO_KEY(4), PANEL_TRADE_RESOURCES, PANEL_DIPLOMACY_HUB},
                 {DIPLO_KEY(5), PANEL_ALLIANCE_MERGE, PANEL_DIPLOMACY_HUB},
                 {DIPLO_KEY(6), PANEL_ALLIANCE_TOGGLES, PANEL_DIPLOMACY_HUB}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(After_Key(c.key), std::make_pair(c.panel, c.argument));
    }
    // None of the keys was answered with a refusal.
    EXPECT_TRUE(Lines().empty());
}

// A HERO WARS game has no duels between players, and a hero already in a
// duel cannot be sent into another; the other buttons work.
TEST_F(DiplomacyHub, TheDuelButtonIsRefusedInHeroWarsAndDuringADuel) {
    Four_Players();
    // Hero wars is read from the session switches, whereas the map setting in the next test comes
    // from the network game settings.
    Net_Session_Switches.gameType = GAMETYPE_HERO_WARS;
    // A refused duel closes the hub for good; refused alliance keys bring it back instead.
    EXPECT_EQ(After_Key(DIPLO_KEY(3)).first, NO_PANEL);
    EXPECT_EQ(Lines(), std::vector<std::string>{"No duels in HERO WARS."});
    // The message lines are not reset in this test, so the later check looks at the last line
    // only.
    EXPECT_EQ(After_Key(DIPLO_KEY(4)).first, PANEL_TRADE_RESOURCES);
    Net_Session_Switches.gameType = GAMETYPE_NORMAL;
    // Indexed by team; 0 is the local player's.
    gHeroFightManager.teamInDuel[0] = 1;
    EXPECT_EQ(After_Key(DIPLO_KEY(3)).first, NO_PANEL);
    EXPECT_EQ(Lines().back(), "Your hero is in a duel.");
    // Another player's duel does not matter: with only team 1 marked, the button works again.
    gHeroFightManager.teamInDuel[1] = 1;
    gHeroFightManager.teamInDuel[0] = 0;
    EXPECT_EQ(After_Key(DIPLO_KEY(3)).first, PANEL_DUEL_CHALLENGE);
}

TEST_F(DiplomacyHub, AMapSettingGameKeepsTheMapsAlliancesAndTheHubStays) {
    Four_Players();
    Get_Net_Game_Settings()->gameType = GAMETYPE_MAP_SETTING;
    // Key 5 asks for the merge panel and key 6 for the toggles; both would change alliances.
    for (i32 key : {5, 6}) {
        SCOPED_TRACE(key);
        // Emptied for each key, so that the comparison below proves exactly one message.
        ResetMessageLines();
        EXPECT_EQ(After_Key(DIPLO_KEY(key)), std::make_pair(PANEL_DIPLOMACY_HUB, 0));
        EXPECT_EQ(Lines(), std::vector<std::string>{"The map sets the alliances."});
    }
    EXPECT_EQ(After_Key(DIPLO_KEY(2)).first, PANEL_CHAT_RECIPIENTS);
}

TEST_F(DiplomacyHub, AnOnlineArenaGameKeepsItsAlliancesSilently) {
    Four_Players();
    // The refusal needs the online connection as well: further down the arena flag is still set,
    // but with CONNECT_COMPUTER the toggles open.
    Cmd_Line_Start.arenaHall = 1;
    Net_Setup.connectionKind = CONNECT_ONLINE;
    EXPECT_EQ(After_Key(DIPLO_KEY(6)), std::make_pair(PANEL_DIPLOMACY_HUB, 0));
    EXPECT_TRUE(Lines().empty());
    // Only the toggles are held back; the merge panel still opens.
    EXPECT_EQ(After_Key(DIPLO_KEY(5)).first, PANEL_ALLIANCE_MERGE);
    Net_Setup.connectionKind = CONNECT_COMPUTER;
    EXPECT_EQ(After_Key(DIPLO_KEY(6)).first, PANEL_ALLIANCE_TOGGLES);
}

using AllianceToggles = DiplomacyHub;

// Runs what the local player sent, as every machine does.
void Run_Sent_Alliance_Commands() {
    // The fixture's send hook merely unpacks the lists into g_sent, so the alliances change only
    // here, under the team that issued each command.
    for (const Cmd& c : g_sent) Team_RunAllianceCommand(c.team, &c);
}

TEST_F(AllianceToggles, ChangedBoxesGiveOneCommandWithTheirTeamsBits) {
    Four_Players();
    // Dee is an ally from the start, so her box opens ticked and a click on row 2 clears it.
    Team_At(0)->SetAlly(3, 0);
    // The mask holds changed boxes, not the alliances wanted, with one bit per team number. Rows 0
    // and 1 are teams 1 and 2, giving 0b110. Row 2 alone gives 0b1000 although it ends an
    // alliance. Two clicks on a row cancel out: {1, 1} sends nothing, and {0, 2, 2} leaves only
    // team 1's bit, 0b10.
    const struct {
        std::vector<i32> clicks;  // rows, in order
        u32 mask;                 // 0: no command
    } cases[] = {{{0, 1}, 0b110}, {{1, 1}, 0}, {{}, 0}, {{2}, 0b1000}, {{0, 2, 2}, 0b10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        // Each case counts its own command. None is run inside the loop, so every opening starts
        // from the same alliances.
        g_sent.clear();
        ASSERT_NE(Open(PANEL_ALLIANCE_TOGGLES, PANEL_DIPLOMACY_HUB), nullptr);
        for (i32 row : c.clicks) Pick(Ctrl(static_cast<u16>(ID_FIRST_ROW + row)));
        Press(DIPLO_ENTER);
        EXPECT_EQ(NextPanelId, NO_PANEL) << "back to the battle";
        // Fatal, because the command is indexed right after.
        ASSERT_EQ(g_sent.size(), c.mask ? 1u : 0u);
        if (c.mask) {
            EXPECT_EQ(g_sent[0].code, 5016);
            EXPECT_EQ(static_cast<u32>(g_sent[0].param1), c.mask);
        }
    }
    // The first case's command, run: allied with Bob and Cy, Dee as before.
    g_sent.clear();
    ASSERT_NE(Open(PANEL_ALLIANCE_TOGGLES, PANEL_DIPLOMACY_HUB), nullptr);
    EXPECT_EQ(static_cast<StateButton*>(Ctrl(ID_FIRST_ROW + 2))->stateIndex, 3) << "Dee ticked";
    Pick(Ctrl(ID_FIRST_ROW));
    Pick(Ctrl(ID_FIRST_ROW + 1));
    Press(DIPLO_ENTER);
    Run_Sent_Alliance_Commands();
    // Dee's bit was not in the mask, so running the command leaves her alliance alone while Bob
    // and Cy are added.
    for (i32 t : {1, 2, 3}) EXPECT_TRUE(Team_At(0)->IsAllyOf(t)) << t;
}

TEST_F(AllianceToggles, BackOrEscapeReturnsToTheHubAndChangesNothing) {
    Four_Players();
    for (i16 key : {DIPLO_KEY(1), DIPLO_ESCAPE}) {
        ASSERT_NE(Open(PANEL_ALLIANCE_TOGGLES, PANEL_DIPLOMACY_HUB), nullptr);
        // Leaves a changed box behind, which the back key has to drop without sending it.
        Pick(Ctrl(ID_FIRST_ROW));
        Press(key);
        EXPECT_EQ(NextPanelId, PANEL_DIPLOMACY_HUB);
        EXPECT_TRUE(g_sent.empty());
        EXPECT_EQ(DiplomacyRows_Count(), 0) << "the rows are cleared";
    }
}

using ChatRecipientsPanel = DiplomacyHub;

TEST_F(ChatRecipientsPanel, TheSelectedModeWithTwoTicksMakesThoseTwoTheRecipients) {
    Four_Players();
    Control* root = Open(PANEL_CHAT_RECIPIENTS, PANEL_DIPLOMACY_HUB);
    ASSERT_NE(root, nullptr);
    // The mode in use is the one shown pressed; SetUp chose everybody.
    EXPECT_EQ(static_cast<StateButton*>(Ctrl(ID_CHAT_ALL))->stateIndex, 1);
    Pick(Ctrl(ID_CHAT_SELECTED));
    Pick(Ctrl(ID_FIRST_ROW));
    Pick(Ctrl(ID_FIRST_ROW + 2));
    Press(DIPLO_ENTER);
    // Enter leads back to the hub here, while the toggles and the merge panel return to the
    // battle.
    EXPECT_EQ(std::make_pair(NextPanelId, NextPanelArgument),
              std::make_pair(PANEL_DIPLOMACY_HUB, 0));
    EXPECT_EQ(Get_Chat_Mode(), CHAT_TO_SELECTED);
    const std::vector<i32> recipients(Chat_Recipients, Chat_Recipients + CHAT_RECIPIENT_COUNT);
    // The list holds player ids, not rows or teams, packed from the front: rows 0 and 2 are teams
    // 1 and 3, so 101 and 103, and the rest stay -1.
    EXPECT_EQ(recipients, (std::vector<i32>{101, 103, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(ChatRecipientsPanel, TheModeHoldsWithoutTicksAndBackKeepsEverything) {
    Four_Players();
    // Cy's player id, so that row 1 opens ticked.
    Chat_Recipients[0] = 102;
    ASSERT_NE(Open(PANEL_CHAT_RECIPIENTS, PANEL_DIPLOMACY_HUB), nullptr);
    EXPECT_EQ(static_cast<StateButton*>(Ctrl(ID_FIRST_ROW + 1))->stateIndex, 3) << "Cy";
    Pick(Ctrl(ID_CHAT_ALLIES));
    Press(DIPLO_ENTER);
    EXPECT_EQ(Get_Chat_Mode(), CHAT_TO_ALLIES);
    // Choosing another mode does not touch the recipients.
    EXPECT_EQ(Chat_Recipients[0], 102);
    EXPECT_EQ(Chat_Recipients[1], -1);

    ASSERT_NE(Open(PANEL_CHAT_RECIPIENTS, PANEL_DIPLOMACY_HUB), nullptr);
    Pick(Ctrl(ID_CHAT_SELECTED));
    // Would untick Cy if it were taken over; Escape has to discard both this and the mode.
    Pick(Ctrl(ID_FIRST_ROW + 1));
    Press(DIPLO_ESCAPE);
    EXPECT_EQ(NextPanelId, PANEL_DIPLOMACY_HUB);
    EXPECT_EQ(Get_Chat_Mode(), CHAT_TO_ALLIES);
    EXPECT_EQ(Chat_Recipients[0], 102);
}

// Rows are offered to the players on the other machines: never to a
// computer player's machine or the neutral team's.
TEST_F(ChatRecipientsPanel, ThreeOtherPlayersShowRowsSixtyToSixtyTwoOnly) {
    // The computer player is team 4 and the neutral team follows him, so both come after the three
    // rows expected.
    Network_Game({{"Ann"}, {"Bob"}, {"Cy"}, {"Dee"}, {"Cpu", 1}});
    Control* root = Open(PANEL_CHAT_RECIPIENTS, PANEL_DIPLOMACY_HUB);
    ASSERT_NE(root, nullptr);
    // Thirteen fixed controls and three for each row, 22 in all.
    EXPECT_EQ(root->ChildCount(), 13 + 3 * 3);
    for (i32 k = 0; k < 7; ++k) EXPECT_EQ(Ctrl(ID_FIRST_ROW + k) != nullptr, k < 3) << k;
    Press(DIPLO_ESCAPE);
    Control* toggles = Open(PANEL_ALLIANCE_TOGGLES, PANEL_DIPLOMACY_HUB);
    ASSERT_NE(toggles, nullptr);
    EXPECT_EQ(toggles->ChildCount(), 6 + 5 * 3);
    Press(DIPLO_ESCAPE);
}

// Nine players leave each eight others: every one gets his row, all clear
// of the buttons.
TEST_F(ChatRecipientsPanel, EightOtherPlayersAllGetARowAboveTheButtons) {
    // Nine players fill the team table, so there is no neutral team in this game.
    Network_Game({{"P0"}, {"P1"}, {"P2"}, {"P3"}, {"P4"}, {"P5"}, {"P6"}, {"P7"}, {"P8"}});
    for (i32 panel : {PANEL_CHAT_RECIPIENTS, PANEL_ALLIANCE_TOGGLES, PANEL_ALLIANCE_MERGE,
                      PANEL_TRADE_RESOURCES}) {
        SCOPED_TRACE(panel);
        Control* root = Open(panel, PANEL_DIPLOMACY_HUB);
        ASSERT_NE(root, nullptr);
        // The top of the close button marks the strip of buttons that no row may reach.
        const i32 strip = Ctrl(ID_PANEL_CLOSE)->Top();
        Control* last = Ctrl(ID_FIRST_ROW + 6);
        ASSERT_NE(last, nullptr);
        // Rows count from 0, so this is row 7, the last of eight; row 8 must not exist.
        Control* eighth = Ctrl(ID_FIRST_ROW + 6 + 1);
        ASSERT_NE(eighth, nullptr);
        // Strictly less, because Bottom is still a pixel of the row itself.
        EXPECT_LT(eighth->Bottom(), strip);
        EXPECT_GT(eighth->Top(), last->Top());
        EXPECT_EQ(Ctrl(ID_FIRST_ROW + 8), nullptr);
        Press(DIPLO_ESCAPE);
    }
}

using AllianceMerge = DiplomacyHub;

TEST_F(AllianceMerge, EnterWithoutAChoiceOnThisScreenShowsItAgain) {
    Four_Players();
    ASSERT_NE(Open(PANEL_ALLIANCE_MERGE, PANEL_DIPLOMACY_HUB), nullptr);
    // Row 1 is Cy, team 2. The choice is kept in a global, which is why the second opening has to
    // prove that it no longer counts.
    Pick(Ctrl(ID_FIRST_ROW + 1));
    ASSERT_NE(Selected_Partner, nullptr);
    EXPECT_EQ(Selected_Partner->team, 2);
    Press(DIPLO_KEY(1));
    EXPECT_EQ(NextPanelId, PANEL_DIPLOMACY_HUB);
    // A choice made on an earlier screen does not count.
    ASSERT_NE(Open(PANEL_ALLIANCE_MERGE, PANEL_DIPLOMACY_HUB), nullptr);
    Press(DIPLO_ENTER);
    // The panel asks for itself again and passes the hub on, so its back key still leads there.
    EXPECT_EQ(std::make_pair(NextPanelId, NextPanelArgument),
              std::make_pair(PANEL_ALLIANCE_MERGE, PANEL_DIPLOMACY_HUB));
    EXPECT_TRUE(g_sent.empty());
}

TEST_F(AllianceMerge, AChosenPartnerGetsTheMergeRequest) {
    Four_Players();
    // An alliance is stored for each side separately, so both teams are set.
    Team_At(2)->SetAlly(3, 0);
    Team_At(3)->SetAlly(2, 0);
    Control* root = Open(PANEL_ALLIANCE_MERGE, PANEL_DIPLOMACY_HUB);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ChildCount(), 4 * 3 + 7);
    Pick(Ctrl(ID_FIRST_ROW + 1));
    Press(DIPLO_ENTER);
    EXPECT_EQ(NextPanelId, NO_PANEL);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].code, 5025);
    // The partner's team travels in the unit field: row 1 is team 2.
    EXPECT_EQ(g_sent[0].unit, 2);
    EXPECT_EQ(g_sent[0].param1, 0);
}

}  // namespace
