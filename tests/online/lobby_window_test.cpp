// The lobby main window against the test lobby: its board per tab, the
// once-a-second refresh on the engine clock, leaving the service by the
// button and by a lost connection, the exit's actions per tab and the chat
// line's mute, flood, filter and whisper rules.
#include <algorithm>
#include <cstring>

#include "tests/online/lobby_window_fixture.h"
#include "tests/support/state_wait.h"

namespace lobbywindowtest {
namespace {

// Each row opens a fresh window over stale globals, so the checks hold only if opening itself
// resets them. The games and users tabs share the create-game button; the other two have their
// own.
TEST_F(LobbyWindowTest, TheBoardShowsTheCurrentTabAndTheChatArea) {
    const struct {
        u16 tab;
        u16 button;
    } cases[] = {{LOBBY_TAB_GAMES, ID_LOBBY_CREATE_GAME},
                 {LOBBY_TAB_USERS, ID_LOBBY_CREATE_GAME},
                 {LOBBY_TAB_CHANNELS, ID_LOBBY_CREATE_CHANNEL},
                 {LOBBY_TAB_GUILDS, ID_LOBBY_CREATE_GUILD}};
    for (const auto& c : cases) {
        // The planted values (target 7, disband 1, pane 1) all differ from those expected after
        // opening (-1, 0, 0), so a reset left out of the opening fails here.
        CurrentLobbyTab = c.tab;
        WhisperTarget = 7;
        Lobby_View.guildDisband = 1;
        Lobby_View.activePane = 1;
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
            // The guild controls exist but are hidden. The pointer is asserted first because the
            // next line reads through it.
            ASSERT_NE(Ctrl(id), nullptr) << id;
            EXPECT_EQ(Ctrl(id)->shown, 0) << id;
        }
        // The chat area is the lower view shown, its edit linked to the box.
        EXPECT_EQ(Lobby_View.activePane, 0);
        EXPECT_EQ(Lobby_View.paneControls[0], Ctrl(ID_LOBBY_CHAT_AREA));
        EXPECT_EQ(Lobby_View.paneControls[1], Ctrl(ID_LOBBY_RANKING_VIEW));
        EXPECT_EQ(Ctrl(ID_LOBBY_RANKING_VIEW)->shown, 0);
        EXPECT_EQ(Ctrl(ID_LOBBY_CHAT_EDIT)->link, Ctrl(ID_LOBBY_CHAT_BOX));
        EXPECT_EQ(Lobby_Chat_Board(), board);
        // The board is closed directly, without the exit function, so the main panel pointer and
        // the open flag are cleared by hand before the next row opens its window.
        Close_Panel(board);
        _mainPanel = nullptr;
        Lobby_Set_Open(0);
    }
}

TEST_F(LobbyWindowTest, TheFormsTakeTheirLabelsFromTheMessageTexts) {
    ASSERT_NE(Open_Window(), nullptr);
    std::vector<std::string> labels;
    // The captions are gathered in the table's order after the window has opened, so a caption
    // moved, added or dropped fails the comparison just as a wrong text does. Edit fields are
    // passed over.
    for (const ControlDesc& d : Create_Guild_Pane_Desc)
        if (d.picType == PT_TEXT && d.type != CT_EDIT) labels.emplace_back(d.label);
    EXPECT_EQ(labels, (std::vector<std::string>{GetErrorMsg(4302), GetErrorMsg(4622),
                                                GetErrorMsg(4621), GetErrorMsg(28204)}));
}

TEST_F(LobbyWindowTest, OpeningAsksForThePlayersOwnStanding) {
    Log_In();
    ASSERT_NE(Open_Window(), nullptr);
    testlobby::Bytes asked;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_LADDER_RECORD, STATE_WAIT_MS, &asked));
    // The name is read as a zero-terminated string from byte 8 of the received message, so this
    // also relies on its terminator being sent.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asked.data()) + 8), "alice");
}

