// The waiting screen (70) and the drop notice (77) of a network battle on a
// driven clock, with a local player and a remote one that falls silent:
// the countdown by the game's age, the title each second, the end when the
// machine answers again, the button's budget for the notice, the notice
// lines by code page, and the online link state a wait leaves.
#include "screens/ingame/wait_panels.h"

#include <string>
#include <vector>

#include "core/shell/shell_globals.h"
#include "engine/base/engine_clock.h"
#include "engine/text/font.h"
#include "netgame/end/online_calls.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/net_machine.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/drop_vote.h"
#include "platform/clock.h"
#include "tests/screens/game_over_fixture.h"

using namespace gameovertest;

namespace {

// Plays out waits for a silent machine on a driven clock, so fifty seconds pass without real
// delay. Open_Wait opens the wait panel and makes its first timer call; Turns then advances the
// clock in steps and calls the timer until the time is used up or the panel finishes. End follows
// a finished panel, and the tests then read NextPanelId, the machines' flags and the online link
// state. The session, the silent list and the drop votes are global, so SetUp and TearDown reset
// them, and tests that loop over cases undo a drop themselves.
constexpr u32 START_MS = 500000;
constexpr u32 FPS = 20;
constexpr u32 TURN_MS = 500;

// At namespace scope so that the hook lambda in SetUp, which captures nothing, can reach them;
// SetUp resets both before each test.
i32 g_connectionChecks = 0;
i32 g_connectionAnswer = 1;

class WaitPanels : public GameOverPanel {
  protected:
    void SetUp() override {
        GameOverPanel::SetUp();
        Platform_Clock_Drive(START_MS);
        Engine_Clock_Start(FPS);
        // Copied before the install calls below, so that TearDown can put back the hooks as they
        // were.
        savedInfo = Game_Info_Hooks;
        Install_Machines();
        Install_Net_End();
        Install_Panel_Manager();
        g_connectionChecks = 0;
        g_connectionAnswer = 1;
        Online_Hooks.checkConnection = [] {
            ++g_connectionChecks;
            return g_connectionAnswer;
        };
        Net_Setup.connectionKind = CONNECT_COMPUTER;
        Set_Online_Link_State(LINK_NORMAL);
        savedCodePage = Get_Code_Page();
        Teams(GAME_NETWORK, {Team_Slot(0, 0, 1), Team_Slot(1, 0, 0)}, {"Ann", "Cid"});
        Net_Session.lost = 1;
        // Tick 10 counts as early in the game, which gives tests that keep it the fifty-second
        // wait.
        GameTick = 10;
        Net_Session.allowedFrame = GameTick;
        me = GetGameInfoManager()->localTeam->Number();
        // The two machines are numbered 0 and 1, so this yields the other one.
        them = 1 - me;
        for (i32 k : {0, 1}) Machine(k)->lastHeard = START_MS;
        Machine(them)->closed = 0;
        // Overrides the loop above: the remote machine has already been silent for 5 seconds when
        // the test starts.
        Machine(them)->lastHeard = START_MS - 5000;
    }
    void TearDown() override {
        Set_Code_Page(savedCodePage);
        Online_Hooks = {};
        Game_Info_Hooks = savedInfo;
        Set_Online_Link_State(LINK_NORMAL);
        Drop_Vote_Clear();
        Silent_List_Clear();
        Net_Session = {};
        Engine_Clock_Stop();
        Platform_Clock_Release();
        GameTick = 0;
        GameOverPanel::TearDown();
    }
    // Needs the network game that SetUp builds; the cast gives null for a machine of another type.
    static NetMachine* Machine(i32 k) {
        return dynamic_cast<NetMachine*>(GetGameInfoManager()->machines[k]);
    }
    // Opens panel 70 as the pump does on the lost flag.
    static Control* Open_Wait() {
        Control* root = Open(SCREEN_DISCONNECT_WAIT, 0);
        WaitDialog_OnTimer();  // the first turn starts the clocks
        return root;
    }
    // Pump turns of the open panel for ms of the clock.
    static void Turns(u32 ms, i32 (*idle)() = WaitDialog_OnTimer) {
        // Stops early once the panel has finished, so a caller may ask for more time than the wait
        // needs. A time that is no multiple of TURN_MS is rounded up to a whole turn.
        for (u32 t = 0; t < ms && Main_Board() && Main_Board()->state != PANEL_FINISHED;
             t += TURN_MS) {
            Platform_Clock_Advance(TURN_MS);
            // Keeps the local machine fresh, so that the remote one alone goes on ageing as the
            // clock moves.
            Machine(me)->lastHeard = timeGetTime();
            idle();
        }
    }
    // Holds only while the finished panel is still the main board, so it is checked before End.
    static bool Closed() { return Main_Board() && Main_Board()->state == PANEL_FINISHED; }

