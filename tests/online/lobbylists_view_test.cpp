// The lobby lists filled from the list caches without the client's threads:
// list messages of the service's own record layout are applied to the
// caches here, so the round trips stored stay as a test set them. Row
// pictures, sorting, the search row, the checked row kept over a refill,
// the ignored users' colours and the selections.
#include <gtest/gtest.h>

#include <climits>

#include "core/defs/le_bytes.h"
#include "netgame/connect/connect_hooks.h"
#include "online/lists/lobby_lists.h"
#include "tests/online/lobbylists_fixture.h"
#include "tests/support/state_wait.h"

using liststest::ListsTest;

namespace {

// Lays a list message out as one block: header, record count, then the records back to back,
// recordSize bytes apart. The byte layout is left to write and the cache to apply, so the same
// steps serve users, guilds and games. An empty vector gives a message of just
// LOBBY_LIST_RECORDS_AT bytes with a count of 0.
template <typename Record>
void Apply_List(u8 type, const std::vector<Record>& records, i32 recordSize,
                void (*write)(const Record&, u8*), void (*apply)(const u8*, i32)) {
    // The full size is fixed first because the header is given the length of the whole message.
    // Bytes that no writer touches stay zero.
    std::vector<u8> m(static_cast<size_t>(LOBBY_LIST_RECORDS_AT + recordSize * records.size()));
    Put_Lobby_Header(m.data(), type, static_cast<i32>(m.size()));
    Poke_I32(m.data() + LOBBY_LIST_COUNT_AT, static_cast<i32>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
        write(records[i], m.data() + LOBBY_LIST_RECORDS_AT + recordSize * i);
    // The buffer ends with this call, so a handler has to copy whatever it keeps from the message.
    apply(m.data(), static_cast<i32>(m.size()));
}

// EXPECT is used because ASSERT cannot leave a function that returns a value: a bad text marks the
// test failed, but the caller still goes on with the address it gets back.
u32 Dotted(const char* dotted) {
    u32 address = 0;
    EXPECT_TRUE(testlobby::Loopback_Address(dotted, &address));
    return address;
}

// One user as a test table writes it; Apply_Users supplies the rest of the record. Three fields
// steer the row's pictures: noMeasure swaps the round trip for a text, flags choose a special
// marker, and codePage matters for the marker when flags are 0.
struct UserSpec {
    i32 account;
    const char* id;
    const char* address;
    u16 grade;
    u8 noMeasure;
    u16 flags;
    i32 codePage;
};

// Sends all the users in one message as additions or updates. The records keep the order of the
// table, which the row order checks rely on.
void Apply_Users(const std::vector<UserSpec>& specs) {
    std::vector<UserListRecord> records;
    for (const UserSpec& s : specs) {
        // Zeroed first, so fields that the table does not name go out as zero and not as stack
        // bytes.
        UserListRecord r{};
        r.account = s.account;
        r.operation = USER_OP_ADD_OR_UPDATE;
        r.channelId = Lobby_GetState();
        r.address = Dotted(s.address);
        r.grade = s.grade;
        r.noMeasure = s.noMeasure;
        r.flags = s.flags;
        r.codePage = s.codePage;
        std::snprintf(r.userId, sizeof r.userId, "%s", s.id);
        records.push_back(r);
    }
    Apply_List(LOBBY_ANS_USER_LIST, records, USER_LIST_RECORD_SIZE, Write_User_List_Record,
               Lobby_OnUserList);
}

// Each entry is the guild's id with a pair of name and password, in that order. The guilds are
// sent as listed, so a test can hand them over unsorted.
void Apply_Guilds(const std::vector<std::pair<i32, std::pair<const char*, const char*>>>& guilds) {
    std::vector<GuildListRecord> records;
    for (const auto& [id, text] : guilds) {
        GuildListRecord r{};
        r.operation = LIST_OP_ADD;
        r.guildId = id;
        std::snprintf(r.name, sizeof r.name, "%s", text.first);
        std::snprintf(r.password, sizeof r.password, "%s", text.second);
        records.push_back(r);
    }
    Apply_List(LOBBY_ANS_GUILD_LIST, records, GUILD_LIST_RECORD_SIZE, Write_Guild_List_Record,
               Lobby_OnGuildList);
}

// Makes games numbered first to first + count - 1, with id, name and password all derived from the
// number: game 2 has id 502, name "game 02" and password "pw2". Tests look games up by these
// values, so a change here breaks their expectations.
void Apply_Games(i32 first, i32 count, u8 startedEvery = 0) {
    std::vector<GameListRecord> records;
    for (i32 i = first; i < first + count; ++i) {
        GameListRecord r{};
        r.operation = LIST_OP_ADD;
        r.game.gameId = 500 + i;
        r.game.players = 1;
        r.game.maxPlayers = 4;
        // A startedEvery of 0 starts no game, and testing it first also keeps the modulo from
        // dividing by zero. With 5, games 5, 10, 15 and 20 out of 24 are started.
        r.game.state = startedEvery && i % startedEvery == 0 ? 1 : 0;
        std::snprintf(r.game.name, sizeof r.game.name, "game %02d", i);
        std::snprintf(r.game.password, sizeof r.game.password, "pw%d", i);
        records.push_back(r);
    }
    Apply_List(LOBBY_ANS_GAME_LIST, records, GAME_LIST_RECORD_SIZE, Write_Game_List_Record,
               Lobby_OnGameList);
}

// Connected, in the lobby's default channel, without the client's threads:
// nothing but the test touches the caches.
class LobbyListsView : public ListsTest {
  protected:
    // The base fixture comes first, then the connection, then the channel. The login name is
    // written straight into LoginUserId because no login runs here; the guild button cases count
    // on "alice" being the player.
    void SetUp() override {
        ListsTest::SetUp();
        StartHVNet();
        ASSERT_EQ(Online_Connect(), 1);
        Lobby_SetCurrentChannel(testlobby::DEFAULT_CHANNEL);
        std::snprintf(LoginUserId, sizeof LoginUserId, "alice");
    }
};

// Both sides of each threshold are checked. Round trips change frame at 200, 400 and 999 ms,
// grades at 100, 300, 500, 700 and 900. Grade frames run backwards: the highest grade has frame 0,
// the lowest 5.
TEST(LobbyListsPictures, FramesOfRoundTripsGradesAndCodePages) {
    const std::pair<u16, i32> roundTrips[] = {{0, 1},   {199, 1}, {200, 2}, {399, 2},
                                              {400, 3}, {998, 3}, {999, 4}, {1500, 4}};
    for (auto [ms, frame] : roundTrips) EXPECT_EQ(Round_Trip_Frame(ms), frame) << ms << " ms";
    const std::pair<u16, i32> grades[] = {{0, 5},   {50, 5},  {99, 5},  {100, 4},
                                          {299, 4}, {300, 3}, {499, 3}, {500, 2},
                                          {699, 2}, {700, 1}, {899, 1}, {900, 0}};
    for (auto [grade, frame] : grades) EXPECT_EQ(Grade_Frame(grade), frame) << "grade " << grade;

    // Seven code pages and two special markers go into one vector. Sorting puts equal frames next
    // to each other, so adjacent_find reaching the end proves all nine differ.
    std::vector<i32> frames;
    for (i32 page : {437, 866, 874, 932, 936, 949, 950}) {
        const LobbyMarker* m = Get_Codepage_Font(page);
        ASSERT_NE(m, nullptr) << page;
        frames.push_back(m->frame);
    }
    frames.push_back(Lobby_Special_Marker(0)->frame);
    frames.push_back(Lobby_Special_Marker(1)->frame);
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end()), frames.end())
        << "every code page and special marker has a picture of its own";
    // Pages without a marker give null, so a caller has to check before it reads the frame.
    for (i32 page : {0, 1250, 1252, 65001}) EXPECT_EQ(Get_Codepage_Font(page), nullptr) << page;
}

