// The main-menu commands: the screen each asks for, the game type,
// connection kind and map folder they choose, the network session they end,
// the Internet command's updater and lobby connection, and the ids they
// leave to the screen.
#include "tests/screens/front_frame_fixture.h"

using namespace frametest;

namespace {

using Asked = std::vector<std::string>;

// Runs MainMenu_Command and checks the globals it leaves for the front end: next panel and
// argument, loop state, game type and network set-up. Outside services such as the credits, the
// session and the updater are hooks that write their names into asked, so comparing that list
// checks both which were called and in what order. The tables here give one expected outcome per
// row. These globals outlive a command, so the loops set the ones they depend on before a call and
// clear the requested panel after it.
struct CommandRow {
    i32 id;
    i32 next;
    i32 argument;
    i32 loopState;
    i32 gameType;
    i32 connectionKind;
    const char* mapFolder;
    Asked asked;
};

TEST_F(FrameTest, EachCommandAsksForItsScreen) {
    constexpr i32 STAY = 17;  // the screen open while the command runs
    const CommandRow rows[] = {
        {CMD_LOAD_GAME, SCREEN_LOAD_GAME, 1, LOOP_NEW_GAME, GAME_NONE, CONNECT_ONLINE, "", {}},
        {CMD_QUIT, NO_PANEL, 0, LOOP_QUIT, GAME_NONE, CONNECT_ONLINE, "", {}},
        {CMD_SKIRMISH,
         SCREEN_SKIRMISH,
         0,
         LOOP_NEW_GAME,
         GAME_SKIRMISH,
         CONNECT_COMPUTER,
         ".\\Map",
         {}},
        {CMD_CREDITS,
         SCREEN_MAIN_MENU,
         0,
         LOOP_NEW_GAME,
         GAME_NONE,
         CONNECT_ONLINE,
         "",
         {"credits"}},
        {CMD_HOME_PAGE, STAY, 5, LOOP_NEW_GAME, GAME_NONE, CONNECT_ONLINE, "", {"home page"}},
        {CMD_EARNED_MOVIES,
         SCREEN_MAIN_MENU,
         0,
         LOOP_NEW_GAME,
         GAME_NONE,
         CONNECT_ONLINE,
         "",
         {"earned movies"}},
        {CMD_CAMPAIGN, SCREEN_CAMPAIGN, 0, LOOP_NEW_GAME, GAME_NONE, CONNECT_ONLINE, "", {}},
        {CMD_NETWORK, SCREEN_NETWORK, 0, LOOP_NEW_GAME, GAME_NETWORK, CONNECT_ONLINE, ".\\Map", {}},
        {CMD_OPTIONS, SCREEN_OPTIONS, 0, LOOP_NEW_GAME, GAME_NONE, CONNECT_ONLINE, "", {}},
        {CMD_HERO_PAGE, STAY, 5, LOOP_NEW_GAME, GAME_NONE, CONNECT_ONLINE, "", {"hero page"}},
    };
    // Chat, recipients and front-end modes are given values other than their defaults before every
    // command, so the checks below see a real reset and not a state that was clean already.
    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.id);
        GetGameInfoManager()->gameType = GAME_NONE;
        Net_Setup = NetSetupRecord{};
        asked.clear();
        Set_Chat_Mode(CHAT_TO_ALLIES);
        Chat_Recipients[3] = 2;
        Set_Front_End_Modes(1, 2, 1);
        // The two page commands keep the open screen: they ask for this panel again with its
        // argument, 17 and 5. The other commands must not pick up either value.
        PanelManager.currentId = STAY;
        PanelManager.currentArgument = 5;

