// The lobby window's two search buttons, clicked on the real window against
// the test lobby (this process's own addresses in 127.139.x.y): the search
// screen when the list to search has entries, that list's own error box back
// to the window when it is empty, only a reload in a channel above 500, and
// after the user-search button a search over the users whatever tab is shown.
#include <algorithm>
#include <string>

#include "online/search/search_screen.h"
#include "tests/online/lobby_window_fixture.h"

namespace lobbywindowtest {
namespace {

constexpr i16 WINDOW_SEARCH_KEY_ENTER = 28;

// What the test lobby's world lacks for one case.
enum class WindowSearchWorld { Full, NoUsers, NoGames, NoChannels, NoGuilds };

struct WindowSearchCase {
    const char* name;
    WindowSearchWorld world;
    // A channel the player enters before the window opens (made in the
    // lobby's world); 0: the channel of the login.
    i32 channel;
    u16 tab;
    u16 button;
    // The screen the window's exit asks for, and its error box's text (0:
    // none).
    i32 next;
    i32 error;
    // Typed in the search screen that follows (null: none), and the error
    // box's text of that search (0: found, back to the window).
    const char* typed;
    i32 searchError;
};

void PrintTo(const WindowSearchCase& c, std::ostream* out) {
    *out << c.name;
}

class LobbyWindowSearch : public LobbyWindowTest,
                          public ::testing::WithParamInterface<WindowSearchCase> {
  protected:
    LobbyWindowSearch() { addressRange = 139; }

    void SetUp() override {
        LobbyWindowTest::SetUp();
        if (HasFatalFailure()) return;
        Install_Lobby_Window();
        Install_Search_Screen();
        // Upper-case names beside the default world's mixed-case ones: the
        // search text is upper-cased and the names are matched as they are.
        lobby.Configure([](testlobby::World& w, testlobby::Behaviour&) {
            testlobby::Game game = w.games[0];
            game.id = 611;
            game.name = "XABY";
            w.games.push_back(game);
            w.channels.push_back({9, "QUIET CORNER", "", 1252});
            w.guilds.push_back({350, "OLD GUARD", "", "OG", "bob", {"bob"}, 1, 1, 1, 10, 20});
            testlobby::User zed = w.users[2];
            zed.account = 1099;
            zed.id = "ZEDKA";
            w.users.push_back(zed);
        });
    }

    // The world of the case, after the login and before any list was asked
    // for: the lobby answers the window's first requests from it.
    void Shape_World(WindowSearchWorld world, i32 channel) {
        lobby.Configure([world, channel](testlobby::World& w, testlobby::Behaviour&) {
            switch (world) {
                case WindowSearchWorld::NoUsers:
                    // Nobody left in the login's channel, the player included.
                    for (testlobby::User& u : w.users) u.channel = 0;
                    break;
                case WindowSearchWorld::NoGames:
                    w.games.clear();
                    break;
                case WindowSearchWorld::NoChannels:
                    w.channels.clear();
                    break;
                case WindowSearchWorld::NoGuilds:
                    w.guilds.clear();
                    break;
                case WindowSearchWorld::Full:
                    break;
            }
            if (channel != 0) w.channels.push_back({channel, "BACK ROOM", "", 1252});
        });
        if (channel != 0) {
            ASSERT_EQ(Lobby_SendKind31(channel, &Online_Records.currentChannel), 1);
            ASSERT_EQ(Lobby_GetState(), channel);
        }
    }

    static i32 Count_Of(u16 tab, u16 button) {
        if (button == ID_LOBBY_USER_SEARCH) return Online_UserCount();
        switch (tab) {
            case LOBBY_TAB_CHANNELS:
                return Online_ChannelCount();
            case LOBBY_TAB_GUILDS:
                return Online_GuildCount();
            default:
                return Online_List_Refresh_A();
        }
    }

    // How many entries the lobby lists for the search: the client's list
    // is whole once it holds as many (long lists come in several frames).
    i32 Listed_By_Lobby(u16 tab, u16 button) {
        std::size_t n = 0;
        const i32 channel = Lobby_GetState();
        lobby.Configure([&](testlobby::World& w, testlobby::Behaviour&) {
            if (button == ID_LOBBY_USER_SEARCH) {
                n = static_cast<std::size_t>(
                    std::count_if(w.users.begin(), w.users.end(),
                                  [&](const testlobby::User& u) { return u.channel == channel; }));
                return;
            }
            switch (tab) {
                case LOBBY_TAB_CHANNELS:
                    n = w.channels.size();
                    break;
                case LOBBY_TAB_GUILDS:
                    n = w.guilds.size();
                    break;
                default:
                    n = w.games.size();
                    break;
            }
        });
        return static_cast<i32>(n);
    }

    // A click of the mouse on a control of the open window, through the
    // window's input callback.
    static void Click(u16 id) {
        Control* c = Ctrl(id);
        ASSERT_NE(c, nullptr) << id;
        const i32 x = (c->Left() + c->Right()) / 2, y = (c->Top() + c->Bottom()) / 2;
        pending.push_back(uitest::Event(IK_MOUSE_MOVE, x, y));
        pending.push_back(uitest::Event(IK_LEFT_DOWN, x, y));
        pending.push_back(uitest::Event(IK_LEFT_UP, x, y));
        while (!pending.empty()) Turn(1);
    }

    // The open search screen: the text typed and Enter pressed.
    static void Type_And_Search(const char* text) {
        auto* edit = static_cast<EditControl*>(FindCtrl(Main_Board(), ID_SEARCH_ENTRY));
        ASSERT_NE(edit, nullptr);
        if (edit->editBox) edit->editBox->SetText(text);
        static_cast<TextPicture*>(edit->picture)->SetText(text);
        InputEvent e;
        e.kind = IK_KEY;
        e.key = WINDOW_SEARCH_KEY_ENTER;
        pending.push_back(e);
        while (!pending.empty()) Menu_Input_Callback();
    }

    static void Expect_Next(i32 screen, i32 error) {
        EXPECT_EQ(NextPanelId, screen);
        if (error == 0) {
            EXPECT_EQ(PanelManager.pendingErrorText, nullptr);
            return;
        }
        ASSERT_NE(PanelManager.pendingErrorText, nullptr);
        EXPECT_STREQ(PanelManager.pendingErrorText, GetErrorMsg(error));
        EXPECT_EQ(NextPanelArgument, SCREEN_LOBBY_MAIN) << "the error box returns to the window";
    }
};

TEST_P(LobbyWindowSearch, TheSearchButtonsOpenTheSearchOrTheEmptyListsBox) {
    const WindowSearchCase& c = GetParam();
    Log_In();
    ASSERT_NO_FATAL_FAILURE(Shape_World(c.world, c.channel));
    SetNextPanel(SCREEN_LOBBY_MAIN, 0);
    ASSERT_EQ(PanelManagerStartPanel(), 1);
    Click(c.tab);
    ASSERT_EQ(CurrentLobbyTab, c.tab) << "the tab is shown";
    // The whole list has come from the lobby before the click; an empty
    // one is empty whether its answer came or not.
    const i32 listed = Listed_By_Lobby(c.tab, c.button);
    ASSERT_EQ(listed == 0, c.world != WindowSearchWorld::Full);
    ASSERT_TRUE(
        LobbyClientFixture::Eventually([&] { return Count_Of(c.tab, c.button) == listed; }));
    Click(c.button);
    ASSERT_EQ(Closed_With(), c.button);
    ASSERT_EQ(PanelManagerEndPanel(), 1);
    Expect_Next(c.next, c.error);
    if (c.typed == nullptr) return;

    ASSERT_EQ(NextPanelId, SCREEN_LOBBY_SEARCH);
    ASSERT_EQ(PanelManagerStartPanel(), 1);
    Type_And_Search(c.typed);
    ASSERT_EQ(PanelManagerEndPanel(), 1);
    Expect_Next(c.searchError ? SCREEN_ERROR_BOX : SCREEN_LOBBY_MAIN, c.searchError);
}

constexpr i32 NO_USERS = 28096, NO_GAMES = 28097, NO_GUILDS = 28098, NO_CHANNELS = 28099;
constexpr WindowSearchWorld FULL = WindowSearchWorld::Full;

INSTANTIATE_TEST_SUITE_P(
    Cases, LobbyWindowSearch,
    ::testing::Values(
        // An empty list: its own box, back to the window.
        WindowSearchCase{"NoUsers", WindowSearchWorld::NoUsers, 0, LOBBY_TAB_GAMES,
                         ID_LOBBY_USER_SEARCH, SCREEN_ERROR_BOX, NO_USERS, nullptr, 0},
        WindowSearchCase{"NoUsersInTheGuildsTab", WindowSearchWorld::NoUsers, 0, LOBBY_TAB_GUILDS,
                         ID_LOBBY_USER_SEARCH, SCREEN_ERROR_BOX, NO_USERS, nullptr, 0},
        WindowSearchCase{"NoGames", WindowSearchWorld::NoGames, 0, LOBBY_TAB_GAMES,
                         ID_LOBBY_TAB_SEARCH, SCREEN_ERROR_BOX, NO_GAMES, nullptr, 0},
        WindowSearchCase{"NoChannels", WindowSearchWorld::NoChannels, 0, LOBBY_TAB_CHANNELS,
                         ID_LOBBY_TAB_SEARCH, SCREEN_ERROR_BOX, NO_CHANNELS, nullptr, 0},
        WindowSearchCase{"NoGuilds", WindowSearchWorld::NoGuilds, 0, LOBBY_TAB_GUILDS,
                         ID_LOBBY_TAB_SEARCH, SCREEN_ERROR_BOX, NO_GUILDS, nullptr, 0},
        // Each tab's search over its own list.
        WindowSearchCase{"Games", FULL, 0, LOBBY_TAB_GAMES, ID_LOBBY_TAB_SEARCH,
                         SCREEN_LOBBY_SEARCH, 0, "ab", 0},
        WindowSearchCase{"Channels", FULL, 0, LOBBY_TAB_CHANNELS, ID_LOBBY_TAB_SEARCH,
                         SCREEN_LOBBY_SEARCH, 0, "corner", 0},
        WindowSearchCase{"Guilds", FULL, 0, LOBBY_TAB_GUILDS, ID_LOBBY_TAB_SEARCH,
                         SCREEN_LOBBY_SEARCH, 0, "guard", 0},
        WindowSearchCase{"TheGuildsSearchMissesAUser", FULL, 0, LOBBY_TAB_GUILDS,
                         ID_LOBBY_TAB_SEARCH, SCREEN_LOBBY_SEARCH, 0, "zed", MSG_NO_SUCH_GUILD},
        // A private channel's search only reloads the window, though the
        // channel list has entries; channel 500 is still a public one.
        WindowSearchCase{"Channel501OnlyReloads", FULL, 501, LOBBY_TAB_CHANNELS,
                         ID_LOBBY_TAB_SEARCH, SCREEN_LOBBY_MAIN, 0, nullptr, 0},
        WindowSearchCase{"Channel500Searches", FULL, 500, LOBBY_TAB_CHANNELS, ID_LOBBY_TAB_SEARCH,
                         SCREEN_LOBBY_SEARCH, 0, "back", 0},
        // After the user-search button the users are searched, whatever the
        // tab shows: a user is found there, the tab's own entry is not.
        WindowSearchCase{"UserSearchInTheGamesTab", FULL, 0, LOBBY_TAB_GAMES, ID_LOBBY_USER_SEARCH,
                         SCREEN_LOBBY_SEARCH, 0, "zed", 0},
        WindowSearchCase{"UserSearchMissesAGame", FULL, 0, LOBBY_TAB_GAMES, ID_LOBBY_USER_SEARCH,
                         SCREEN_LOBBY_SEARCH, 0, "xaby", MSG_NO_SUCH_USER},
        WindowSearchCase{"UserSearchMissesAChannel", FULL, 0, LOBBY_TAB_CHANNELS,
                         ID_LOBBY_USER_SEARCH, SCREEN_LOBBY_SEARCH, 0, "corner", MSG_NO_SUCH_USER},
        WindowSearchCase{"UserSearchMissesAGuild", FULL, 0, LOBBY_TAB_GUILDS, ID_LOBBY_USER_SEARCH,
                         SCREEN_LOBBY_SEARCH, 0, "guard", MSG_NO_SUCH_USER},
        // The private channel's rule is the channels tab's alone.
        WindowSearchCase{"UserSearchInAPrivateChannel", FULL, 501, LOBBY_TAB_CHANNELS,
                         ID_LOBBY_USER_SEARCH, SCREEN_LOBBY_SEARCH, 0, nullptr, 0}),
    [](const ::testing::TestParamInfo<WindowSearchCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace lobbywindowtest