// Five users cover the choices a row makes: measured, unanswered or unmeasurable round trip, grade
// enabled or not, and a marker from the flags, from the code page or none at all.
TEST_F(LobbyListsView, UserRowsShowRoundTripGradeAndMarkerBesideTheName) {
    // The forced fill counts as done even with an empty cache, and the lobby then receives a
    // request for the users. The list has no rows until the test applies a message itself.
    EXPECT_EQ(Fill_User_List(board.get(), 1), 1);
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GET_USERS, STATE_WAIT_MS));
    EXPECT_TRUE(Rows(List(LOBBY_CTRL_USER_LIST)).empty());
    Apply_Users({{2001, "ann", "127.0.0.11", 50, 0, 0, 1252},
                 {2002, "ben", "127.0.0.12", 100, 0, 0, 949},
                 {2003, "cid", "127.0.0.13", 900, 0, 2, 949},
                 {2004, "dot", "127.0.0.14", 300, 0, 1, 437},
                 {2005, "eve", "127.0.0.15", 700, 1, 0, 1252}});
    // Round trips are stored by address, not by account. Nothing is stored for ann, who still
    // expects frame 1, while eve's noMeasure calls for the text.
    Lobby_StoreRoundTrip(Dotted("127.0.0.12"), 199);
    Lobby_StoreRoundTrip(Dotted("127.0.0.13"), 200);
    Lobby_StoreRoundTrip(Dotted("127.0.0.14"), LOBBY_NO_ANSWER_MS);
    ASSERT_EQ(Fill_User_List(board.get(), 0), 1) << "the list message raised the changed flag";
    Control* list = List(LOBBY_CTRL_USER_LIST);
    EXPECT_EQ(Row_Texts(list), (std::vector<std::string>{"ann", "ben", "cid", "dot", "eve"}));

    // What one row should show. Frame 0 is free to mean the text because the round trip frames
    // start at 1, and -1 is free to mean no marker because the expected marker frames are not
    // negative.
    struct Case {
        const char* name;
        i32 roundTripFrame;  // 0: the not-measured text instead
        i32 gradeFrame;
        bool gradeDisabled;
        i32 marker;  // -1: none
    };
    // Worked through for cid: 200 ms gives frame 2, grade 900 gives frame 0, and flags 2 give
    // special marker 0 although page 949 has a marker of its own. For ann, grade 50 gives frame 5,
    // disabled, and page 1252 has no marker.
    const Case cases[] = {
        {"ann", 1, 5, true, -1},
        {"ben", 1, 4, false, Get_Codepage_Font(949)->frame},
        {"cid", 2, 0, false, Lobby_Special_Marker(0)->frame},
        {"dot", 4, 3, false, Lobby_Special_Marker(1)->frame},
        {"eve", 0, 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Control* row = Row_Named(list, c.name);
        ASSERT_NE(row, nullptr);
        Control* trip = Picture_Of(list, row, ROW_PICTURE_ROUND_TRIP);
        Control* text = Picture_Of(list, row, ROW_PICTURE_NOT_MEASURED);
        // A row has either the round trip picture or the not-measured text, so the presence of one
        // is checked together with the absence of the other.
        if (c.roundTripFrame) {
            ASSERT_NE(trip, nullptr);
            EXPECT_EQ(trip->frame, c.roundTripFrame);
            EXPECT_EQ(text, nullptr);
        } else {
            EXPECT_EQ(trip, nullptr);
            ASSERT_NE(text, nullptr);
        }
        Control* grade = Picture_Of(list, row, ROW_PICTURE_GRADE);
        ASSERT_NE(grade, nullptr);
        EXPECT_EQ(grade->frame, c.gradeFrame);
        EXPECT_EQ(grade->state == STATE_DISABLED, c.gradeDisabled);
        Control* marker = Picture_Of(list, row, ROW_PICTURE_MARKER);
        if (c.marker < 0) {
            EXPECT_EQ(marker, nullptr);
        } else {
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->frame, c.marker);
        }
        // The pictures stand side by side from the row's right edge, the
        // name's text ending where the last begins.
        const std::vector<Control*> pictures = Lobby_Row_Pictures(list, row);
        // The loop walks the pictures from the outermost one inwards; an empty vector would make
        // front() invalid.
        ASSERT_FALSE(pictures.empty());
        i32 right = pictures.front()->Right();
        EXPECT_GE(right, list->Right() - 2);
        for (Control* p : pictures) {
            EXPECT_EQ(p->Right(), right);
            EXPECT_GE(p->Top(), row->Top());
            EXPECT_LE(p->Bottom(), row->Bottom());
            // Right edges are inclusive, so the next picture has to end one pixel before this
            // one's left edge. After the last picture the same value is where the row itself must
            // end.
            right = p->Left() - 1;
        }
        EXPECT_EQ(row->Right(), right);
    }

    // Each shown entry knows its row; a fill without a change does nothing.
    i32 count = 0;
    // The shown entries carry the control id of their row, and clicks are turned back into users
    // through it. Looking the row up by id and by name must give the same control.
    const LobbyUserEntry* shown = Lobby_Shown_Users(&count);
    ASSERT_EQ(count, 5);
    for (i32 i = 0; i < count; ++i)
        EXPECT_EQ(FindCtrl(list, static_cast<u16>(shown[i].controlId)),
                  Row_Named(list, shown[i].userId));
    // The control pointers are compared, not the texts: an unforced fill without a change must
    // leave the very same rows standing, not build equal ones.
    const std::vector<Control*> before = Rows(list);
    EXPECT_EQ(Fill_User_List(board.get(), 0), 0);
    EXPECT_EQ(Rows(list), before);
}

