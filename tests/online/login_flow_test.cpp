// The way into the online service, driven as the player drives it: the main
// menu's online command, the login screen against the test lobby, the
// result box and its way back, the arena hall's new account, Escape.
#include <gtest/gtest.h>

#include "engine/base/engine_clock.h"
#include "online/lobby/lobby_window.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "tests/online/login_screens_fixture.h"
#include "tests/support/state_wait.h"

namespace {

using logintest::LoginScreensTest;
using LoginFlow = LoginScreensTest;

// One login screen takes all the attempts in turn. Each refusal leads to the result box and from
// there back to the login screen, where the next case starts. Success stands last because it
// leaves for the lobby window, so its branch ends the loop.
TEST_F(LoginFlow, EachLoginStatusLeadsToItsScreen) {
    Open_Login_From_Menu();
    struct Case {
        i8 status;  // -1: the service stays silent
        i32 text;   // the result box's text; 0: the lobby window opens
    };
    for (const Case c : {Case{0, 28083}, Case{1, 28084}, Case{3, 28086}, Case{6, 28250},
                         Case{-1, 28085}, Case{2, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.status));
        ASSERT_EQ(PanelManager.currentId, SCREEN_ONLINE_LOGIN);
        // Set for each case, not only for the silent one: the success case runs right after
        // silence and needs the lobby to answer again.
        lobby.SetDropAnswers(c.status < 0);
        lobby.Configure([&](testlobby::World&, testlobby::Behaviour& b) {
            if (c.status >= 0) b.loginStatuses = {c.status};
        });
        Type(ID_LOGIN_USER, "alice");
        Type(ID_LOGIN_PASSWORD, "wonder1");
        // Emptied just before Enter, so the count of one below covers only what this login opened.
        customtest::opened.clear();
        Enter_And_Turn();
        if (c.text == 0) {
            ASSERT_EQ(customtest::opened.size(), 1u);
            EXPECT_EQ(customtest::opened[0].screen, SCREEN_LOBBY_MAIN);
            EXPECT_STREQ(Online_Records.currentChannel.name, "Main Hall");
            EXPECT_STREQ(RankingSearchName, "alice");
            EXPECT_EQ(logintest::ignoreListCleared, 1);
            EXPECT_EQ(CurrentLobbyTab, LOBBY_TAB_GAMES);
            break;
        }
        ASSERT_EQ(PanelManager.currentId, SCREEN_ONLINE_LOGIN_RESULT);
        EXPECT_EQ(Text(ID_RESULT_TEXT), GetErrorMsg(c.text));
        EXPECT_EQ(Text(ID_RESULT_SECOND), "");
        // The online command is off while the login screen is open and is on again by the time the
        // result box shows.
        EXPECT_EQ(OnlineCommandEnabled, 1);
        // Any of the box's keys leads back to the login screen.
        Key(c.status == 1 ? 2 : 28);
        ASSERT_TRUE(Board_Closed());
        Turn();
    }
    // Six cases make six requests. The silent case counts too, since the lobby receives its
    // request and only the answer is dropped. The success case leaves the loop with break, not
    // return, so these totals are still checked.
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_LOGIN), 6);
    EXPECT_EQ(lobby.Connections(), 1) << "every attempt used the one connection";
}

TEST_F(LoginFlow, LoggedInPlayerSeesTheLobbyWindowTitledWithTheChannel) {
    Lobby_Link_Panes();
    Install_Lobby_Window();
    Engine_Clock_Start(32);
    Open_Login_From_Menu();
    Type(ID_LOGIN_USER, "alice");
    Type(ID_LOGIN_PASSWORD, "wonder1");
    Enter_And_Turn();
    ASSERT_EQ(PanelManager.currentId, SCREEN_LOBBY_MAIN);
    // The window names its channel once the channel list has come.
    const std::string title = std::string(GetErrorMsg(TEXT_CHANNEL_TITLE)) + "Main Hall";
    // The list's answer comes over loopback in real time: a turn a second of
    // the driven clock, for up to two seconds of real time.
    for (i32 turn = 0; turn < 200 && Text(ID_LOBBY_CHANNEL_TITLE) != title; ++turn) {
        // Both clocks have to move: the sleep gives the lobby's thread real time to answer, and
        // the driven clock steps on before the callback runs. All 200 turns come to 2 real seconds
        // and 200 driven ones.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Platform_Clock_Advance(1000);
        Lobby_Input_Callback();
    }
    EXPECT_EQ(Text(ID_LOBBY_CHANNEL_TITLE), title);
    // The window goes first, then the engine clock this test started and the lists behind the
    // window.
    Close_Panel(Main_Board());
    Engine_Clock_Stop();
    LobbyLists_Reset();
}