TEST_F(LobbyWindowTest, TheGameListIsNotRefreshedUnderACreationForm) {
    Connect_Only();
    CurrentLobbyTab = LOBBY_TAB_GAMES;
    ASSERT_NE(Open_Window(), nullptr);
    // This turn brings the list up to date before the copy is taken, so that a later difference
    // can come only from the announced game.
    Turn(0);
    const std::vector<std::string> before = Rows(ID_LOBBY_TAB_LIST);
    Lobby_View.createFormShown = 1;
    Game_Announced(801, "Dawn Raid");
    // 1100 ms is more than the one-second refresh interval: the list is due for a refresh, and
    // only the form flag holds it back.
    Turn(1100);
    EXPECT_EQ(Rows(ID_LOBBY_TAB_LIST), before);
    Lobby_View.createFormShown = 0;
    // With the flag cleared, a second interval of the same length brings in the game announced
    // earlier. It was held back, not lost.
    Turn(1100);
    const std::vector<std::string> after = Rows(ID_LOBBY_TAB_LIST);
    EXPECT_NE(std::find(after.begin(), after.end(), "Dawn Raid"), after.end());
}

TEST_F(LobbyWindowTest, EscapeLeavesTheServiceForTheMainMenu) {
    Log_In();
    ASSERT_NE(Open_Window(), nullptr);
    InputEvent escape;
    escape.kind = IK_CLOSE;
    pending.push_back(escape);
    // The close event only gives the board the leave button's result. The logout, the stopping of
    // the threads and the choice of the next screen happen in the exit function called below.
    EXPECT_EQ(Lobby_Input_Callback(), 1);
    ASSERT_EQ(Closed_With(), ID_LOBBY_LEAVE);
    // Set to a different type beforehand, so the later check for the network type shows that the
    // exit wrote it.
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    EXPECT_EQ(Exit_Lobby_Panel(), 1);
    EXPECT_EQ(NextPanelId, SCREEN_MAIN_MENU_OF_LOBBY);
    EXPECT_EQ(Lobby_View.lobbyOpen, 0);
    EXPECT_TRUE(lobby.WaitReceived(LOBBY_MSG_LOGOUT, STATE_WAIT_MS));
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
    // The loss is noticed at no fixed turn, so up to 2000 turns run until the board has some
    // result. The assertion after the loop then tells a timeout (0) from a wrong result.
    for (int i = 0; i < 2000 && Closed_With() == 0; ++i) Turn(1);
    ASSERT_EQ(Closed_With(), LOBBY_CONNECTION_LOST);
    Exit_Lobby_Panel();
    EXPECT_EQ(NextPanelId, SCREEN_ERROR_BOX);
    // The box carries the main menu as its argument, where a refused search carries the lobby
    // window: after a loss there is no lobby to return to.
    EXPECT_EQ(NextPanelArgument, SCREEN_MAIN_MENU_OF_LOBBY);
    ASSERT_NE(PanelManager.pendingErrorText, nullptr);
    EXPECT_STREQ(PanelManager.pendingErrorText, GetErrorMsg(28208));
    EXPECT_FALSE(Lobby_ThreadsRunning());

    StartHVNet();
    ASSERT_EQ(Online_Connect(), 1);
    ASSERT_EQ(Lobby_StartThreads(), 1);
    EXPECT_TRUE(LobbyClientFixture::Eventually([&] { return lobby.OpenClients() == 1; }));
    // This count includes the connection that was lost, so 2 in all with 1 open shows that the
    // restart made exactly one new connection.
    EXPECT_EQ(lobby.Connections(), 2);
    EXPECT_EQ(lobby.OpenClients(), 1);
    EXPECT_TRUE(Lobby_ThreadsRunning());
}

