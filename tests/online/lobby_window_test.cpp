// The lobby main window against the test lobby: its board per tab, the
// once-a-second refresh on the engine clock, leaving the service by the
// button and by a lost connection, the exit's actions per tab and the chat
// line's mute, flood, filter and whisper rules.
#include <cstring>

#include "tests/online/lobby_window_fixture.h"

namespace lobbywindowtest {
namespace {

TEST_F(LobbyWindowTest, TheTabHeadingHoldsTheCurrentTabsCreateButton) {
    const struct {
        u16 tab;
        u16 button;
    } cases[] = {{LOBBY_TAB_GAMES, ID_LOBBY_CREATE_GAME},
                 {LOBBY_TAB_USERS, ID_LOBBY_CREATE_GAME},
                 {LOBBY_TAB_CHANNELS, ID_LOBBY_CREATE_CHANNEL},
                 {LOBBY_TAB_GUILDS, ID_LOBBY_CREATE_GUILD}};
    for (const auto& c : cases) {
        CurrentLobbyTab = c.tab;
        WhisperTarget = 7;
        Lobby_View.guildDisband = 1;
        Control* board = Open_Window();
        ASSERT_NE(board, nullptr);
        Control* heading = Ctrl(ID_LOBBY_TAB_HEADING);
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(heading->FirstChild(), nullptr);
        EXPECT_EQ(heading->FirstChild()->id, c.button) << c.tab;
        EXPECT_EQ(WhisperTarget, -1);
        EXPECT_EQ(Lobby_View.lobbyOpen, 1);
        EXPECT_EQ(Lobby_View.guildDisband, 0);
        for (u16 id : {ID_LOBBY_GUILD_LEAVE, ID_LOBBY_GUILD_INFO, ID_LOBBY_GUILD_EXPEL}) {
            ASSERT_NE(Ctrl(id), nullptr) << id;
            EXPECT_EQ(Ctrl(id)->shown, 0) << id;
        }
        EXPECT_EQ(calls, (std::vector<std::string>{"init", "title forced"}));
        calls.clear();
        Close_Panel(board);
    }
}

TEST_F(LobbyWindowTest, OpeningAsksForThePlayersOwnStanding) {
    Log_In();
    ASSERT_NE(Open_Window(), nullptr);
    testlobby::Bytes asked;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_LADDER_RECORD, 2000, &asked));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asked.data()) + 8), "alice");
}

TEST_F(LobbyWindowTest, ListsRefreshOncePerEngineClockSecond) {
    Connect_Only();
    CurrentLobbyTab = LOBBY_TAB_CHANNELS;
    ASSERT_NE(Open_Window(), nullptr);
    Turn(0);
    calls.clear();
    // Thirty-one turns of 31 ms stay within the second of 32 frames.
    for (int i = 0; i < 31; ++i) Turn(31);
    EXPECT_TRUE(calls.empty());
    // The 33rd frame passes it: one refresh, then none for another second.
    Turn(31);
    Turn(31);
    EXPECT_EQ(calls, (std::vector<std::string>{"users", "channels", "title"}));
    calls.clear();
    for (int i = 0; i < 20; ++i) Turn(31);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LobbyWindowTest, TheGameListIsNotRefreshedUnderACreationForm) {
    Connect_Only();
    CurrentLobbyTab = LOBBY_TAB_GAMES;
    ASSERT_NE(Open_Window(), nullptr);
    Lobby_View.createFormShown = 1;
    Turn(0);
    calls.clear();
    Turn(1100);
    EXPECT_EQ(calls, (std::vector<std::string>{"users", "title"}));
}

TEST_F(LobbyWindowTest, EscapeLeavesTheServiceForTheMainMenu) {
    Log_In();
    ASSERT_NE(Open_Window(), nullptr);
    InputEvent escape;
    escape.kind = IK_CLOSE;
    pending.push_back(escape);
    EXPECT_EQ(Lobby_Input_Callback(), 1);
    ASSERT_EQ(Closed_With(), ID_LOBBY_LEAVE);
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    EXPECT_EQ(Exit_Lobby_Panel(), 1);
    EXPECT_EQ(NextPanelId, SCREEN_MAIN_MENU_OF_LOBBY);
    EXPECT_EQ(Lobby_View.lobbyOpen, 0);
    EXPECT_TRUE(lobby.WaitReceived(LOBBY_MSG_LOGOUT, 2000));
    EXPECT_FALSE(Lobby_ThreadsRunning());
    EXPECT_EQ(Lobby_IsConnected(), 0);
    EXPECT_EQ(GetGameInfoManager()->gameType, GAME_NETWORK);
    EXPECT_EQ(GetGameInfoManager()->subType, 0);
}