// Selection by row, by name and by search text follow different rules: a name has to match whole,
// a search text may match inside a name. Both the returned value and Lobby_View are checked, as a
// failed selection must leave the earlier one in place.
TEST_F(LobbyListsView, SelectionsFollowTheRowsShown) {
    Fill_User_List(board.get(), 1);
    Apply_Users({{2001, "Ann", "127.0.0.11", 0, 0, 0, 0}, {2002, "ben", "127.0.0.12", 0, 0, 0, 0}});
    Fill_User_List(board.get(), 1);
    Control* ben = Row_Named(List(LOBBY_CTRL_USER_LIST), "ben");
    ASSERT_NE(ben, nullptr);
    EXPECT_EQ(Select_User_By_Control(ben->id), 1);
    EXPECT_EQ(Lobby_View.selectedId, 2002);
    EXPECT_EQ(Select_User_By_Control(9999), 0);
    EXPECT_EQ(Lobby_View.selectedId, 2002) << "a row not shown selects nothing";
    // "ANN" finds "Ann", so case does not count, but "an" finds nothing, because a part of a name
    // is not enough here.
    EXPECT_EQ(Find_Online_User_By_Name("ANN"), 1);
    EXPECT_EQ(Lobby_View.selectedId, 2001);
    EXPECT_EQ(Find_Online_User_By_Name("an"), 0);
    EXPECT_STREQ(Get_Online_User_Name(2002), "ben");
    // An account that is not listed gives null, so the result cannot be printed unchecked.
    EXPECT_EQ(Get_Online_User_Name(2003), nullptr);

    // The user list looks for the search text only for a user search, and
    // only then consumes it.
    std::snprintf(LobbySearchText, sizeof LobbySearchText, "en");
    Fill_User_List(board.get(), 1);
    EXPECT_EQ(Find_Checked_Item(List(LOBBY_CTRL_USER_LIST)), nullptr);
    EXPECT_STREQ(LobbySearchText, "en");
    // The same search text and the same forced fill now check ben and empty the text; the flag is
    // the one thing that changed.
    UserSearchFlag = 1;
    Fill_User_List(board.get(), 1);
    EXPECT_EQ(Lobby_Control_Text(Find_Checked_Item(List(LOBBY_CTRL_USER_LIST))),
              std::string("ben"));
    EXPECT_STREQ(LobbySearchText, "");

    // Game rows give their selection to selectedGameId and also copy the password, which a later
    // join can read without the row. Game 2 becomes id 502 with "pw2".
    Fill_Game_Room_List(board.get(), 1);
    Apply_Games(1, 3);
    Fill_Game_Room_List(board.get(), 1);
    Control* second = Row_Named(List(LOBBY_CTRL_TAB_LIST), "game 02");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Select_Game_By_Control(second->id), 1);
    EXPECT_EQ(Lobby_View.selectedGameId, 502);
    EXPECT_STREQ(Lobby_View.selectedGamePassword, "pw2");
}