TEST_F(LobbyWindowTest, ACapturedMouseHoldsTheWindowOpenWithoutConnection) {
    ASSERT_NE(Open_Window(), nullptr);
    Control* edit = Ctrl(ID_LOBBY_CHAT_EDIT);
    Set_Sub_Panel(edit);
    // There is no connection here, yet the turn ends without a result while the edit holds the
    // capture. The turn returns 0 in both halves of the test, so only the board's result tells
    // them apart.
    EXPECT_EQ(Turn(0), 0);
    EXPECT_EQ(Closed_With(), 0);
    Set_Sub_Panel(nullptr);
    EXPECT_EQ(Turn(0), 0);
    // The loss is put off, not forgotten: the first turn after the release closes the window.
    EXPECT_EQ(Closed_With(), LOBBY_CONNECTION_LOST);
}

// Without entries in the lists: which screen each tab's actions open.
TEST_F(LobbyWindowTest, TheExitRemapsSearchAndOpenByTab) {
    // An errorText of 0 means that no error box is expected. The channel rows 500 and 501 pin a
    // boundary: a search from channel 501 goes back to the lobby window, while one from 500 still
    // ends in error box 28099.
    const struct {
        u16 tab;
        i32 result;
        i32 channel;
        i32 userSearch;
        i32 screen;
        i32 errorText;
    } cases[] = {
        {LOBBY_TAB_GAMES, ID_LOBBY_TAB_SEARCH, 1, 0, SCREEN_ERROR_BOX, 28097},
        {LOBBY_TAB_CHANNELS, ID_LOBBY_TAB_SEARCH, 1, 0, SCREEN_ERROR_BOX, 28099},
        {LOBBY_TAB_CHANNELS, ID_LOBBY_TAB_SEARCH, 501, 0, SCREEN_LOBBY_MAIN, 0},
        {LOBBY_TAB_CHANNELS, ID_LOBBY_TAB_SEARCH, 500, 0, SCREEN_ERROR_BOX, 28099},
        {LOBBY_TAB_GUILDS, ID_LOBBY_TAB_SEARCH, 1, 0, SCREEN_ERROR_BOX, 28098},
        {LOBBY_TAB_GUILDS, ID_LOBBY_SHOW, 1, 0, SCREEN_CONFIRM_JOIN_GUILD, 0},
        // After a user search the guilds tab still acts on guilds.
        {LOBBY_TAB_GUILDS, ID_LOBBY_TAB_SEARCH, 1, 1, SCREEN_ERROR_BOX, 28098},
        {LOBBY_TAB_GUILDS, ID_LOBBY_SHOW, 1, 1, SCREEN_CONFIRM_JOIN_GUILD, 0},
        {LOBBY_TAB_GAMES, ID_LOBBY_USER_SEARCH, 1, 0, SCREEN_ERROR_BOX, 28096},
        // Not in a guild: the guild screen is not opened.
        {LOBBY_TAB_GAMES, ID_LOBBY_GUILD_INFO, 1, 0, SCREEN_LOBBY_MAIN, 0},
    };
    for (const auto& c : cases) {
        CurrentLobbyTab = c.tab;
        UserSearchFlag = c.userSearch;
        Lobby_SetCurrentChannel(c.channel);
        Control* board = Open_Window();
        ASSERT_NE(board, nullptr);
        // The result is written straight into the board in place of a click, so only the exit's
        // mapping from tab and action to screen is under test.
        board->result = c.result;
        // Cleared for each row, since several rows expect the same screen and a value left from
        // the row before would pass.
        NextPanelId = NO_PANEL;
        PanelManager.pendingErrorText = nullptr;
        Exit_Lobby_Panel();
        const std::string row = std::to_string(c.tab) + " " + std::to_string(c.result) + " " +
                                std::to_string(c.channel);
        EXPECT_EQ(NextPanelId, c.screen) << row;
        if (c.errorText) {
            ASSERT_NE(PanelManager.pendingErrorText, nullptr) << row;
            EXPECT_STREQ(PanelManager.pendingErrorText, GetErrorMsg(c.errorText)) << row;
            EXPECT_EQ(NextPanelArgument, SCREEN_LOBBY_MAIN) << row;
        }
    }
}

