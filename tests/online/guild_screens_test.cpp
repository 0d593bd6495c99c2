// The guild screens against the test lobby: joining the selected guild from
// the password prompt (85) and sending a new password for the player's own
// guild (86).
#include "online/guild/guild_screens.h"

#include "core/defs/le_bytes.h"
#include "online/lobbygame/lobby_prompt.h"
#include "tests/online/search_fixture.h"

namespace {

using searchtest::SearchFixture;

// Each case plays a short visit to a guild screen: open it, fill its entries, press a button or
// key, end the screen. The checks then read what the visit left behind: the next panel and its
// argument, the list of popups, the player's current guild and the messages the test lobby
// received. GuildScreens holds the visit steps; GuildPassword adds a login and a current guild for
// the password cases. Rows of a table share one login, so a row's result can depend on the rows
// before it.
constexpr i16 KEY_ESCAPE = 1, KEY_ENTER = 28, KEY_TAB = 15;
constexpr i32 NIGHT_WATCH = 302;

class GuildScreens : public SearchFixture {
  protected:
    // The guild screens are installed on top of the shared set-up. Logging in is left to the tests
    // or to the derived fixture.
    void SetUp() override {
        SearchFixture::SetUp();
        Install_Guild_Screens();
    }
    // The password typed into the prompt for the selected guild, the prompt
    // closed by the button; then its exit.
    static void Join(const char* entered, u16 button = ID_PROMPT_OK) {
        // The entry is filled before the click because the click makes the screen judge it.
        // Results are checked only after End_Screen.
        Open(SCREEN_CONFIRM_JOIN_GUILD, 0);
        Set_Field_Text(ID_PROMPT_ENTRY, entered);
        Click(button);
        End_Screen();
    }
    // Writes the selection straight into Lobby_View, without going through the guild list.
    // snprintf cuts a long password to the field and keeps it terminated.
    static void Select_Guild(i32 id, const char* password) {
        Lobby_View.selectedId = id;
        std::snprintf(Lobby_View.selectedGuildPassword, sizeof Lobby_View.selectedGuildPassword,
                      "%s", password);
    }
    // The three entries of screen 86, then Enter or Escape and the exit.
    static void Change(const char* current, const char* fresh, const char* repeat,
                       i16 key = KEY_ENTER) {
        Open(SCREEN_LOBBY_GUILD_INFO, 0);
        Set_Field_Text(ID_GUILD_CURRENT, current);
        Set_Field_Text(ID_GUILD_NEW, fresh);
        Set_Field_Text(ID_GUILD_REPEAT, repeat);
        Key(key);
        End_Screen();
    }
};

TEST_F(GuildScreens, JoiningComparesThePasswordWithoutLetterCase) {
    LogInWithLists();
    struct Case {
        const char* what;
        const char* entered;
        u16 button;
        // Panel 50 is expected exactly where a popup is due; its argument then names the screen
        // that follows the box.
        i32 next;
        const char* popup;  // null: none
        // Whether the player is in the guild after the row, not whether this row joined. The last
        // row is refused and still has true, since the row before it joined.
        bool joined;
    } cases[] = {
        {"an empty entry brings the prompt back", "", ID_PROMPT_OK, SCREEN_CONFIRM_JOIN_GUILD,
         nullptr, false},
        {"cancel", "moon", ID_PROMPT_CANCEL, SCREEN_LOBBY_MAIN, nullptr, false},
        {"close", "moon", ID_PROMPT_CLOSE, SCREEN_LOBBY_MAIN, nullptr, false},
        {"the password and one more character", "moonx", ID_PROMPT_OK, 50, "Wrong password", false},
        {"another password", "sun", ID_PROMPT_OK, 50, "Wrong password", false},
        {"the password in another letter case joins", "MoOn", ID_PROMPT_OK, SCREEN_LOBBY_MAIN,
         nullptr, true},
        {"already in a guild", "moon", ID_PROMPT_OK, 50, GUILD_JOIN_REFUSED, true},
    };
    // One selection serves all seven rows.
    Select_Guild(NIGHT_WATCH, "moon");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        searchtest::popups.clear();
        // Taken before the visit, so the check below counts only this row's message.
        const int asked = lobby.ReceivedCount(LOBBY_MSG_JOIN_GUILD);
        Join(c.entered, c.button);
        EXPECT_EQ(NextPanelId, c.next);
        if (c.next == 50) EXPECT_EQ(NextPanelArgument, SCREEN_LOBBY_MAIN);
        // Comparing the whole list also catches a second popup, and a null popup demands an empty
        // list.
        EXPECT_EQ(searchtest::popups,
                  c.popup ? std::vector<std::string>{c.popup} : std::vector<std::string>{});
        EXPECT_EQ(Lobby_GetValue7(), c.joined ? NIGHT_WATCH : 0);
        // Only the "MoOn" row gets here: the last row is joined too, but has a popup.
        if (c.joined && !c.popup) {
            EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_JOIN_GUILD), asked + 1);
            EXPECT_STREQ(Lobby_Guild_Record.name, "Night Watch");
        }
    }
    // The check inside the loop skips the refused rows; this total shows that none of them sent a
    // join.
    EXPECT_EQ(Received_Of(LOBBY_MSG_JOIN_GUILD).size(), 1u) << "one join sent in all";
}

