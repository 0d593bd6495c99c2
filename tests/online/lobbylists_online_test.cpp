// The lobby lists against the test lobby with the client's threads
// running: the lists as the service sends them, the channel and guild made
// in the creation panes appearing in their lists, the information panes
// from the service's records, the row callbacks' requests and posts, and
// the channel title.
#include <gtest/gtest.h>

#include "online/lists/lobby_lists.h"
#include "online/lobbylists/lobby_create_panes.h"
#include "online/login/login_screens.h"
#include "online/requests/online_requests.h"
#include "tests/online/lobbylists_fixture.h"

using liststest::ListsTest;

namespace {

// Runs the lists on the fixture's board against a logged-in client. What the service sends arrives
// on the client's threads and reaches the board only when a refresh, fill or update call is made,
// so the tests repeat those calls until the rows or the title appear. Clicks run the real
// callbacks, which store the choice in Lobby_View and, where a window would have to follow, close
// the board with a button's id as the result. The tests then read that result and, for a new
// channel or guild, send the request themselves.
class LobbyListsOnline : public ListsTest {
  protected:
    void SetUp() override {
        ListsTest::SetUp();
        OpenAndLogIn();
        // The login here does not pass through the login screen, so the id is set by hand; the
        // channel pane offers it as the first name.
        std::snprintf(LoginUserId, sizeof LoginUserId, "alice");
    }
    // Fills the current tab until the service's list has come.
    void Fill_Tab_Until(size_t rows) {
        // The rows wanted are a lower limit, so a list that has grown longer also ends the wait.
        // CurrentLobbyTab must be set before the call.
        Refresh_Lobby_Tab(board.get());
        ASSERT_TRUE(Eventually([&] {
            // Each try refreshes again, because data that has arrived does not show until the tab
            // is filled from it.
            Refresh_Lobby_Tab(board.get());
            return Rows(List(LOBBY_CTRL_TAB_LIST)).size() >= rows;
        })) << Rows(List(LOBBY_CTRL_TAB_LIST)).size()
            << " rows";
    }
    std::vector<std::string> Pane_Lines() { return Row_Texts(List(LOBBY_CTRL_INFO_PANE)); }
    void Type(u16 id, const char* text) { Lobby_Set_Control_Text(Find(id), text); }
    std::string Text_Of(u16 id) { return Lobby_Control_Text(Find(id)); }
};

TEST_F(LobbyListsOnline, AChannelMadeInThePaneAppearsAtTheNextRefresh) {
    CurrentLobbyTab = LOBBY_TAB_CHANNELS;
    Fill_Tab_Until(3);
    // The button is looked up only now because filling the channels tab is what creates it.
    Control* create = Find(LOBBY_BTN_CREATE_CHANNEL);
    ASSERT_NE(create, nullptr) << "the channels tab puts its create button up";
    Click(create);
    EXPECT_EQ(Lobby_View.createFormShown, 1);
    EXPECT_EQ(Text_Of(LOBBY_CTRL_ENTRY_1), "alice") << "the name starts as the user id";

    Type(LOBBY_CTRL_ENTRY_1, "");
    Click(Find(LOBBY_BTN_MAKE_CHANNEL));
    EXPECT_FALSE(Closed_With(LOBBY_BTN_MAKE_CHANNEL)) << "no name, no channel";

    Type(LOBBY_CTRL_ENTRY_1, "Quiet Corner");
    Click(Find(LOBBY_BTN_MAKE_CHANNEL));
    ASSERT_TRUE(Closed_With(LOBBY_BTN_MAKE_CHANNEL));
    EXPECT_STREQ(Lobby_View.channelName, "Quiet Corner");
    EXPECT_STREQ(Lobby_View.channelPassword, "");

    // What the window's exit does with the posted form.
    ChannelRecord channel{};
    std::snprintf(channel.name, sizeof channel.name, "%s", Lobby_View.channelName);
    ASSERT_EQ(Lobby_SendKind30(&channel), 1);
    // The send returning 1 does not mean the new list is here; the fill has to wait until the
    // change is flagged.
    ASSERT_TRUE(Eventually([] { return Lobby_ChannelsChanged() == 1; }));
    ASSERT_EQ(Fill_Channel_List(board.get(), 0), 1);
    // Channels keep the service's order, with the new one last, unlike guilds, which are sorted by
    // name.
    EXPECT_EQ(Row_Texts(List(LOBBY_CTRL_TAB_LIST)),
              (std::vector<std::string>{"Main Hall", "Veterans", "Locked Room", "Quiet Corner"}));
    EXPECT_EQ(Fill_Channel_List(board.get(), 0), 0) << "nothing changed since";
}

TEST_F(LobbyListsOnline, AGuildMadeInThePaneAppearsInItsPlaceByName) {
    // With a current guild set the create button puts up no form; 0 further down means no guild,
    // and the same click then works.
    Lobby_SetCurrentGuild(301);
    CurrentLobbyTab = LOBBY_TAB_GUILDS;
    Fill_Tab_Until(2);
    Click(Find(LOBBY_BTN_CREATE_GUILD));
    EXPECT_EQ(Find(LOBBY_BTN_MAKE_GUILD), nullptr) << "a member of a guild makes none";

    Lobby_SetCurrentGuild(0);
    Click(Find(LOBBY_BTN_CREATE_GUILD));
    ASSERT_NE(Find(LOBBY_BTN_MAKE_GUILD), nullptr);
    // The third entry, the repeated password, is left out on purpose, and the refusal empties the
    // other fields too.
    Type(LOBBY_CTRL_ENTRY_1, "kestrel");
    Type(LOBBY_CTRL_ENTRY_2, "rock");
    Click(Find(LOBBY_BTN_MAKE_GUILD));
    EXPECT_FALSE(Closed_With(LOBBY_BTN_MAKE_GUILD)) << "the repeated password is missing";
    EXPECT_EQ(Text_Of(LOBBY_CTRL_ENTRY_1), "") << "a refused form is cleared";
    EXPECT_EQ(Text_Of(LOBBY_CTRL_ENTRY_2), "");

    // Guild names follow the user ids' rule: the name with a space is
    // refused and the form cleared, the next one taken.
    Lobby_List_Hooks.isValidUserId = Is_Valid_User_Id;
    for (const char* name : {"kes trel", "kestrel"}) {
        // All three fields are typed again on each pass, because a refusal clears the whole form.
        Type(LOBBY_CTRL_ENTRY_1, name);
        Type(LOBBY_CTRL_ENTRY_2, "rock");
        Type(LOBBY_CTRL_ENTRY_3, "rock");
        Click(Find(LOBBY_BTN_MAKE_GUILD));
    }
    ASSERT_TRUE(Closed_With(LOBBY_BTN_MAKE_GUILD));
    EXPECT_STREQ(Lobby_View.guildName, "kestrel");
    EXPECT_STREQ(Lobby_View.guildRepeat, "rock");

    GuildRecord guild{};
    std::snprintf(guild.name, sizeof guild.name, "%s", Lobby_View.guildName);
    std::snprintf(guild.password, sizeof guild.password, "%s", Lobby_View.guildPassword);
    ASSERT_EQ(Lobby_SendKind40(&guild), 1);
    ASSERT_TRUE(Eventually([] { return Lobby_GuildsChanged() == 1; }));
    ASSERT_EQ(Fill_Guild_List(board.get(), 0), 1);
    // The order ignores case: compared by character code, "kestrel" would come after "Night
    // Watch", since k is 107 and N is 78.
    EXPECT_EQ(Row_Texts(List(LOBBY_CTRL_TAB_LIST)),
              (std::vector<std::string>{"Iron Hand", "kestrel", "Night Watch"}));
}

TEST_F(LobbyListsOnline, InformationPanesShowTheServicesRecords) {
    ASSERT_EQ(Show_User_Info(board.get(), 1002), 1);
    std::vector<std::string> lines = Pane_Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], " bob");
    EXPECT_EQ(lines[5], " Ranking: 2");

    // The pane still held bob's seven lines, so finding it empty shows that a failed request
    // clears it first.
    EXPECT_EQ(Show_User_Info(board.get(), 9999), 0);
    EXPECT_TRUE(Pane_Lines().empty()) << "a failed request leaves the pane empty";

    std::snprintf(Lobby_View.selectedChannelName, sizeof Lobby_View.selectedChannelName,
                  "Main Hall");
    ASSERT_EQ(Show_Channel_Users(board.get(), testlobby::DEFAULT_CHANNEL), 1);
    EXPECT_EQ(Pane_Lines().back(), "Number of Members: 3");

    // The player's own guild, of which he is the master: member lines he
    // can pick, the master first, and all three guild buttons.
    Lobby_SetCurrentGuild(301);
    ASSERT_EQ(Show_Guild_Info(board.get(), 301), 1);
    lines = Pane_Lines();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "alice");
    EXPECT_EQ(lines.back(), "bob");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Number of Members: 2"), lines.end());
    Control* master = Row_Named(List(LOBBY_CTRL_INFO_PANE), "alice");
    EXPECT_TRUE(Row_Colours_Are(master, LOBBY_COLOURS_HIGH));
    EXPECT_STREQ(Lobby_View.shownMaster, "alice");
    EXPECT_EQ(Lobby_View.shownMemberCount, 2);
    for (u16 id : {LOBBY_BTN_GUILD_LEAVE, LOBBY_BTN_GUILD_INFO, LOBBY_BTN_GUILD_EXPEL})
        EXPECT_EQ(Find(id)->state, STATE_NORMAL) << id;
    Control* bob = Row_Named(List(LOBBY_CTRL_INFO_PANE), "bob");
    bob->callback(nullptr, bob, CODE_ACTIVATED);
    EXPECT_STREQ(Lobby_View.selectedMember, "bob");

    // Another guild: nothing to pick, no buttons.
    ASSERT_EQ(Show_Guild_Info(board.get(), 302), 1);
    EXPECT_STREQ(Lobby_View.selectedMember, "");
    EXPECT_STREQ(Lobby_View.shownMaster, "");
    // A row without a callback cannot be picked, so callers must not call it unchecked.
    EXPECT_EQ(Row_Named(List(LOBBY_CTRL_INFO_PANE), "dave")->callback, nullptr);
    for (u16 id : {LOBBY_BTN_GUILD_LEAVE, LOBBY_BTN_GUILD_INFO, LOBBY_BTN_GUILD_EXPEL})
        EXPECT_EQ(Find(id)->state, STATE_INACTIVE) << id;
}