// The guilds arrive as Gamma, beta, Alpha and must be shown in the opposite order. A plain byte
// comparison would put "beta" last, since capitals come before small letters in ASCII.
TEST_F(LobbyListsView, GuildListSortsNamesWithoutCaseAndFindsTheSearchedOne) {
    EXPECT_LT(Compare_Names("beta", "Gamma"), 0);
    EXPECT_EQ(Compare_Names("IRON hand", "iron HAND"), 0);
    EXPECT_GT(Compare_Names("b", "A"), 0);

    Fill_Guild_List(board.get(), 1);
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_GET_GUILDS, STATE_WAIT_MS));
    Apply_Guilds({{11, {"Gamma", ""}}, {12, {"beta", "0123456789"}}, {13, {"Alpha", "Sesame"}}});
    // The capitals show that the search ignores case as the sorting does. The text is set before
    // the fill because the fill is what reads it and then empties it.
    std::snprintf(LobbySearchText, sizeof LobbySearchText, "GAMMA");
    ASSERT_EQ(Fill_Guild_List(board.get(), 1), 1);
    Control* list = List(LOBBY_CTRL_TAB_LIST);
    EXPECT_EQ(Row_Texts(list), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(Find_Checked_Item(list), Row_Named(list, "Gamma"));
    EXPECT_STREQ(LobbySearchText, "") << "the fill consumes the search text";
    for (Control* row : Rows(list)) EXPECT_TRUE(Row_Colours_Are(row, LOBBY_COLOURS_SECOND));

    // Filled beforehand so that a call which writes nothing cannot pass. For guild 99 the buffer
    // still holds guild 12's password, and it has to come back empty.
    char password[LOBBY_PASSWORD_FIELD] = "junk";
    EXPECT_EQ(Get_Guild_Password(12, password), 1);
    EXPECT_STREQ(password, "0123456789");
    // The result is 1 for an unknown guild too, so a caller cannot tell it from a guild without a
    // password by the return value.
    EXPECT_EQ(Get_Guild_Password(99, password), 1);
    EXPECT_STREQ(password, "") << "an unknown guild has no password";
    EXPECT_EQ(Select_Guild_By_Control(Row_Named(list, "Alpha")->id), 1);
    EXPECT_EQ(Lobby_View.selectedId, 13);
    EXPECT_STREQ(Lobby_View.selectedGuildPassword, "Sesame");
}