    GameInfoHooks savedInfo;
    i32 savedCodePage = 0;
    // The local machine's number and the remote one's.
    static inline i32 me = 0, them = 1;
};

TEST_F(WaitPanels, TheWaitLastsFiftySecondsEarlyInAGameAndThirtyLaterThenDrops) {
    // The last two cases sit on either side of the limit: one tick below it still gives 50
    // seconds, the limit itself gives 30.
    const struct {
        u32 tick;
        u32 seconds;
    } cases[] = {
        {10, 50}, {WAIT_EARLY_GAME_SECONDS * FPS - 1, 50}, {WAIT_EARLY_GAME_SECONDS * FPS, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        GameTick = Net_Session.allowedFrame = c.tick;
        // The clock runs on from case to case, so the silence is set from the present time and not
        // from START_MS.
        Machine(them)->lastHeard = timeGetTime() - 5000;
        Net_Session.lost = 1;
        ASSERT_NE(Open_Wait(), nullptr);
        // Stops 1 second short: for 50 seconds this makes 98 turns with the panel still open, and
        // the two turns further down reach the end.
        Turns(c.seconds * 1000 - 2 * TURN_MS);
        EXPECT_FALSE(Closed());
        EXPECT_EQ(Machine(them)->closed, 0);
        Turns(2 * TURN_MS);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(Machine(them)->closed, 1) << "voted out when the countdown ran out";
        EXPECT_EQ(Machine(them)->dropped, 1);
        EXPECT_EQ(Net_Session.lost, 0);
        End();
        EXPECT_EQ(NextPanelId, NO_PANEL) << "no further panel";
        // Undoes the drop and its votes, so the next case starts with a machine that is still
        // connected.
        Machine(them)->closed = 0;
        Machine(them)->dropped = 0;
        for (DropVote& v : Machine(them)->dropVotes) v = DropVote{};
    }
}

TEST_F(WaitPanels, TheTitleCountsDownEachSecond) {
    Control* root = Open_Wait();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->label, "WAITING");
    std::vector<std::string> titles;
    for (i32 s = 0; s < 3; ++s) {
        // Two turns make one second, so the first title read after the opening is already 49.
        Turns(1000);
        titles.push_back(root->label);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"WAITING ( 49 )", "WAITING ( 48 )", "WAITING ( 47 )"}));
}

TEST_F(WaitPanels, AMachineThatAnswersAgainClosesTheWaitWithNobodyDropped) {
    Control* root = Open_Wait();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Silent_List.count, 1);
    Turns(3000);
    // The next turn comes 500 ms later and finds the machine heard from again, which ends the wait
    // without a vote.
    Machine(them)->lastHeard = timeGetTime();
    Turns(TURN_MS);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(Net_Session.lost, 0);
    End();
    EXPECT_EQ(Machine(them)->closed, 0);
    EXPECT_EQ(Silent_List.count, 0);
    // Free entries hold -1 because 0 is a valid machine number.
    for (i32 k : Silent_List.machines) EXPECT_EQ(k, -1);
    for (u8 s : Drop_Vote.state) EXPECT_EQ(s, NOTICE_NONE);
}