TEST_F(LobbyListsOnline, RowsSelectShowAndPost) {
    CurrentLobbyTab = LOBBY_TAB_CHANNELS;
    Fill_Tab_Until(3);
    Control* list = List(LOBBY_CTRL_TAB_LIST);
    Control* locked = Row_Named(list, "Locked Room");
    // One press selects: the id and the password are stored for the prompt, and the pane shows the
    // channel's members.
    locked->callback(nullptr, locked, CODE_ACTIVATED);
    EXPECT_EQ(Lobby_View.selectedId, 3);
    EXPECT_STREQ(Lobby_View.selectedChannelPassword, "door");
    EXPECT_EQ(Pane_Lines().back(), "Number of Members: 0");
    locked->callback(nullptr, locked, CODE_DOUBLE_PRESS);
    EXPECT_TRUE(Closed_With(LOBBY_BTN_ENTER_CHANNEL)) << "a channel with a password asks for it";

    // The board was closed by the double press; without this the next check would still see the
    // old result.
    Reopen();
    Control* hall = Row_Named(list, "Main Hall");
    hall->callback(nullptr, hall, CODE_DOUBLE_PRESS);
    EXPECT_FALSE(Closed_With(LOBBY_BTN_ENTER_CHANNEL)) << "the current channel: nothing";
    // The Show button works on the checked row, so the row is checked first. Veterans has no
    // password and therefore needs no prompt.
    Lobby_Check_Row(Row_Named(list, "Veterans"));
    Click(Find(LOBBY_BTN_SHOW));
    EXPECT_EQ(Lobby_GetState(), 2) << "an open channel is entered at once";

    CurrentLobbyTab = LOBBY_TAB_GAMES;
    Fill_Tab_Until(2);
    Control* game = Row_Named(List(LOBBY_CTRL_TAB_LIST), "Closed Ranks");
    // A double press on a game closes the board with the Show button's id and leaves the game's
    // id, name and password behind for the join.
    game->callback(nullptr, game, CODE_DOUBLE_PRESS);
    EXPECT_TRUE(Closed_With(LOBBY_BTN_SHOW));
    EXPECT_EQ(Lobby_View.selectedGameId, 502);
    EXPECT_STREQ(Lobby_View.selectedGameName, "Closed Ranks");
    EXPECT_STREQ(Lobby_View.selectedGamePassword, "pass");

    Reopen();
    CurrentLobbyTab = LOBBY_TAB_GUILDS;
    Fill_Tab_Until(2);
    Control* watch = Row_Named(List(LOBBY_CTRL_TAB_LIST), "Night Watch");
    watch->callback(nullptr, watch, CODE_DOUBLE_PRESS);
    EXPECT_TRUE(Closed_With(LOBBY_BTN_OPEN_GUILD));
    char password[LOBBY_PASSWORD_FIELD];
    // The password is looked up by the guild's id, 302, and not taken from the row.
    Get_Guild_Password(302, password);
    EXPECT_STREQ(password, "moon");
}