// Twenty-four rows are more than the list can show at once, which the scrolling check at the end
// needs. The kept row is tested first, then the search row that takes its place.
TEST_F(LobbyListsView, RefillKeepsTheCheckedRowAndScrollsTheSearchedOneIntoView) {
    Fill_Game_Room_List(board.get(), 1);
    Apply_Games(1, 24, 5);
    ASSERT_EQ(Fill_Game_Room_List(board.get(), 0), 1);
    Control* list = List(LOBBY_CTRL_TAB_LIST);
    ASSERT_EQ(Rows(list).size(), 24u);
    Control* started = Row_Named(list, "game 05");
    EXPECT_NE(Picture_Of(list, started, ROW_PICTURE_STARTED), nullptr);
    // 4 is not a multiple of 5, so this game is not started; its players picture reads "1/4" from
    // the one player and four places that Apply_Games sets.
    Control* open = Row_Named(list, "game 04");
    Control* players = Picture_Of(list, open, ROW_PICTURE_PLAYERS);
    ASSERT_NE(players, nullptr);
    EXPECT_STREQ(Lobby_Control_Text(players), "1/4");

    // The row is checked before game 25 arrives and looked up again by name after the refill,
    // because the refill may have replaced the control.
    Lobby_Check_Row(Row_Named(list, "game 03"));
    Apply_Games(25, 1);
    ASSERT_EQ(Fill_Game_Room_List(board.get(), 0), 1);
    EXPECT_EQ(Rows(list).size(), 25u);
    EXPECT_EQ(Find_Checked_Item(list), Row_Named(list, "game 03"));

    // "me 22" matches only "game 22", and from the middle of the name. That row lies near the end
    // of the list, so it has to be scrolled into view.
    std::snprintf(LobbySearchText, sizeof LobbySearchText, "me 22");
    ASSERT_EQ(Fill_Game_Room_List(board.get(), 1), 1);
    Control* found = Row_Named(list, "game 22");
    EXPECT_EQ(Find_Checked_Item(list), found) << "the search row wins over the kept one";
    EXPECT_LE(found->Bottom(), list->Bottom());
    EXPECT_GE(found->Top(), list->Top());
    EXPECT_LT(Row_Named(list, "game 01")->Top(), list->Top()) << "the list scrolled down";
}

// An ignore list of two, the oldest pushed out by a third.
std::vector<std::pair<i32, std::string>> Ignored;

// The hooks are lambdas without captures, so the list they share lives at namespace level and has
// to be cleared here, or entries of an earlier test would remain.
void Install_Ignore_Stand_In() {
    Ignored.clear();
    Lobby_List_Hooks.isIgnored = [](i32 account, const char* name) {
        for (const auto& [a, n] : Ignored)
            if (a == account && n == name) return 1;
        return 0;
    };
    Lobby_List_Hooks.addIgnored = [](i32 account, const char* name, i32* evictedAccount,
                                     char* evicted) {
        Ignored.emplace_back(account, name);
        // The new user is added first, so the limit shows as a size of 3. The oldest is reported
        // through the out parameters before it is erased; with nobody pushed out they stay
        // untouched, and the caller must set them beforehand.
        if (Ignored.size() > 2) {
            *evictedAccount = Ignored.front().first;
            std::snprintf(evicted, LOBBY_USER_ID_FIELD, "%s", Ignored.front().second.c_str());
            Ignored.erase(Ignored.begin());
        }
        return 1;
    };
    // Account and name both have to match, as in isIgnored; a pair that is not in the list removes
    // nothing.
    Lobby_List_Hooks.removeIgnored = [](i32 account, const char* name) {
        std::erase(Ignored, std::make_pair(account, std::string(name)));
    };
}

