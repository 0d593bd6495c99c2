// The lobby search screen (28) against the test lobby's lists: the typed
// name upper-cased, searched in the list the lobby window chose, and the
// screen that follows.
#include "online/search/search_screen.h"

#include "tests/online/search_fixture.h"

namespace {

using searchtest::SearchFixture;

constexpr i16 KEY_ESCAPE = 1, KEY_ENTER = 28;

// Each test drives the real search screen over a running test lobby. The outcome is read from the
// panel globals that the screen's exit leaves behind: the next panel, its argument and the pending
// error text.
class LobbySearchScreen : public SearchFixture {
  protected:
    // The base set-up runs first. The world is filled here, before the test bodies log in, so the
    // lists fetched at login already hold the added entries.
    void SetUp() override {
        SearchFixture::SetUp();
        Install_Search_Screen();
        // Upper-case names beside the lower-case ones, in each list.
        lobby.Configure([](testlobby::World& w, testlobby::Behaviour&) {
            // Copying an existing game keeps its other fields valid; the two games differ from
            // each other in id and name alone.
            testlobby::Game upper = w.games[0];
            upper.id = 601;
            upper.name = "XABY";
            testlobby::Game lower = upper;
            lower.id = 602;
            lower.name = "xaby";
            // This replaces the game list, while the lines below add to theirs. A typed "ab"
            // becomes "AB", which occurs in "XABY" but not in "xaby", so a hit must come from the
            // second game.
            w.games = {lower, upper};
            w.channels.push_back({9, "QUIET CORNER", "", 1252});
            w.guilds.push_back({350, "OLD GUARD", "", "OG", "bob", {"bob"}, 1, 1, 1, 10, 20});
            // A copy by value, so the later push_back may move the vector's storage without
            // harming it.
            testlobby::User zed = w.users[0];
            zed.account = 1099;
            zed.id = "ZEDKA";
            zed.channel = testlobby::DEFAULT_CHANNEL;
            w.users.push_back(zed);
        });
    }
    // Types the text and presses Enter on the open search screen, then runs
    // its exit.
    void Search(const char* text) {
        // The screen is opened afresh on every call, so a test can search repeatedly in a loop.
        Open(SCREEN_LOBBY_SEARCH, 0);
        Set_Field_Text(ID_SEARCH_ENTRY, text);
        Key(KEY_ENTER);
        End_Screen();
    }
};

// Each list has its own error text, so a failed search also shows which list was searched: "zed"
// gives "No such game" under the games tab, yet is found under the users tab.
TEST_F(LobbySearchScreen, FoundReturnsToTheLobbyAndNotFoundShowsTheListsOwnErrorBox) {
    LogInWithLists();
    struct Case {
        const char* what;
        u16 tab;
        // Nonzero sends the search to the users and overrides tab. That is why "guard" fails with
        // "No such user" in the guilds tab, although the guild OLD GUARD exists.
        i32 userSearch;
        const char* text;
        const char* error;  // null: found, back to the lobby window
    } cases[] = {
        {"two lower-case letters find the upper-case game", LOBBY_TAB_GAMES, 0, "ab", nullptr},
        {"a game held only in lower case is not found", LOBBY_TAB_GAMES, 0, "xaby!",
         "No such game"},
        {"channel", LOBBY_TAB_CHANNELS, 0, "corner", nullptr},
        {"missing channel", LOBBY_TAB_CHANNELS, 0, "main hall", "No such channel"},
        {"guild", LOBBY_TAB_GUILDS, 0, "guard", nullptr},
        {"missing guild", LOBBY_TAB_GUILDS, 0, "iron hand", "No such guild"},
        {"the users tab searches users", LOBBY_TAB_USERS, 0, "zed", nullptr},
        {"missing user", LOBBY_TAB_USERS, 0, "alice", "No such user"},
        {"after the user-search button: users, whatever the tab", LOBBY_TAB_GAMES, 1, "zed",
         nullptr},
        {"a user's name is not looked for among the games", LOBBY_TAB_GAMES, 0, "zed",
         "No such game"},
        {"user search in the guilds tab", LOBBY_TAB_GUILDS, 1, "guard", "No such user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentLobbyTab = c.tab;
        UserSearchFlag = c.userSearch;
        // Globals outlive a case. Without this reset the error of a failed case would still be
        // there for the next found case, which expects null.
        PanelManager.pendingErrorText = nullptr;
        Search(c.text);
        if (c.error) {
            EXPECT_EQ(NextPanelId, SCREEN_ERROR_BOX);
            EXPECT_EQ(Pending_Error(), c.error);
            EXPECT_EQ(NextPanelArgument, SCREEN_LOBBY_MAIN) << "the error box returns to 48";
        } else {
            EXPECT_EQ(NextPanelId, SCREEN_LOBBY_MAIN);
            EXPECT_EQ(PanelManager.pendingErrorText, nullptr);
        }
    }
}

TEST_F(LobbySearchScreen, TheSearchTextIsKeptUpperCasedForTheListFills) {
    LogInWithLists();
    CurrentLobbyTab = LOBBY_TAB_GAMES;
    Search("xAb");
    EXPECT_STREQ(LobbySearchText, "XAB");
}

TEST_F(LobbySearchScreen, AnEmptyTextReopensTheScreenWithoutAMessage) {
    LogInWithLists();
    CurrentLobbyTab = LOBBY_TAB_GAMES;
    Search("");
    EXPECT_EQ(NextPanelId, SCREEN_LOBBY_SEARCH);
    EXPECT_EQ(PanelManager.pendingErrorText, nullptr);
    // The screen built again clears what the last prompt left.
    std::snprintf(SharedEntryText, sizeof SharedEntryText, "left over");
    // The buffer was filled just above, so an empty string here comes from building the screen and
    // not from a buffer that was empty anyway.
    ASSERT_EQ(PanelManagerStartPanel(), 1);
    EXPECT_STREQ(SharedEntryText, "");
}

// The typed text matches no entry, so a search would have left an error and replaced "BEFORE". The
// null error and the unchanged LobbySearchText together show that none ran.
TEST_F(LobbySearchScreen, EscapeReturnsToTheLobbyWithoutSearching) {
    LogInWithLists();
    CurrentLobbyTab = LOBBY_TAB_GAMES;
    std::snprintf(LobbySearchText, sizeof LobbySearchText, "BEFORE");
    Open(SCREEN_LOBBY_SEARCH, 0);
    Set_Field_Text(ID_SEARCH_ENTRY, "no such game at all");
    Key(KEY_ESCAPE);
    End_Screen();
    EXPECT_EQ(NextPanelId, SCREEN_LOBBY_MAIN);
    EXPECT_EQ(PanelManager.pendingErrorText, nullptr);
    EXPECT_STREQ(LobbySearchText, "BEFORE");
}

// The callback is called directly, with no login. It returns 0 for a wrong or null control and 1
// for a code it ignores; the board still being open at the end shows that none of the calls closed
// the screen.
TEST_F(LobbySearchScreen, OkCallbackRefusesAButtonThatIsNotTheSearchButton) {
    Open(SCREEN_LOBBY_SEARCH, 0);
    Control* cancel = FindCtrl(Main_Board(), ID_SEARCH_CANCEL);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(Search_Ok_Callback(nullptr, cancel, CODE_ACTIVATED), 0);
    EXPECT_EQ(Search_Ok_Callback(nullptr, nullptr, CODE_ACTIVATED), 0);
    // Other codes pass without acting.
    Control* ok = FindCtrl(Main_Board(), ID_SEARCH_OK);
    EXPECT_EQ(Search_Ok_Callback(nullptr, ok, CODE_ENABLED), 1);
    EXPECT_FALSE(Board_Closed());
}

}  // namespace