        EXPECT_EQ(MainMenu_Command(row.id), 1);
        EXPECT_EQ(NextPanelId, row.next);
        EXPECT_EQ(NextPanelArgument, row.argument);
        // Quitting is the one row that changes the loop state, and it asks for no panel.
        EXPECT_EQ(GameLoopState, row.loopState);
        EXPECT_EQ(GetGameInfoManager()->gameType, row.gameType);
        EXPECT_EQ(GetGameInfoManager()->subType, 0);
        EXPECT_EQ(Net_Setup.connectionKind, row.connectionKind);
        EXPECT_STREQ(Net_Setup.mapFolder, row.mapFolder);
        EXPECT_EQ(asked, row.asked);
        EXPECT_TRUE(Chat_Reset());
        // The combined value is 0 only if all three modes are 0.
        EXPECT_EQ(Front_End_Modes[0] | Front_End_Modes[1] | Front_End_Modes[2], 0);
        // Cleared by hand, since no panel turn runs here to use up the request.
        NextPanelId = NO_PANEL;
        NextPanelArgument = 0;
        GameLoopState = LOOP_NEW_GAME;
    }
}

TEST_F(FrameTest, CampaignCommandShowsWhatTheCampaignChoiceGives) {
    // The hook decides which screen follows the campaign command, here the briefing instead of the
    // campaign screen expected in the table above.
    Front_Frame_Hooks.nextCampaignMission = [] { return SCREEN_BRIEFING; };
    EXPECT_EQ(MainMenu_Command(CMD_CAMPAIGN), 1);
    EXPECT_EQ(NextPanelId, SCREEN_BRIEFING);
}

TEST_F(FrameTest, UnknownIdIsLeftToTheScreen) {
    for (i32 id : {RESULT_NO_CHOICE, 0, 1406, 1409, 1410, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(MainMenu_Command(id), 0);
        // An unknown id returns 0 before the shared chat reset, so mode and recipients keep what
        // they held. A screen can therefore pass on any result and handle it itself when it gets
        // 0.
        EXPECT_EQ(Get_Chat_Mode(), CHAT_TO_ALLIES);
        EXPECT_EQ(Chat_Recipients[0], 4);
        EXPECT_EQ(NextPanelId, NO_PANEL);
        EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    }
}

TEST_F(FrameTest, OnlyGameCommandsEndAnOpenNetworkSession) {
    sessionIsOpen = 1;
    const struct {
        i32 id;
        i32 connectionKind;
        Asked asked;
    } rows[] = {
        {CMD_OPTIONS, CONNECT_ONLINE, {}},
        {CMD_CREDITS, CONNECT_ONLINE, {"credits"}},
        {CMD_LOAD_GAME, CONNECT_ONLINE, {"close session", "leave game"}},
        {CMD_LOAD_GAME, CONNECT_COMPUTER, {"close session"}},
        {CMD_NETWORK, CONNECT_COMPUTER, {"close session"}},
        {CMD_CAMPAIGN, CONNECT_COMPUTER, {"close session"}},
        {CMD_SKIRMISH, CONNECT_ONLINE, {"close session", "leave game"}},
    };
    // Leaving the online game follows closing the session, and only when the connection kind was
    // online before the command. Skirmish from an online kind still leaves the game although it
    // selects the computer kind itself; network from a computer kind does not. The old kind must
    // be read before the new one is written.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        asked.clear();
        Net_Setup.connectionKind = row.connectionKind;
        EXPECT_EQ(MainMenu_Command(row.id), 1);
        EXPECT_EQ(asked, row.asked);
    }
    // Without a session nothing is closed.
    sessionIsOpen = 0;
    asked.clear();
    MainMenu_Command(CMD_LOAD_GAME);
    EXPECT_TRUE(asked.empty());
}