// Sends the press and the release to the row's parent, two pixels inside the row's corner, so the
// list has to find the row by position. The row is read again for the release and must therefore
// outlive the press.
void Right_Click(Control* row) {
    for (i32 kind : {IK_RIGHT_DOWN, IK_RIGHT_UP}) {
        InputEvent e;
        e.kind = kind;
        e.x = static_cast<i16>(row->Left() + 2);
        e.y = static_cast<i16>(row->Top() + 2);
        row->parent->HandleEvent(&e, CODE_PASS);
    }
}

TEST_F(LobbyListsView, RightClickTogglesIgnoredUsersAndThePushedOutRowTurnsNormal) {
    Install_Ignore_Stand_In();
    Fill_User_List(board.get(), 1);
    Apply_Users({{2001, "ann", "127.0.0.11", 0, 0, 0, 0},
                 {2002, "ben", "127.0.0.12", 0, 0, 0, 0},
                 {2003, "cid", "127.0.0.13", 0, 0, 0, 0}});
    Ignored = {{2002, "ben"}};
    Fill_User_List(board.get(), 1);
    Control* list = List(LOBBY_CTRL_USER_LIST);
    EXPECT_TRUE(Row_Colours_Are(Row_Named(list, "ben"), LOBBY_COLOURS_SECOND));
    EXPECT_TRUE(Row_Colours_Are(Row_Named(list, "ann"), LOBBY_COLOURS_NORMAL));

    Right_Click(Row_Named(list, "ann"));
    EXPECT_TRUE(Row_Colours_Are(Row_Named(list, "ann"), LOBBY_COLOURS_SECOND));
    // The list held ben and ann; cid makes three, so ben goes. Two rows must change colour on this
    // one click.
    Right_Click(Row_Named(list, "cid"));
    EXPECT_TRUE(Row_Colours_Are(Row_Named(list, "cid"), LOBBY_COLOURS_SECOND));
    EXPECT_TRUE(Row_Colours_Are(Row_Named(list, "ben"), LOBBY_COLOURS_NORMAL))
        << "ben was pushed out of the list";
    EXPECT_EQ(Ignored.size(), 2u);

    Right_Click(Row_Named(list, "ann"));
    EXPECT_TRUE(Row_Colours_Are(Row_Named(list, "ann"), LOBBY_COLOURS_NORMAL));
    EXPECT_EQ(Ignored, (std::vector<std::pair<i32, std::string>>{{2003, "cid"}}));
    // Account 2003 is shown, but under the name "cid", so the other name matches no row and
    // nothing is unmarked.
    EXPECT_EQ(Unmark_Ignored_User_Row(board.get(), 2003, "someone else"), 0);
}