// The lost connection leaves the service as the leave button does: the
// next online start holds one connection, read by one receive thread.
TEST_F(LobbyWindowTest, ALostConnectionShowsItsBoxAndANewStartHoldsOneConnection) {
    Log_In();
    ASSERT_NE(Open_Window(), nullptr);
    lobby.CloseClient();
    for (int i = 0; i < 2000 && Closed_With() == 0; ++i) Turn(1);
    ASSERT_EQ(Closed_With(), LOBBY_CONNECTION_LOST);
    Exit_Lobby_Panel();
    EXPECT_EQ(NextPanelId, SCREEN_ERROR_BOX);
    EXPECT_EQ(NextPanelArgument, SCREEN_MAIN_MENU_OF_LOBBY);
    ASSERT_NE(PanelManager.pendingErrorText, nullptr);
    EXPECT_STREQ(PanelManager.pendingErrorText, GetErrorMsg(28208));
    EXPECT_FALSE(Lobby_ThreadsRunning());

    StartHVNet();
    ASSERT_EQ(Online_Connect(), 1);
    ASSERT_EQ(Lobby_StartThreads(), 1);
    EXPECT_TRUE(LobbyClientFixture::Eventually([&] { return lobby.OpenClients() == 1; }));
    EXPECT_EQ(lobby.Connections(), 2);
    EXPECT_EQ(lobby.OpenClients(), 1);
    EXPECT_TRUE(Lobby_ThreadsRunning());
}

TEST_F(LobbyWindowTest, ACapturedMouseHoldsTheWindowOpenWithoutConnection) {
    ASSERT_NE(Open_Window(), nullptr);
    Control* edit = Ctrl(ID_LOBBY_CHAT_EDIT);
    Set_Sub_Panel(edit);
    EXPECT_EQ(Turn(0), 0);
    EXPECT_EQ(Closed_With(), 0);
    Set_Sub_Panel(nullptr);
    EXPECT_EQ(Turn(0), 0);
    EXPECT_EQ(Closed_With(), LOBBY_CONNECTION_LOST);
}

// Without entries in the lists: which screen each tab's actions open.
TEST_F(LobbyWindowTest, TheExitRemapsSearchAndOpenByTab) {
    const struct {
        u16 tab;
        i32 result;
        i32 channel;
        i32 userSearch;
        i32 screen;
        i32 errorText;
        const char* call;
    } cases[] = {
        {LOBBY_TAB_GAMES, ID_LOBBY_TAB_SEARCH, 1, 0, SCREEN_ERROR_BOX, 28097, ""},
        {LOBBY_TAB_GAMES, ID_LOBBY_SHOW, 1, 0, NO_PANEL, 0, "join game"},
        {LOBBY_TAB_CHANNELS, ID_LOBBY_TAB_SEARCH, 1, 0, SCREEN_ERROR_BOX, 28099, ""},
        {LOBBY_TAB_CHANNELS, ID_LOBBY_TAB_SEARCH, 501, 0, SCREEN_LOBBY_MAIN, 0, ""},
        {LOBBY_TAB_CHANNELS, ID_LOBBY_TAB_SEARCH, 500, 0, SCREEN_ERROR_BOX, 28099, ""},
        {LOBBY_TAB_GUILDS, ID_LOBBY_TAB_SEARCH, 1, 0, SCREEN_ERROR_BOX, 28098, ""},
        {LOBBY_TAB_GUILDS, ID_LOBBY_SHOW, 1, 0, SCREEN_CONFIRM_JOIN_GUILD, 0, ""},
        // After a user search the guilds tab still acts on guilds.
        {LOBBY_TAB_GUILDS, ID_LOBBY_TAB_SEARCH, 1, 1, SCREEN_ERROR_BOX, 28098, ""},
        {LOBBY_TAB_GUILDS, ID_LOBBY_SHOW, 1, 1, SCREEN_CONFIRM_JOIN_GUILD, 0, ""},
        {LOBBY_TAB_GAMES, ID_LOBBY_USER_SEARCH, 1, 0, SCREEN_ERROR_BOX, 28096, ""},
        {LOBBY_TAB_GAMES, LOBBY_HOST_FORM_GAME, 1, 0, NO_PANEL, 0, "host game"},
        {LOBBY_TAB_GAMES, ID_LOBBY_GUILD_INFO, 1, 0, SCREEN_LOBBY_MAIN, 0, ""},
    };
    for (const auto& c : cases) {
        CurrentLobbyTab = c.tab;
        UserSearchFlag = c.userSearch;
        Lobby_SetCurrentChannel(c.channel);
        Control* board = Open_Window();
        ASSERT_NE(board, nullptr);
        board->result = c.result;
        NextPanelId = NO_PANEL;
        PanelManager.pendingErrorText = nullptr;
        calls.clear();
        Exit_Lobby_Panel();
        const std::string row = std::to_string(c.tab) + " " + std::to_string(c.result) + " " +
                                std::to_string(c.channel);
        EXPECT_EQ(NextPanelId, c.screen) << row;
        if (c.errorText) {
            ASSERT_NE(PanelManager.pendingErrorText, nullptr) << row;
            EXPECT_STREQ(PanelManager.pendingErrorText, GetErrorMsg(c.errorText)) << row;
            EXPECT_EQ(NextPanelArgument, SCREEN_LOBBY_MAIN) << row;
        }
        if (c.call[0])
            EXPECT_EQ(calls, std::vector<std::string>{c.call}) << row;
        else
            EXPECT_TRUE(calls.empty()) << row;
    }
}