TEST_F(WaitPanels, TheButtonGivesTheNoticeWhatWasLeftAtMostFortySeconds) {
    // From a wait of 50 seconds, 38 used leave 12; 5 used leave 45, which is cut to 40.
    const struct {
        u32 waited;
        i32 budget;
    } cases[] = {{38000, 12}, {5000, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waited);
        Net_Session.lost = 1;
        Machine(them)->lastHeard = timeGetTime() - 5000;
        ASSERT_NE(Open_Wait(), nullptr);
        Turns(c.waited);
        Key(KEY_ONE);
        ASSERT_TRUE(Closed());
        End();
        EXPECT_EQ(NextPanelId, SCREEN_DROP_NOTICE);
        // The budget is kept in game ticks: 12 seconds at 20 ticks are 240, and 40 seconds are
        // 800.
        EXPECT_EQ(DropWait_Budget(), c.budget * static_cast<i32>(FPS));
        Control* notice = Open(SCREEN_DROP_NOTICE, 0);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->Top(), 135);
        EXPECT_EQ(notice->Right() - notice->Left() + 1, 432);
        EXPECT_EQ(notice->FindChildById(ID_PANEL_OK), nullptr) << "no button";
        // The vote settles (the silent machine is dropped); the clocks start
        // again, then the notice closes on its own.
        Turns(4 * TURN_MS, WaitDialog2_OnTimer);
        EXPECT_EQ(Machine(them)->closed, 1);
        ASSERT_TRUE(Closed());
        End();
        Machine(them)->closed = 0;
        Machine(them)->dropped = 0;
        for (DropVote& v : Machine(them)->dropVotes) v = DropVote{};
    }
}

TEST_F(WaitPanels, TheNoticeFollowsTheNamesAndAnEmptyLineInTheCodePagesLanguage) {
    // Each pair of pointers marks the start and end of a notice array, so the vector copies every
    // line in between.
    const struct {
        i32 codePage;
        std::vector<std::string> notice;
    } cases[] = {
        {949, {WAIT_NOTICE_KOREAN, WAIT_NOTICE_KOREAN + WAIT_NOTICE_KOREAN_LINES}},
        {1252, {WAIT_NOTICE_ENGLISH, WAIT_NOTICE_ENGLISH + WAIT_NOTICE_ENGLISH_LINES}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        Set_Code_Page(c.codePage);
        Control* root = Open_Wait();
        ASSERT_NE(root, nullptr);
        std::vector<std::string> want = {Team_At(them)->playerName, ""};
        want.insert(want.end(), c.notice.begin(), c.notice.end());
        EXPECT_EQ(Lines(root->FindChildById(ID_PANEL_LIST)), want);
        // The refresh every 5 s builds the same list again.
        Turns(5000);
        EXPECT_EQ(Lines(root->FindChildById(ID_PANEL_LIST)), want);
        // Closed by hand, as the wait has not run out; the next case then builds its list under
        // its own code page.
        Close_Panel(Main_Board());
    }
    // Byte 0x92 is the curly apostrophe in code page 1252, so this check fails if the text is
    // re-encoded, for example as UTF-8.
    EXPECT_EQ(std::string(WAIT_NOTICE_ENGLISH[6]), "the user\x92s line above will be");
    EXPECT_EQ(std::string(WAIT_NOTICE_KOREAN[5]).back(), ' ');
}

TEST_F(WaitPanels, AWaitEndedByDropsWhileTheServiceDidNotAnswerMarksTheVictory) {
    Net_Setup.connectionKind = CONNECT_ONLINE;
    // Set before the panel opens, because opening it makes the one connection check, and an answer
    // of 0 sets LINK_NO_ANSWER.
    g_connectionAnswer = 0;
    ASSERT_NE(Open_Wait(), nullptr);
    EXPECT_EQ(g_connectionChecks, 1);
    EXPECT_EQ(Online_Link_State(), LINK_NO_ANSWER);
    Turns(WAIT_EARLY_SECONDS * 1000);
    ASSERT_TRUE(Closed());
    End();
    EXPECT_EQ(Online_Link_State(), LINK_WAIT_ENDED);
    // The state left by the wait changes the result: LOOP_VICTORY now comes out as a victory that
    // was not reported.
    i32 outcome = 0;
    ASSERT_EQ(Game_Over_Result(LOOP_VICTORY, &outcome), 1);
    EXPECT_EQ(outcome, OUTCOME_VICTORY_UNREPORTED);
    // When the service answered, the victory is an ordinary one.
    Set_Online_Link_State(LINK_NORMAL);
    g_connectionAnswer = 1;
    Machine(them)->closed = 0;
    Machine(them)->lastHeard = timeGetTime() - 5000;
    // Clears the first round's votes, so the second wait has to run its full time before the
    // machine is dropped again.
    for (DropVote& v : Machine(them)->dropVotes) v = DropVote{};
    Net_Session.lost = 1;
    ASSERT_NE(Open_Wait(), nullptr);
    Turns(WAIT_EARLY_SECONDS * 1000);
    End();
    EXPECT_EQ(Online_Link_State(), LINK_NORMAL);
}

}  // namespace