TEST_F(LobbyWindowTest, AUserSearchOverUsersOpensTheSearchScreen) {
    Log_In();
    Online_UserCount();
    // The count must be above zero before the exit runs: with no users, the same action ends in
    // error box 28096, as the table in the test above shows.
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
        // The second and third rows expect the same message, so without this clearing the third
        // would pass on the text left by the second.
        Popup_Message[0] = 0;
        Control* board = Open_Window();
        ASSERT_NE(board, nullptr);
        board->result = LOBBY_CREATE_FORM_GUILD;
        Exit_Lobby_Panel();
        if (c.message) {
            EXPECT_EQ(std::string(Popup_Message), c.message) << c.name;
            EXPECT_EQ(NextPanelId, SCREEN_MESSAGE_POPUP);
            EXPECT_EQ(NextPanelArgument, SCREEN_LOBBY_MAIN);
        } else {
            EXPECT_EQ(NextPanelId, SCREEN_LOBBY_MAIN);
        }
    }
    // One message for four rows: the three refused forms sent nothing, and the last one was sent
    // because its passwords differ only in the eleventh character, "a" against "b".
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
    // The state is compared with a channel id: it must have moved off the default channel by the
    // time the exit returns.
    EXPECT_NE(Lobby_GetState(), testlobby::DEFAULT_CHANNEL);
    char name[LOBBY_NAME_FIELD];
    // The name may become available later than the channel change, so it is polled for. The buffer
    // is read only after a call has reported success.
    ASSERT_TRUE(LobbyClientFixture::Eventually([&] { return Get_Current_Channel_Name(name); }));
    EXPECT_STREQ(name, "Night Owls");
}

// A taken name: the service's refusal number goes into the text's "%d".
TEST_F(LobbyWindowTest, ARefusedGuildShowsTheRefusalNumber) {
    Log_In();
    // The form satisfies the local checks, with a name and two equal passwords, so the request
    // goes out and the refusal comes from the service.
    std::snprintf(Lobby_View.guildName, LOBBY_TEXT_SIZE, "Iron Hand");
    std::snprintf(Lobby_View.guildPassword, LOBBY_TEXT_SIZE, "secret");
    std::snprintf(Lobby_View.guildRepeat, LOBBY_TEXT_SIZE, "secret");
    Control* board = Open_Window();
    ASSERT_NE(board, nullptr);
    board->result = LOBBY_CREATE_FORM_GUILD;
    Exit_Lobby_Panel();
    EXPECT_EQ(std::string(Popup_Message), std::string("Guild refused (28) ") + GetErrorMsg(28237));
    EXPECT_EQ(NextPanelId, SCREEN_MESSAGE_POPUP);
}

// A user who arrives shows in the list at the next second of the engine
// clock, not before.
TEST_F(LobbyWindowTest, ListsRefreshOncePerEngineClockSecond) {
    Connect_Only();
    Lobby_SetCurrentChannel(testlobby::DEFAULT_CHANNEL);
    ASSERT_NE(Open_Window(), nullptr);
    // The first refresh is used up before the user arrives. Without this turn, the next one could
    // list "zed" at once.
    Turn(0);
    User_Arrives(2101, "zed");
    // Thirty-one turns of 31 ms stay within the second of 32 frames.
    for (int i = 0; i < 31; ++i) Turn(31);
    // 31 turns of 31 ms make 961 ms, just short of the second. Two more make 1023 ms and pass it.
    EXPECT_TRUE(Rows(ID_LOBBY_USER_LIST).empty());
    // The 33rd frame passes it.
    Turn(31);
    Turn(31);
    EXPECT_EQ(Rows(ID_LOBBY_USER_LIST), std::vector<std::string>{"zed"});
    User_Arrives(2102, "amy");
    // 20 turns add 620 ms, too little for another refresh. The 15 after them bring the sum to 1085
    // ms.
    for (int i = 0; i < 20; ++i) Turn(31);
    EXPECT_EQ(Rows(ID_LOBBY_USER_LIST), std::vector<std::string>{"zed"});
    for (int i = 0; i < 15; ++i) Turn(31);
    std::vector<std::string> rows = Rows(ID_LOBBY_USER_LIST);
    // Sorted because the test fixes who is listed, not in which order.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"amy", "zed"}));
}