TEST_F(LobbyWindowTest, AUserSearchOverUsersOpensTheSearchScreen) {
    Log_In();
    Online_UserCount();
    ASSERT_TRUE(LobbyClientFixture::Eventually([] { return Online_UserCount() > 0; }));
    Control* board = Open_Window();
    ASSERT_NE(board, nullptr);
    board->result = ID_LOBBY_USER_SEARCH;
    Exit_Lobby_Panel();
    EXPECT_EQ(NextPanelId, SCREEN_LOBBY_SEARCH);
    EXPECT_EQ(UserSearchFlag, 1);
}

TEST_F(LobbyWindowTest, TheGuildFormRefusesBadInputWithoutSending) {
    Log_In();
    const struct {
        const char* name;
        const char* password;
        const char* repeat;
        const char* message;
    } cases[] = {
        {"", "secret", "secret", "Please Input Correct Guild Name!"},
        {"Wolves", "", "", "Please Input Correct Password!"},
        {"Wolves", "secret", "secreT", "Please Input Correct Password!"},
        // Only the first ten characters of each count.
        {"Wolves", "0123456789a", "0123456789b", nullptr},
    };
    for (const auto& c : cases) {
        std::snprintf(Lobby_View.guildName, LOBBY_TEXT_SIZE, "%s", c.name);
        std::snprintf(Lobby_View.guildPassword, LOBBY_TEXT_SIZE, "%s", c.password);
        std::snprintf(Lobby_View.guildRepeat, LOBBY_TEXT_SIZE, "%s", c.repeat);
        message.clear();
        Control* board = Open_Window();
        ASSERT_NE(board, nullptr);
        board->result = LOBBY_CREATE_FORM_GUILD;
        Exit_Lobby_Panel();
        if (c.message) {
            EXPECT_EQ(message, c.message) << c.name;
            EXPECT_EQ(NextPanelId, SCREEN_MESSAGE_POPUP_OF_LOBBY);
            EXPECT_EQ(NextPanelArgument, SCREEN_LOBBY_MAIN);
        }
    }
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_CREATE_GUILD), 1);
}

TEST_F(LobbyWindowTest, ACreatedChannelIsEntered) {
    Log_In();
    std::snprintf(Lobby_View.channelName, LOBBY_TEXT_SIZE, "Night Owls");
    Control* board = Open_Window();
    ASSERT_NE(board, nullptr);
    board->result = LOBBY_CREATE_FORM_CHANNEL;
    Exit_Lobby_Panel();
    EXPECT_EQ(NextPanelId, SCREEN_LOBBY_MAIN);
    EXPECT_NE(Lobby_GetState(), testlobby::DEFAULT_CHANNEL);
    char name[LOBBY_NAME_FIELD];
    ASSERT_TRUE(LobbyClientFixture::Eventually([&] { return Get_Current_Channel_Name(name); }));
    EXPECT_STREQ(name, "Night Owls");
}

TEST_F(LobbyWindowTest, ALineIsEchoedWithThePlayersNameAndSent) {
    Connect_Only();
    ASSERT_NE(Open_Window(), nullptr);
    Say("hello all");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Alia> hello all");
    EXPECT_EQ(shown[0].colour, 0);
    EXPECT_EQ(sentLines, std::vector<std::string>{"hello all"});
}