TEST_F(GuildScreens, AGuildWithoutPasswordNeverMatchesAnEntry) {
    LogInWithLists();
    // The entry has to be non-empty here, because an empty one only brings the prompt back and
    // compares nothing.
    Select_Guild(301, "");
    Join("x");
    EXPECT_EQ(searchtest::popups, std::vector<std::string>{"Wrong password"});
    EXPECT_EQ(Lobby_GetValue7(), 0);
}

class GuildPassword : public GuildScreens {
  protected:
    // The login comes before the guild is set, and the guild is set directly, so these tests send
    // no join message.
    void SetUp() override {
        GuildScreens::SetUp();
        LogInWithLists();
        Lobby_SetCurrentGuild(NIGHT_WATCH);
    }
};

TEST_F(GuildPassword, OnlyTheRightPasswordAndTwoEqualNewOnesSend) {
    struct Case {
        const char* what;
        const char* current;
        const char* fresh;
        const char* repeat;
        i32 next;
        bool wrong;
    } cases[] = {
        {"right password, both new ones empty: back without a message", "moon", "", "",
         SCREEN_LOBBY_GUILD_INFO, false},
        {"all three empty while the guild has a password", "", "", "", 50, true},
        {"wrong password, equal new ones", "mars", "star", "star", 50, true},
        {"right password, different new ones", "moon", "star", "stars", 50, true},
        {"right password, one new entry empty", "moon", "star", "", 50, true},
        {"right password in another letter case", "MOON", "", "", SCREEN_LOBBY_GUILD_INFO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        searchtest::popups.clear();
        Change(c.current, c.fresh, c.repeat);
        EXPECT_EQ(NextPanelId, c.next);
        if (c.wrong) {
            EXPECT_EQ(NextPanelArgument, SCREEN_LOBBY_GUILD_INFO) << "the box returns to 86";
            EXPECT_EQ(searchtest::popups, std::vector<std::string>{"Wrong password"});
        } else {
            EXPECT_TRUE(searchtest::popups.empty());
        }
    }
    // Covers all six rows, including the two where the current password is right and both new
    // entries are empty.
    EXPECT_TRUE(Received_Of(LOBBY_MSG_GUILD_PASSWORD).empty()) << "nothing was sent";
}

// The new entries differ only from the eleventh character on: both are "abcdefghij" once cut to
// ten, so they count as equal.
TEST_F(GuildPassword, ANewPasswordOfTwelveCharactersSendsItsFirstTen) {
    Change("moon", "abcdefghijkl", "abcdefghijXX");
    EXPECT_EQ(NextPanelId, SCREEN_LOBBY_MAIN);
    EXPECT_TRUE(searchtest::popups.empty()) << "the entries count on ten characters";
    const auto sent = Received_Of(LOBBY_MSG_GUILD_PASSWORD);
    ASSERT_EQ(sent.size(), 1u);
    // 7 header bytes, 4 for the guild id, then 10 characters and their terminator: 22.
    ASSERT_EQ(sent[0].size(), 22u);
    EXPECT_EQ(Peek_I32(sent[0].data() + 7), NIGHT_WATCH);
    // The explicit length 11 keeps the final zero in the expected string; without it the string
    // would end at ten characters.
    EXPECT_EQ(std::string(sent[0].begin() + 11, sent[0].end()), std::string("abcdefghij\0", 11));
}

TEST_F(GuildPassword, EscapeAndTheGuildMissingFromTheList) {
    // These entries would send with Enter, so it is the key alone that holds the message back.
    Change("moon", "star", "star", KEY_ESCAPE);
    EXPECT_EQ(NextPanelId, SCREEN_LOBBY_MAIN);
    // A guild the list does not hold has no password an entry could match.
    Lobby_SetCurrentGuild(999);
    Change("", "star", "star");
    // The popups were not cleared after the Escape visit, so a single entry here also shows that
    // Escape raised none.
    EXPECT_EQ(searchtest::popups, std::vector<std::string>{"Wrong password"});
    EXPECT_TRUE(Received_Of(LOBBY_MSG_GUILD_PASSWORD).empty());
}

TEST_F(GuildPassword, TheScreenOpensTheCurrentPasswordForTypingAndTabMovesOn) {
    Open(SCREEN_LOBBY_GUILD_INFO, 0);
    auto* current = static_cast<EditControl*>(FindCtrl(Main_Board(), ID_GUILD_CURRENT));
    auto* fresh = static_cast<EditControl*>(FindCtrl(Main_Board(), ID_GUILD_NEW));
    ASSERT_NE(current, nullptr);
    // A non-null editBox marks the entry open for typing; on opening, only the current password
    // has one of the two.
    EXPECT_NE(current->editBox, nullptr);
    EXPECT_EQ(fresh->editBox, nullptr);
    // Tab moves on to the new password.
    Key(KEY_TAB);
    EXPECT_NE(fresh->editBox, nullptr);
}

}  // namespace