// The player is alice in all the cases, so the master column decides whether she is the master or
// a plain member. A button that may not act has to leave the window open.
TEST_F(LobbyListsView, GuildButtonsPostOnlyWhatTheMembersMayDo) {
    struct Case {
        const char* what;
        i32 guild;
        const char* master;
        const char* selected;
        i32 members;
        u16 button;
        bool posts;
    };
    // The leave button depends on the selected member. On herself alice leaves, but as master only
    // when she is alone, so 3 members refuse and 1 allows. On another member it acts as an
    // expulsion, which only the master may do. "ALICE" shows that the names are compared without
    // case.
    const Case cases[] = {
        {"master of three leaves himself", 301, "alice", "alice", 3, LOBBY_BTN_GUILD_LEAVE, false},
        {"master alone leaves", 301, "alice", "ALICE", 1, LOBBY_BTN_GUILD_LEAVE, true},
        {"master expels by leave", 301, "alice", "bob", 3, LOBBY_BTN_GUILD_LEAVE, true},
        {"master expels", 301, "alice", "bob", 3, LOBBY_BTN_GUILD_EXPEL, true},
        {"master expels himself", 301, "alice", "alice", 3, LOBBY_BTN_GUILD_EXPEL, false},
        {"member leaves", 301, "dave", "alice", 3, LOBBY_BTN_GUILD_LEAVE, true},
        {"member expels another by leave", 301, "dave", "bob", 3, LOBBY_BTN_GUILD_LEAVE, false},
        {"member expels", 301, "dave", "bob", 3, LOBBY_BTN_GUILD_EXPEL, false},
        {"nobody selected", 301, "alice", "", 3, LOBBY_BTN_GUILD_LEAVE, false},
        {"no guild", 0, "alice", "bob", 3, LOBBY_BTN_GUILD_EXPEL, false},
        {"guild screen", 301, "", "", 0, LOBBY_BTN_GUILD_INFO, true},
        {"guild screen without guild", 0, "", "", 0, LOBBY_BTN_GUILD_INFO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A button that posts closes the window, so each case starts from a reopened one;
        // otherwise a closing left from the case before would count for this one.
        Reopen();
        Lobby_SetCurrentGuild(c.guild);
        std::snprintf(Lobby_View.shownMaster, sizeof Lobby_View.shownMaster, "%s", c.master);
        std::snprintf(Lobby_View.selectedMember, sizeof Lobby_View.selectedMember, "%s",
                      c.selected);
        Lobby_View.shownMemberCount = c.members;
        Click(Find(c.button));
        EXPECT_EQ(Closed_With(c.button), c.posts);
    }
}

// The button takes its target from the checked row when it gets CODE_DESELECTED and resets it to
// -1 on CODE_ACTIVATED. The double-click sets target and button state together, so the two cannot
// disagree.
TEST_F(LobbyListsView, WhisperButtonTakesTheCheckedUserAndADoubleClickSwitchesItOn) {
    Fill_User_List(board.get(), 1);
    Apply_Users({{2001, "ann", "127.0.0.11", 0, 0, 0, 0}, {2002, "ben", "127.0.0.12", 0, 0, 0, 0}});
    Fill_User_List(board.get(), 1);
    Control* list = List(LOBBY_CTRL_USER_LIST);
    Lobby_Check_Row(Row_Named(list, "ben"));
    Click(Find(LOBBY_BTN_WHISPER), CODE_DESELECTED);
    EXPECT_EQ(WhisperTarget, 2002);
    Click(Find(LOBBY_BTN_WHISPER), CODE_ACTIVATED);
    EXPECT_EQ(WhisperTarget, -1);

    Control* ann = Row_Named(list, "ann");
    Lobby_Check_Row(ann);
    ann->callback(nullptr, ann, CODE_DOUBLE_PRESS);
    EXPECT_EQ(WhisperTarget, 2001);
    EXPECT_EQ(static_cast<StateButton*>(Find(LOBBY_BTN_WHISPER))->stateIndex, 3);
}

// A board without children stands for a window whose lists are not there. The fills are forced, so
// their 0 comes from the missing control and not from an unchanged cache.
TEST_F(LobbyListsView, FillsWithoutTheirControlsChangeNothing) {
    std::unique_ptr<Control> bare(liststest::Box(0, 0, 0, 100, 100).CreateControl(0));
    for (auto fill : {Fill_User_List, Fill_Game_Room_List, Fill_Channel_List, Fill_Guild_List})
        EXPECT_EQ(fill(bare.get(), 1), 0);
    EXPECT_EQ(Fill_User_List(nullptr, 1), 0);
    EXPECT_EQ(Show_Create_Channel_Pane(bare.get()), 0);
    EXPECT_EQ(Update_Channel_Title(bare.get(), 1), 0);
    EXPECT_EQ(Unmark_Ignored_User_Row(bare.get(), 1, "ann"), 0);
}

}  // namespace