TEST_F(LobbyWindowTest, WhispersAreMarkedAndNeverGoToOneself) {
    Connect_Only();
    std::snprintf(LoginUserId, sizeof LoginUserId, "alice");
    ASSERT_NE(Open_Window(), nullptr);
    WhisperTarget = 2001;
    targetName = "bob";
    Say("psst");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "[to: bob] psst");
    EXPECT_EQ(shown[0].colour, 1);
    Platform_Clock_Advance(6000);
    targetName = "ALICE";
    Say("to me");
    EXPECT_EQ(Texts().back(), GetErrorMsg(28115));
    EXPECT_EQ(sentLines, std::vector<std::string>{"psst"});
    // A target that left the channel is forgotten.
    Platform_Clock_Advance(6000);
    targetName.clear();
    Say("anyone");
    EXPECT_EQ(WhisperTarget, -1);
    EXPECT_EQ(Texts().back(), "Alia> anyone");
}

TEST_F(LobbyWindowTest, TheThirdFloodMutesForExactlyFiveMinutes) {
    Connect_Only();
    ASSERT_NE(Open_Window(), nullptr);
    Say("one");
    const std::string muted = std::string(GetErrorMsg(28210)) + " " + GetErrorMsg(28211);
    for (int flood = 1; flood <= 3; ++flood) {
        Platform_Clock_Advance(100);
        Say("again");
        EXPECT_EQ(Texts().back(), flood < 3 ? GetErrorMsg(28212) : muted) << flood;
    }
    const u32 mutedAt = timeGetTime();
    EXPECT_EQ(ChatMuteUntil, mutedAt + 300000);
    Platform_Clock_Set(mutedAt + 299999);
    Say("still muted");
    EXPECT_EQ(Texts().back(), GetErrorMsg(28210));
    Platform_Clock_Set(mutedAt + 300000);
    Say("free again");
    EXPECT_EQ(Texts().back(), "Alia> free again");
    EXPECT_EQ(sentLines, (std::vector<std::string>{"one", "free again"}));
}

TEST_F(LobbyWindowTest, TheEleventhFilteredLineMutes) {
    Connect_Only();
    ASSERT_NE(Open_Window(), nullptr);
    for (int n = 1; n <= 11; ++n) {
        Platform_Clock_Advance(1000);
        Say("you rude thing");
        if (n < 11) EXPECT_EQ(Texts().back(), GetErrorMsg(28210)) << n;
    }
    EXPECT_EQ(Texts().back(), std::string(GetErrorMsg(28210)) + " " + GetErrorMsg(28211));
    EXPECT_EQ(ChatMuteUntil, timeGetTime() + 300000);
    EXPECT_TRUE(sentLines.empty());
}

// The echo of a long line to a long name is cut to 355 bytes; the line
// itself goes out whole.
TEST_F(LobbyWindowTest, ALongEchoIsCutTo355Bytes) {
    Connect_Only();
    ASSERT_NE(Open_Window(), nullptr);
    WhisperTarget = 2001;
    targetName = std::string(250, 'n');
    const std::string line(256, 'x');
    Say(line.c_str());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.size(), 355u);
    EXPECT_EQ(shown[0].text.rfind("[to: nnn", 0), 0u);
    ASSERT_EQ(sentLines.size(), 1u);
    EXPECT_GT(sentLines[0].size(), 100u);
    EXPECT_EQ(line.rfind(sentLines[0], 0), 0u) << "what the edit took, uncut";
}

// A taken name: the service's refusal number goes into the text's "%d".
TEST_F(LobbyWindowTest, ARefusedGuildShowsTheRefusalNumber) {
    Log_In();
    std::snprintf(Lobby_View.guildName, LOBBY_TEXT_SIZE, "Iron Hand");
    std::snprintf(Lobby_View.guildPassword, LOBBY_TEXT_SIZE, "secret");
    std::snprintf(Lobby_View.guildRepeat, LOBBY_TEXT_SIZE, "secret");
    Control* board = Open_Window();
    ASSERT_NE(board, nullptr);
    board->result = LOBBY_CREATE_FORM_GUILD;
    Exit_Lobby_Panel();
    EXPECT_EQ(message, std::string("Guild refused (28) ") + GetErrorMsg(28237));
    EXPECT_EQ(NextPanelId, SCREEN_MESSAGE_POPUP_OF_LOBBY);
}

}  // namespace
}  // namespace lobbywindowtest