// No login is made here. The result is written straight into LastOnlineResult before the box
// opens, which reaches codes on either side of the known ones.
TEST_F(LoginFlow, ResultBoxWithoutAKnownCodeShowsAnEmptyLine) {
    for (i32 code : {0, 7, -1}) {
        LastOnlineResult = code;
        Open(SCREEN_ONLINE_LOGIN_RESULT);
        EXPECT_EQ(Text(ID_RESULT_TEXT), "") << code;
        Click(Find(ID_LOGIN_BACK));
        ASSERT_TRUE(Board_Closed());
        customtest::opened.clear();
        // The panel manager's end step is called directly in place of a whole turn, so the screen
        // chosen next can be read before it opens.
        PanelManagerEndPanel();
        EXPECT_EQ(NextPanelId, SCREEN_ONLINE_LOGIN);
        // Cleared so that the next code's check cannot pass on the value this one left behind.
        NextPanelId = NO_PANEL;
    }
}

// The login screen is current before and after, so the screen id alone would not show a reload.
// Enter_And_Turn adds the proof, as it asserts that the board closed before the turn opened it
// again.
TEST_F(LoginFlow, EmptyUserIdReloadsTheScreenWithoutARequest) {
    Open_Login_From_Menu();
    Type(ID_LOGIN_USER, "");
    Type(ID_LOGIN_PASSWORD, "wonder1");
    Enter_And_Turn();
    EXPECT_EQ(PanelManager.currentId, SCREEN_ONLINE_LOGIN);
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_LOGIN), 0);
}

TEST_F(LoginFlow, ArenaHallRefusalOpensNewAccountWithTheFixedId) {
    // The start values must be in place before the menu's command is clicked, because that click
    // connects and opens the login screen. TearDown resets them.
    Cmd_Line_Start.arenaHall = 1;
    Cmd_Line_Start.playerId = "arenafan";
    Cmd_Line_Start.address = lobbyAddress.c_str();
    Open_Login_From_Menu();
    ASSERT_NE(Find(ID_LOGIN_USER), nullptr);
    EXPECT_NE(Find(ID_LOGIN_USER)->type, CT_EDIT) << "the arena's id cannot be edited";
    EXPECT_EQ(Text(ID_LOGIN_USER), "arenafan");
    // With an arena start, status 0 leads straight to the new account screen, where an ordinary
    // login would show the result box. Only the login uses up this status, so the account request
    // later succeeds.
    lobby.Configure([](testlobby::World&, testlobby::Behaviour& b) { b.loginStatuses = {0}; });
    // The arena takes passwords of up to 20 bytes.
    Type(ID_LOGIN_PASSWORD, "twentyone-bytes-long!");
    Enter_And_Turn();
    ASSERT_EQ(PanelManager.currentId, SCREEN_ONLINE_NEW_ACCOUNT);
    EXPECT_NE(Find(ID_ACCOUNT_USER)->type, CT_EDIT);
    EXPECT_EQ(Text(ID_ACCOUNT_USER), "arenafan");
    // The typed text has 21 bytes and the last one, the exclamation mark, is cut.
    EXPECT_STREQ(ArenaPassword, "twentyone-bytes-long");
    const testlobby::Bytes login = Last_Frame(LOBBY_MSG_LOGIN);
    ASSERT_EQ(login.size(), static_cast<size_t>(LOBBY_ARENA_LOGIN_LENGTH));
    // The header takes 7 bytes and the user id field follows it. The password field of 21 bytes
    // holds the 20 that are kept and a terminator.
    EXPECT_EQ(Frame_Field(login, 7 + LOBBY_USER_ID_FIELD, 21), "twentyone-bytes-long");
    // The account is made under the fixed id.
    Type(ID_ACCOUNT_CONFIRM, "twentyone-bytes-long");
    Type(ID_ACCOUNT_PASSWORD, "twentyone-bytes-long");
    customtest::opened.clear();
    Enter_And_Turn();
    ASSERT_EQ(customtest::opened.size(), 1u);
    EXPECT_EQ(customtest::opened[0].screen, SCREEN_LOBBY_MAIN);
    EXPECT_EQ(Frame_Field(Last_Frame(LOBBY_MSG_NEW_ACCOUNT), 7, LOBBY_USER_ID_FIELD), "arenafan");
}