TEST_F(LobbyListsOnline, ChannelTitleFollowsTheCurrentChannel) {
    // Update_Channel_Title gives 1 only when it writes the title, so the wait ends at the first
    // writing and the title is then up to date.
    ASSERT_TRUE(Eventually([&] { return Update_Channel_Title(board.get(), 0) == 1; }));
    EXPECT_NE(Text_Of(LOBBY_CTRL_CHAT_TITLE).find("Main Hall"), std::string::npos);
    EXPECT_EQ(Lobby_IsChannelTitleStale(), 0);
    EXPECT_EQ(Update_Channel_Title(board.get(), 0), 0) << "shown already";

    ChannelRecord channel{};
    // The title is stale as soon as this call returns, so no waiting is needed here.
    ASSERT_EQ(Lobby_SendKind31(2, &channel), 1);
    EXPECT_EQ(Lobby_IsChannelTitleStale(), 1);
    ASSERT_EQ(Update_Channel_Title(board.get(), 0), 1);
    EXPECT_NE(Text_Of(LOBBY_CTRL_CHAT_TITLE).find("Veterans"), std::string::npos);
    // The second argument makes it write the title even though nothing has changed.
    EXPECT_EQ(Update_Channel_Title(board.get(), 1), 1) << "forced";
}

TEST_F(LobbyListsOnline, ANewSessionShowsItsChannelTitleAnew) {
    // The title is written once first, so that the staleness found later can only come from the
    // new session.
    ASSERT_TRUE(Eventually([&] { return Update_Channel_Title(board.get(), 0) == 1; }));
    // The player leaves and logs in again, to the same channel; the window
    // he comes back to starts without a title.
    Lobby_StopThreads();
    // The logout goes before StopHVNet, while there is still a connection to log out on.
    Online_Logout();
    StopHVNet();
    OpenAndLogIn();
    Type(LOBBY_CTRL_CHAT_TITLE, "");
    // The channel is the same as before, so comparing channels alone would leave the emptied title
    // blank; a new session has to mark it stale.
    EXPECT_EQ(Lobby_IsChannelTitleStale(), 1);
    ASSERT_TRUE(Eventually([&] { return Update_Channel_Title(board.get(), 0) == 1; }));
    EXPECT_NE(Text_Of(LOBBY_CTRL_CHAT_TITLE).find("Main Hall"), std::string::npos);
}

TEST_F(LobbyListsOnline, UserListShowsTheChannelsUsersAndAClickShowsTheirRecord) {
    ASSERT_TRUE(Eventually([&] {
        // The 1 forces a fill on every try, so the rows follow whatever users have arrived by
        // then.
        Fill_User_List(board.get(), 1);
        return Rows(List(LOBBY_CTRL_USER_LIST)).size() == 3;
    }));
    EXPECT_EQ(Row_Texts(List(LOBBY_CTRL_USER_LIST)),
              (std::vector<std::string>{"alice", "bob", "carol"}));
    Control* carol = Row_Named(List(LOBBY_CTRL_USER_LIST), "carol");
    // A target is set beforehand because the click is meant to move an existing one, here from
    // 1001 to 1003.
    WhisperTarget = 1001;
    carol->callback(nullptr, carol, CODE_ACTIVATED);
    EXPECT_EQ(Lobby_View.selectedId, 1003);
    EXPECT_EQ(WhisperTarget, 1003) << "a set whisper target follows the click";
    EXPECT_EQ(Pane_Lines().front(), " carol");
}

}  // namespace