namespace {

// A map folder of the length the case sets, holding one map.
std::string Long_Folder;

// Replaces the map listing with three fixed rows: a folder, another file and a map. The whole hook
// struct is saved and put back, since it is global and outlives the test.
class LobbyListsGamePane : public LobbyListsView {
  protected:
    void SetUp() override {
        LobbyListsView::SetUp();
        saved = Connect_Front_Hooks;
        // The pointer leads into Long_Folder's own buffer, so the test has to set the folder
        // before it opens the pane and leave it alone while the pane reads it.
        Connect_Front_Hooks.mapFolder = [] { return Long_Folder.data(); };
        Connect_Front_Hooks.mapListScan = [] { return 1; };
        Connect_Front_Hooks.mapListCount = [] { return 3; };
        Connect_Front_Hooks.mapListGet = [](i32 i) {
            static const char* const names[] = {"[Directory Up]", "NOTES.TXT", "DEMO.MAP"};
            return names[i];
        };
        // The names are static strings, so there is nothing to free.
        Connect_Front_Hooks.mapListFree = nullptr;
    }
    void TearDown() override {
        Connect_Front_Hooks = saved;
        LobbyListsView::TearDown();
    }
    ConnectFrontHooks saved;
};

// The map path is the folder, a backslash and the map's name: 256
// characters at most, a longer one posts nothing.
TEST_F(LobbyListsGamePane, MapPathsAboveTheLimitAreRefused) {
    // The backslash and "DEMO.MAP" add 9 characters: 247 + 9 = 256 just fits, 248 + 9 = 257 does
    // not.
    for (auto [folderLength, posts] : {std::pair<size_t, bool>{247, true}, {248, false}}) {
        SCOPED_TRACE(folderLength);
        Reopen();
        Long_Folder = std::string(folderLength, 'f');
        ASSERT_EQ(Show_Create_Game_Pane(board.get()), 1);
        Control* checked = Find_Checked_Item(List(LOBBY_CTRL_TAB_LIST));
        ASSERT_NE(checked, nullptr);
        EXPECT_STREQ(Lobby_Control_Text(checked), "DEMO.MAP")
            << "neither a folder row nor another file is checked first";
        Click(Find(LOBBY_BTN_HOST_GAME));
        EXPECT_EQ(Closed_With(LOBBY_BTN_HOST_GAME), posts);
        // A refused path leaves gameMapPath empty, not cut short, so no wrong map can be read from
        // it.
        EXPECT_EQ(std::strlen(Lobby_View.gameMapPath), posts ? folderLength + 9 : 0u);
    }
    // A folder row checked: nothing.
    Reopen();
    // The folder is short this time, so the length cannot be what refuses the click.
    Long_Folder = "Map";
    Show_Create_Game_Pane(board.get());
    Lobby_Check_Row(Row_Named(List(LOBBY_CTRL_TAB_LIST), "[Directory Up]"));
    Click(Find(LOBBY_BTN_HOST_GAME));
    EXPECT_FALSE(Closed_With(LOBBY_BTN_HOST_GAME));
}

// Both buttons share one callback, which tells them apart by id. The user button is pressed first
// so that the tab button has a flag of 1 to clear.
TEST_F(LobbyListsView, SearchButtonsSetTheUserSearchAndPostTheirId) {
    ControlDesc kids[2] = {
        liststest::Button(LOBBY_BTN_USER_SEARCH, CT_PUSH_BUTTON, 0, On_Search_Button),
        liststest::Button(LOBBY_BTN_TAB_SEARCH, CT_PUSH_BUTTON, 70, On_Search_Button)};
    std::unique_ptr<Control> bar(liststest::Box(0, 0, 0, 200, 20, kids, 2).CreateControl(0));
    Control* user = bar->FindChildById(LOBBY_BTN_USER_SEARCH);
    user->callback(nullptr, user, CODE_ACTIVATED);
    EXPECT_EQ(UserSearchFlag, 1);
    EXPECT_EQ(bar->result, LOBBY_BTN_USER_SEARCH);
    Control* tab = bar->FindChildById(LOBBY_BTN_TAB_SEARCH);
    tab->callback(nullptr, tab, CODE_ACTIVATED);
    EXPECT_EQ(UserSearchFlag, 0);
    EXPECT_EQ(bar->result, LOBBY_BTN_TAB_SEARCH);
}

}  // namespace

namespace {

// The log the hooks write to, at namespace level because they capture nothing.
std::vector<std::string> Pane_Calls;

TEST_F(LobbyListsView, ThePaneButtonSwapsTheChatAndTheRankingView) {
    Pane_Calls.clear();
    Lobby_List_Hooks.focusChatInput = [] { Pane_Calls.push_back("focus"); };
    Lobby_List_Hooks.fillRanking = [](i32 force) {
        Pane_Calls.push_back("ranking " + std::to_string(force));
        return 1;
    };
    Control* chat = Find(LOBBY_CTRL_CHAT_PANE);
    Control* ranking = Find(LOBBY_CTRL_SECOND_PANE);
    // The starting state is set by hand so that the first click has a known direction.
    Lobby_View.activePane = 0;
    chat->shown = 1;
    ranking->shown = 0;

    Click(Find(LOBBY_BTN_SWITCH_PANE));
    EXPECT_EQ(Lobby_View.activePane, 1);
    EXPECT_EQ(chat->shown, 0);
    EXPECT_EQ(ranking->shown, 1);
    Click(Find(LOBBY_BTN_SWITCH_PANE));
    EXPECT_EQ(Lobby_View.activePane, 0);
    EXPECT_EQ(chat->shown, 1);
    EXPECT_EQ(ranking->shown, 0);
    // The ranking is filled, forced, when its view opens, and the chat input gets the focus when
    // the chat returns. One entry for each click also shows that neither hook runs on the wrong
    // switch.
    EXPECT_EQ(Pane_Calls, (std::vector<std::string>{"ranking 1", "focus"}));
    EXPECT_FALSE(board->state == STATE_CLOSED) << "the switch stays in the window";
}

}  // namespace