TEST_F(LoginFlow, EscapeLeavesTheServiceAndShowsTheMainMenu) {
    Open_Login_From_Menu();
    // Off while the login screen is open; leaving by Escape has to turn it on again, or the main
    // menu's command would stay dead.
    EXPECT_EQ(OnlineCommandEnabled, 0);
    Key(1);
    ASSERT_TRUE(Board_Closed());
    Turn();
    EXPECT_EQ(PanelManager.currentId, SCREEN_FRONT_MAIN_MENU);
    EXPECT_EQ(OnlineCommandEnabled, 1);
    testlobby::Bytes stop;
    // The 2 asks for the second message of this type. The first one came when the threads started
    // and was already awaited in Open_Login_From_Menu.
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_THREADS, STATE_WAIT_MS, &stop, 2));
    ASSERT_GE(stop.size(), 8u);
    EXPECT_EQ(stop[7], 1) << "19 {1}: the threads stop";
    EXPECT_TRUE(lobby.WaitReceived(LOBBY_MSG_LOGOUT, STATE_WAIT_MS));
    EXPECT_EQ(Lobby_IsConnected(), 0);
    EXPECT_FALSE(Lobby_ThreadsRunning());
}

TEST_F(LoginFlow, OnlineCommandIsIgnoredWhileTheLoginScreenIsOpen) {
    Open_Login_From_Menu();
    Control* online = Find(ONLINE_COMMAND_ID);
    // Without the control there is nothing to click, so the test is reported as skipped instead of
    // passing without a check.
    if (online == nullptr) GTEST_SKIP() << "the frame shows no online command beside the screen";
    Click(online);
    EXPECT_FALSE(Board_Closed());
    EXPECT_EQ(lobby.Connections(), 1);
}

TEST_F(LoginFlow, NewAccountBackReturnsToLoginAndTabWalksTheFields) {
    Open_Login_From_Menu();
    Key(3, 4);  // Alt+2: new account
    ASSERT_TRUE(Board_Closed());
    Turn();
    ASSERT_EQ(PanelManager.currentId, SCREEN_ONLINE_NEW_ACCOUNT);
    EXPECT_EQ(OnlineCommandEnabled, 0);
    // A field counts as focused when it has a live edit box. A missing control or one that is not
    // an edit field gives false, so a wrong id fails the positive checks.
    auto open = [](u16 id) {
        Control* c = Find(id);
        return c && c->type == CT_EDIT && static_cast<EditControl*>(c)->editBox != nullptr;
    };
    EXPECT_TRUE(open(ID_ACCOUNT_CONFIRM)) << "the confirmation has the focus";
    Key(15);
    EXPECT_TRUE(open(ID_ACCOUNT_CONTACT));
    // The field that was left must lose its edit box, otherwise two fields would count as focused
    // at once.
    EXPECT_FALSE(open(ID_ACCOUNT_CONFIRM));
    // Escape on this screen goes back one step to the login screen, not out of the service as it
    // does there.
    Key(1);
    ASSERT_TRUE(Board_Closed());
    Turn();
    EXPECT_EQ(PanelManager.currentId, SCREEN_ONLINE_LOGIN);
    // Tab moves between the two fields of the login screen.
    EXPECT_TRUE(open(ID_LOGIN_USER));
    Key(15);
    EXPECT_TRUE(open(ID_LOGIN_PASSWORD));
    EXPECT_FALSE(open(ID_LOGIN_USER));
    // The second Tab wraps round from the password to the user id.
    Key(15);
    EXPECT_TRUE(open(ID_LOGIN_USER));
}

}  // namespace