// The window's chat edit is linked to its chat box: a typed line shows
// there and reaches the channel.
TEST_F(LobbyWindowTest, ALineTypedInTheWindowIsShownAndSent) {
    Log_In();
    ASSERT_NE(Open_Window(), nullptr);
    Say("hello all");
    EXPECT_EQ(Last_Chat_Line(), "Alia> hello all");
    testlobby::Bytes line;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_CHAT, STATE_WAIT_MS, &line));
    const std::string bytes(line.begin(), line.end());
    // The text is searched for in the whole message, so the test does not depend on where the line
    // lies in it.
    EXPECT_NE(bytes.find("hello all"), std::string::npos);
}

TEST_F(LobbyWindowTest, TheThirdFloodMutesTheWindowsChatForFiveMinutes) {
    Connect_Only();
    ASSERT_NE(Open_Window(), nullptr);
    Say("one");
    const std::string muted = std::string(GetErrorMsg(28210)) + " " + GetErrorMsg(28211);
    // Each line follows the one before by 100 ms and counts as a flood. The first two bring a
    // warning; the third brings the mute text and its duration.
    for (int flood = 1; flood <= 3; ++flood) {
        Platform_Clock_Advance(100);
        Say("again");
        EXPECT_EQ(Last_Chat_Line(), flood < 3 ? GetErrorMsg(28212) : muted) << flood;
    }
    // The clock has not moved since the third flood, so this is the very time from which the mute
    // was counted.
    const u32 mutedAt = timeGetTime();
    EXPECT_EQ(ChatMuteUntil, mutedAt + 300000);
    Platform_Clock_Set(mutedAt + 299999);
    Say("still muted");
    EXPECT_EQ(Last_Chat_Line(), GetErrorMsg(28210));
    // The mute ends when the clock reaches its limit, not one millisecond after. The line refused
    // 1 ms earlier does not make this one a flood.
    Platform_Clock_Set(mutedAt + 300000);
    Say("free again");
    EXPECT_EQ(Last_Chat_Line(), "Alia> free again");
}

// A letter typed into the chat also arrives as a command code: it must not
// click the control registered to that slot (here the leave button).
TEST_F(LobbyWindowTest, TypedLettersNeverClickARegisteredSlotWhileTheChatIsOpen) {
    Connect_Only();
    constexpr i32 SLOT = 16;
    Register_Ctrl_Slot(SLOT, ID_LOBBY_LEAVE);
    ASSERT_NE(Open_Window(), nullptr);
    auto* edit = static_cast<EditControl*>(Ctrl(ID_LOBBY_CHAT_EDIT));
    // The chat entry is open as soon as the window is, without a click.
    ASSERT_NE(edit->editBox, nullptr);
    InputEvent letter;
    letter.kind = SLOT;
    pending.push_back(letter);
    // The callback returns 1 whether or not the slot is clicked, so the board's result is what
    // tells the two cases apart.
    EXPECT_EQ(Lobby_Input_Callback(), 1);
    EXPECT_EQ(Closed_With(), 0);
    EXPECT_NE(edit->editBox, nullptr) << "the chat entry stays open";
    // Without an open entry the code is the slot's hot-key click.
    pending.push_back(uitest::Event(IK_LEFT_DOWN, 400, 400));
    pending.push_back(uitest::Event(IK_LEFT_UP, 400, 400));
    // Two calls for the two queued events, the press and the release.
    Lobby_Input_Callback();
    Lobby_Input_Callback();
    ASSERT_EQ(edit->editBox, nullptr) << "a click beside the entry closes it";
    pending.push_back(letter);
    EXPECT_EQ(Lobby_Input_Callback(), 1);
    EXPECT_EQ(Closed_With(), ID_LOBBY_LEAVE);
    // The slot table outlives the window, so the registration is removed before other tests run.
    Clear_Ctrl_Table();
}

}  // namespace
}  // namespace lobbywindowtest
