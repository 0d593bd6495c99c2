// Sending resources to another player and challenging his hero: the trade
// panel's kept amounts, spinners and send, the transfer's lines on both
// machines, the reset for a new battle; the duel challenge and answer
// panels and what they send.
#include "ai/team/team_alliance.h"
#include "ai/team/team_tribute.h"
#include "control/duel/hero_duel.h"
#include "control/select/unit_control_hooks.h"
#include "core/object/k2objchild.h"
#include "tests/screens/diplomacy_fixture.h"

using namespace diplomacytest;

namespace {

// The kind number under which Team_AddResourceByKind changes the amount that GetKi reports.
constexpr i32 KIND_KI = 1;
// The trade panel's ki field, its spinners and the ore field's spinners
// among the root's children.
constexpr i32 KI_UP = 6;
// These positions count from 0 along the root's child list. The ki spinners keep theirs with one
// other player as well as with two, so the rows of players add nothing ahead of them.
constexpr i32 KI_DOWN = 7;
constexpr i32 ORE_UP = 10;

// A hero with just what the duel panels ask about: unit, hero, team and life state. It sits in the
// instance table while it lives, because the commands and Duel_Request_Hero name a hero by table
// index and not by pointer.
class DuelHero final : public K2ObjChild {
  public:
    explicit DuelHero(i32 team, i32 life = 0) : team(team), life(life) {
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    // Gives the index back, so the table keeps no pointer to a destroyed hero.
    ~DuelHero() override { RemoveFromInstTbl(instanceIndex); }
    i32 IsUnit() override { return 1; }
    i32 IsHero() override { return 1; }
    i32 GetTeam() override { return team; }
    // The default 0 counts as alive for the panels; LIFE_DEAD takes the hero out of the choice.
    i32 GetLifeState() override { return life; }
    i32 team;
    i32 life;
};

class TradePanel : public DiplomacyPanels {
  protected:
    static Control* Child(Control* root, i32 n) {
        // Walks n steps along the sibling list, so n = 0 is the first child itself; a list that is
        // too short gives null.
        Control* c = root->FirstChild();
        for (i32 i = 0; c && i < n; ++i) c = c->next;
        return c;
    }
    static std::string Amount(u16 id) { return Text_Of(Ctrl(id)); }
    static i32 Ki(i32 team) { return Team_At(team)->GetKi(); }
    // Runs the sent transfer as the machine whose player is on team local.
    static void Run_Sent_On(i32 local) {
        // The machines share one set of teams here: only localTeam changes, while c.team stays the
        // sender. g_sent is not emptied, so a second call applies the transfer again. Afterwards
        // the local team is 0, whatever it was before.
        GetGameInfoManager()->localTeam = Team_At(local);
        for (const Cmd& c : g_sent) Team_RunAllianceCommand(c.team, &c);
        GetGameInfoManager()->localTeam = Team_At(0);
    }
};

TEST_F(TradePanel, ThreeHundredKiWhileHoldingOneHundredTwentyMovesOneHundredTwenty) {
    Network_Game({{"Ann"}, {"Bob"}, {"Cy"}});
    // Adding the difference brings the balance to exactly 120, whatever the team started with.
    Team_AddResourceByKind(0, KIND_KI, 120 - Ki(0));
    Control* root = Open(PANEL_TRADE_RESOURCES, PANEL_DIPLOMACY_HUB);
    ASSERT_NE(root, nullptr);
    // Four controls for each of the two other players and 15 that do not depend on their number,
    // 23 in all.
    EXPECT_EQ(root->ChildCount(), 4 * 2 + 15);
    // A pick adds 100, so the panel shows 300 although Ann holds 120. Her stock does not limit the
    // amount shown; it limits the command, which carries 120.
    for (i32 i = 0; i < 3; ++i) Pick(Child(root, KI_UP));
    EXPECT_EQ(Amount(ID_TRADE_KI), "300");
    Pick(Row_In(ID_ROW_GROUP, 0));
    Press(DIPLO_ENTER);
    EXPECT_EQ(NextPanelId, NO_PANEL) << "back to the battle";
    ASSERT_EQ(g_sent.size(), 1u);
    const Cmd sent = g_sent[0];
    EXPECT_EQ(sent.code, CMD_TRIBUTE);
    // The command's unit is the receiving team, here Bob's from the first row; param1 is the ki
    // and param2 the ore.
    EXPECT_EQ(sent.unit, 1);
    EXPECT_EQ(sent.param1, 120);
    EXPECT_EQ(sent.param2, 0);
    EXPECT_EQ(sent.param3, 0);
    // Every machine runs it alike; each player reads his side.
    Run_Sent_On(0);
    // Bob's 320 is his starting 200 plus the 120 moved.
    EXPECT_EQ(Ki(0), 0);
    EXPECT_EQ(Ki(1), 320);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Bob received from you : Ki 120, Ore 0."});
    ResetMessageLines();
    // Takes the first run back, so that the same command plays again from 120 and 200. With Ann
    // still at 0 nothing would move, and a transfer of nothing writes no line.
    Team_AddResourceByKind(0, KIND_KI, 120);
    Team_AddResourceByKind(1, KIND_KI, -120);
    Run_Sent_On(1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Ann gave you : Ki 120, Ore 0."});
    ResetMessageLines();
    Run_Sent_On(2);
    EXPECT_TRUE(Lines().empty()) << "a third player reads nothing";
}

TEST_F(TradePanel, NothingToSendStillIssuesTheCommandButShowsNoLine) {
    Network_Game({{"Ann"}, {"Bob"}});
    ASSERT_NE(Open(PANEL_TRADE_RESOURCES, PANEL_DIPLOMACY_HUB), nullptr);
    // The partner has to be chosen even for zero amounts, since Enter without one sends nothing.
    Pick(Row_In(ID_ROW_GROUP, 0));
    Press(DIPLO_ENTER);
    ASSERT_EQ(Codes_Sent(CMD_TRIBUTE), 1);
    EXPECT_EQ(g_sent[0].param1, 0);
    EXPECT_EQ(g_sent[0].param2, 0);
    Run_Sent_On(0);
    Run_Sent_On(1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(TradePanel, AmountsAreKeptWithoutAPartnerAndClearedAfterTheBattle) {
    Network_Game({{"Ann"}, {"Bob"}});
    Control* root = Open(PANEL_TRADE_RESOURCES, PANEL_DIPLOMACY_HUB);
    ASSERT_NE(root, nullptr);
    Pick(Child(root, KI_UP));
    Pick(Child(root, ORE_UP));
    Pick(Child(root, ORE_UP));
    Key(DIPLO_ENTER);
    EXPECT_NE(Main_Board()->state, PANEL_FINISHED) << "without a partner the panel stays";
    EXPECT_TRUE(g_sent.empty());
    // The amounts live in Trade_Amounts, ki first and ore second, not in the controls. That is why
    // they outlast Escape and show again when the panel is reopened.
    EXPECT_EQ(Trade_Amounts[0], 100);
    EXPECT_EQ(Trade_Amounts[1], 200);
    Press(DIPLO_ESCAPE);
    EXPECT_EQ(NextPanelId, PANEL_DIPLOMACY_HUB);
    ASSERT_NE(Open(PANEL_TRADE_RESOURCES, PANEL_DIPLOMACY_HUB), nullptr);
    EXPECT_EQ(Amount(ID_TRADE_KI), "100");
    EXPECT_EQ(Amount(ID_TRADE_ORE), "200");
    Press(DIPLO_ESCAPE);
    // The front end after the battle, and the next battle's reset.
    Run_Hook(Shell_Hooks.Reset_Game_Menu_State);
    // Values unlike the reset state, so that the checks below can tell a reset from fields nobody
    // touched.
    Tribute_Choice = TributeChoice{1, 5, 6, 7};
    Duel_Request_Hero = 12;
    ASSERT_NE(Unit_Control_Hooks.resetNeighbours, nullptr);
    Unit_Control_Hooks.resetNeighbours();
    EXPECT_EQ(Tribute_Choice.team, -1);
    EXPECT_EQ(Tribute_Choice.ki + Tribute_Choice.ore + Tribute_Choice.food, 0);
    EXPECT_EQ(Duel_Request_Hero, -1);
    ASSERT_NE(Open(PANEL_TRADE_RESOURCES, PANEL_DIPLOMACY_HUB), nullptr);
    EXPECT_EQ(Amount(ID_TRADE_KI), "0");
    EXPECT_EQ(Amount(ID_TRADE_ORE), "0");
}

TEST_F(TradePanel, SpinnersStopAtZeroAndAtOneHundredThousand) {
    Network_Game({{"Ann"}, {"Bob"}});
    // Set before the panel opens, because the panel takes its starting amounts from here.
    Trade_Amounts[1] = TRADE_MAX - 50;
    Control* root = Open(PANEL_TRADE_RESOURCES, PANEL_DIPLOMACY_HUB);
    ASSERT_NE(root, nullptr);
    Pick(Child(root, KI_DOWN));
    EXPECT_EQ(Amount(ID_TRADE_KI), "0");
    // From 99950 the first pick would reach 100050 and is held at 100000; the second changes
    // nothing.
    for (i32 i = 0; i < 2; ++i) Pick(Child(root, ORE_UP));
    EXPECT_EQ(Amount(ID_TRADE_ORE), "100000");
    Pick(Child(root, KI_UP));
    Pick(Child(root, KI_DOWN));
    Pick(Child(root, KI_DOWN));
    EXPECT_EQ(Amount(ID_TRADE_KI), "0");
}

TEST_F(TradePanel, APeerCannotGiveMoreThanTheGiverHolds) {
    Network_Game({{"Ann"}, {"Bob"}});
    Cmd c{};
    c.code = CMD_TRIBUTE;
    c.unit = 0;
    // Goes straight to the command's handler, past the panel's own limit. Team 1 gives and team 0
    // receives: of the million asked, the 200 Bob holds move, and the negative ore counts as 0
    // instead of drawing ore from the receiver.
    c.param1 = 1000000;
    c.param2 = -50;
    Team_RunAllianceCommand(1, &c);
    EXPECT_EQ(Ki(1), 0);
    EXPECT_EQ(Ki(0), 400);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Bob gave you : Ki 200, Ore 0."});
}

using DuelPanels = TradePanel;

TEST_F(DuelPanels, WithoutALiveHeroThereIsNoChallenge) {
    Network_Game({{"Ann"}, {"Bob"}});
    new DuelHero(0, LIFE_DEAD);
    // The other team's live hero does not make up for the dead one of the local team.
    new DuelHero(1);
    EXPECT_EQ(Create_Duel_Challenge_Panel(PANEL_DIPLOMACY_HUB), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"You have no hero to send."});
}

TEST_F(DuelPanels, OkWithOnlyAPlayerChosenShowsThePanelAgain) {
    Network_Game({{"Ann"}, {"Bob"}});
    new DuelHero(0);
    ASSERT_NE(Open(PANEL_DUEL_CHALLENGE, PANEL_DIPLOMACY_HUB), nullptr);
    Pick(Row_In(ID_PARTNER_GROUP, 0));
    Press(DIPLO_ENTER);
    EXPECT_EQ(std::make_pair(NextPanelId, NextPanelArgument),
              std::make_pair(PANEL_DUEL_CHALLENGE, PANEL_DIPLOMACY_HUB));
    EXPECT_TRUE(g_sent.empty());
    // Closing empties both row lists, and the reopened panel starts with no choice, so the partner
    // picked before has to be picked again.
    EXPECT_EQ(HeroRows_Count(), 0);
    EXPECT_EQ(PartnerRows_Count(), 0);
    ASSERT_NE(Open(PANEL_DUEL_CHALLENGE, PANEL_DIPLOMACY_HUB), nullptr);
    EXPECT_EQ(Selected_Hero, nullptr);
    EXPECT_EQ(Selected_Partner, nullptr);
}

TEST_F(DuelPanels, ASecondChallengeWhileTheFirstIsPendingIsRefused) {
    Network_Game({{"Ann"}, {"Bob"}});
    DuelHero* mine = new DuelHero(0);
    // Static, so that the lambda below can use it without a capture.
    static DuelHero* theirs = nullptr;
    theirs = new DuelHero(1);
    Duel_Hooks.findTeamHero = [](i32 team) -> K2Object* { return team == 1 ? theirs : nullptr; };
    // Both rounds close the panel in the same way; the difference is that the second sends no
    // request and writes the pending line instead.
    for (i32 round = 0; round < 2; ++round) {
        ASSERT_NE(Open(PANEL_DUEL_CHALLENGE, PANEL_DIPLOMACY_HUB), nullptr);
        Pick(Row_In(ID_ROW_GROUP, 0));
        Pick(Row_In(ID_PARTNER_GROUP, 0));
        Press(DIPLO_ENTER);
        EXPECT_EQ(NextPanelId, NO_PANEL);
    }
    Duel_Hooks = {};
    ASSERT_EQ(Codes_Sent(CMD_DUEL_REQUEST), 1);
    // The request names the challenged team in unit and the challenger's own hero in param1; the
    // same index is kept in Duel_Request_Hero.
    EXPECT_EQ(g_sent[0].unit, 1);
    EXPECT_EQ(g_sent[0].param1, mine->InstanceIndex());
    EXPECT_EQ(Duel_Request_Hero, mine->InstanceIndex());
    EXPECT_EQ(Lines(), std::vector<std::string>{"PENDING"});
}

TEST_F(DuelPanels, EightLiveHeroesShowSeven) {
    Network_Game({{"Ann"}, {"Bob"}});
    for (i32 i = 0; i < 8; ++i) new DuelHero(0);
    Control* root = Open(PANEL_DUEL_CHALLENGE, PANEL_DIPLOMACY_HUB);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ChildCount(), 10);
    EXPECT_EQ(Ctrl(ID_HERO_NAMES)->ChildCount(), 7);
    // Two controls per hero shown, 2 * 7 = 14; the eighth hero gets no row.
    EXPECT_EQ(Ctrl(ID_ROW_GROUP)->ChildCount(), 14);
    EXPECT_EQ(Ctrl(ID_PARTNER_NAMES)->ChildCount(), 1);
    Press(DIPLO_ESCAPE);
    EXPECT_EQ(NextPanelId, PANEL_DIPLOMACY_HUB);
}

// The challenged machine opens panel 65 for Bob's challenge; Escape
// refuses, and on Bob's machine the refusal names why.
TEST_F(DuelPanels, EscapeOnTheAnswerRefusesAndTheChallengerReadsWhy) {
    Network_Game({{"Ann"}, {"Bob"}});
    new DuelHero(0);
    DuelHero* challenger = new DuelHero(1);
    // On the challenged side this index names the other player's hero, and the panel finds the
    // challenger's name through it.
    Duel_Request_Hero = challenger->InstanceIndex();
    Control* root = Open(PANEL_DUEL_ANSWER, 0);
    ASSERT_NE(root, nullptr);
    // Two controls for the one hero who can answer and eight others.
    EXPECT_EQ(root->ChildCount(), 2 * 1 + 8);
    EXPECT_EQ(Text_Of(Child(root, 6)), "Bob challenges you with ");
    Press(DIPLO_ESCAPE);
    EXPECT_EQ(NextPanelId, NO_PANEL);
    ASSERT_EQ(g_sent.size(), 1u);
    const Cmd refusal = g_sent[0];
    EXPECT_EQ(refusal.code, CMD_DUEL_REFUSE);
    EXPECT_EQ(refusal.unit, 1);
    EXPECT_EQ(refusal.param1, 0);
    EXPECT_EQ(refusal.param2, DUEL_REFUSED);
    // Bob's machine, his challenge pending.
    GameInfoManager* g = GetGameInfoManager();
    // Team and machine change together, so that the refusal is handled as it would be on the
    // challenger's side.
    g->localTeam = Team_At(1);
    g->localMachine = g->machines[1];
    gHeroFightManager.request[0] = 1;
    HeroDuel_RunCommand(refusal);
    EXPECT_EQ(Lines(), std::vector<std::string>{"REFUSED"});
    EXPECT_EQ(HeroDuel_Pending(), 0);
}

TEST_F(DuelPanels, AcceptingNamesBothHeroesAndOkWithoutAHeroAsksAgain) {
    Network_Game({{"Ann"}, {"Bob"}});
    new DuelHero(0);
    DuelHero* mine = new DuelHero(0);
    DuelHero* challenger = new DuelHero(1);
    Duel_Request_Hero = challenger->InstanceIndex();
    ASSERT_NE(Open(PANEL_DUEL_ANSWER, 0), nullptr);
    Press(DIPLO_ENTER);
    EXPECT_EQ(NextPanelId, PANEL_DUEL_ANSWER);
    EXPECT_TRUE(g_sent.empty());
    ASSERT_NE(Open(PANEL_DUEL_ANSWER, 0), nullptr);
    // Rows count from 0 in the order the heroes were made, so row 1 is the second hero. The check
    // on param2 would fail if the first were taken by default.
    Pick(Row_In(ID_ROW_GROUP, 1));
    Press(DIPLO_ENTER);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].code, CMD_DUEL_ACCEPT);
    EXPECT_EQ(g_sent[0].unit, 1);
    EXPECT_EQ(g_sent[0].param1, challenger->InstanceIndex());
    EXPECT_EQ(g_sent[0].param2, mine->InstanceIndex());
    EXPECT_EQ(HeroDuel_Pending(), 1);
}

// The question is the message table's text with the two names put in its
// first two "%s"; any other '%' stays as written.
TEST_F(DuelPanels, TheQuestionTakesOnlyItsTwoNames) {
    Network_Game({{"Ann"}, {"Bob %n %s"}});
    DuelHero* challenger = new DuelHero(1);
    Duel_Request_Hero = challenger->InstanceIndex();
    // The doubled signs are for snprintf; the stored text is "%d %s%x %s %s%".
    for (i32 i = 0; i < ErrorMsgCount; ++i)
        if (errorMsgList[i].id == TEXT_DUEL_QUESTION)
            std::snprintf(errorMsgList[i].text, sizeof errorMsgList[i].text,
                          "%%d %%s%%x %%s %%s%%");
    Control* root = Open(PANEL_DUEL_ANSWER, 0);
    ASSERT_NE(root, nullptr);
    // The first "%s" becomes Bob's whole name, whose own "%n %s" is not read again. The second
    // becomes the test hero's empty name, which leaves two spaces, and the third stays.
    EXPECT_EQ(Text_Of(Child(root, 6)), "%d Bob %n %s%x  %s%");
}

}  // namespace