TEST_F(FrameTest, InternetCommandUpdatesOrConnects) {
    // The full sequence of a good connection: version check, lobby client, connection, and the
    // lobby threads last, once connected.
    const Asked CONNECTED = {"version", "lobby client", "connect", "lobby threads"};
    const struct {
        const char* name;
        i32 current, server, updaterStarts;
        // The answers to the connection attempts in order. {0, 1} fails once and then connects;
        // after {0, 0} there is no third attempt and the failure screen follows.
        std::vector<i32> connects;
        Asked asked;
        i32 next;
        i32 loopState;
        // False for the rows that quit: these end before the chat reset, so the mode set in the
        // loop is still there.
        bool chatReset;
    } rows[] = {
        {"current, connected", 1, 1, 1, {1}, CONNECTED, SCREEN_LOGIN, LOOP_NEW_GAME, true},
        {"second try connects",
         1,
         1,
         1,
         {0, 1},
         {"version", "lobby client", "connect", "connect", "lobby threads"},
         SCREEN_LOGIN,
         LOOP_NEW_GAME,
         true},
        {"two failures",
         1,
         1,
         1,
         {0, 0},
         {"version", "lobby client", "connect", "connect"},
         SCREEN_ONLINE_FAILED,
         LOOP_NEW_GAME,
         true},
        {"outdated, updater runs",
         0,
         1,
         1,
         {1},
         {"version", "update server", "updater 10.0.1.2"},
         NO_PANEL,
         LOOP_QUIT,
         false},
        {"outdated, no updater",
         0,
         1,
         0,
         {1},
         {"version", "update server", "updater 10.0.1.2", "lobby client", "connect",
          "lobby threads"},
         SCREEN_LOGIN,
         LOOP_NEW_GAME,
         true},
        {"outdated, no update server",
         0,
         0,
         1,
         {1},
         {"version", "update server"},
         NO_PANEL,
         LOOP_QUIT,
         false},
    };
    // An outdated version ends in one of three ways. If the updater starts, the program quits to
    // let it run; if no update server is found, it quits as well; if the server is found but the
    // updater does not start, the command goes on to the lobby as with a current version.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        versionCurrent = row.current;
        updateServer = row.server;
        updaterStarts = row.updaterStarts;
        connectAnswers = row.connects;
        asked.clear();
        Set_Chat_Mode(CHAT_TO_ALLIES);
        Net_Setup = NetSetupRecord{};
        // Starts from the computer kind so that the switch to online shows, which is expected even
        // in the rows that quit.
        Net_Setup.connectionKind = CONNECT_COMPUTER;

        EXPECT_EQ(MainMenu_Command(CMD_INTERNET), 1);
        EXPECT_EQ(asked, row.asked);
        EXPECT_EQ(NextPanelId, row.next);
        EXPECT_EQ(GameLoopState, row.loopState);
        EXPECT_EQ(Chat_Reset(), row.chatReset);
        EXPECT_EQ(GetGameInfoManager()->gameType, GAME_NETWORK);
        EXPECT_EQ(Net_Setup.connectionKind, CONNECT_ONLINE);
        EXPECT_STREQ(Net_Setup.mapFolder, ".\\Map");
        NextPanelId = NO_PANEL;
        GameLoopState = LOOP_NEW_GAME;
    }
}

TEST_F(FrameTest, EmptyHooksAnswerAsTheMissingServicesDo) {
    // Replaces the recording hooks of the fixture with empty ones, so each command has to fall
    // back on its built-in answer.
    Front_Frame_Hooks = FrontFrameHooks{};
    // The version counts as current and the lobby cannot be reached.
    EXPECT_EQ(MainMenu_Command(CMD_INTERNET), 1);
    EXPECT_EQ(NextPanelId, SCREEN_ONLINE_FAILED);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    // Without a hook to choose a mission the command asks for the campaign screen itself.
    EXPECT_EQ(MainMenu_Command(CMD_CAMPAIGN), 1);
    EXPECT_EQ(NextPanelId, SCREEN_CAMPAIGN);
    // Credits that cannot be played still lead back to the main menu.
    EXPECT_EQ(MainMenu_Command(CMD_CREDITS), 1);
    EXPECT_EQ(NextPanelId, SCREEN_MAIN_MENU);
}

}  // namespace
