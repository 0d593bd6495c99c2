// The ranking view in a stand-in for the lobby window's lower area, against
// the test lobby's ladders: the page's rows and range label, paging, the
// criteria and ladders, the jumps and the search line.
#include "online/ranking/ranking_view.h"

#include <climits>

#include "core/defs/le_bytes.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "tests/online/search_fixture.h"
#include "tests/support/state_wait.h"
#include "ui/edit/edit_box.h"
#include "ui/lists/tree_helpers.h"

namespace {

using searchtest::SearchFixture;

constexpr u16 ID_STAND_IN_RANKING_PANE = 1201;
// Serves both as the value of activePane and as the index into paneControls, so the two must stay
// the same number.
constexpr i32 LOBBY_PANE_RANKING = 1;

// The rate is wins over all games, cut and not rounded: 2 of 3 gives 66, and 50 of 150 gives 33.
// With 5 and -5 the sum is 0, and the function returns 0 instead of dividing. INT_MAX and -INT_MAX
// + 1 add up to 1, so the percentage would be far beyond an i32 and is 0 as well.
TEST(RankingWinRate, EachStepInSinglePrecisionTruncatedTowardZero) {
    struct Case {
        i64 wins, losses, draws;
        i32 rate;
    } cases[] = {
        {0, 0, 0, 0},
        {2, 1, 0, 66},
        {1, 2, 0, 33},
        // 53/100 in single precision times 100 lies just below 53.
        {53, 47, 0, 52},
        // In double precision 29/100 x 100 lies below 29 and would give 28.
        {29, 71, 0, 29},
        {1, 0, 0, 100},
        {50, 50, 50, 33},
        {65535, 65535, 65535, 33},
        // Guild counts are signed: no games in all is no rate, and a share
        // beyond the integers is none either.
        {5, -5, 0, 0},
        {INT_MAX, -INT_MAX + 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ranking_Win_Rate(c.wins, c.losses, c.draws), c.rate)
            << c.wins << "/" << c.losses << "/" << c.draws;
}

class RankingView : public SearchFixture {
  protected:
    // A board standing in for the lobby window, its ranking pane shown.
    void Open_Stand_In_Lobby() {
        pane = uitest::Desc(ID_STAND_IN_RANKING_PANE, CT_CONTAINER, 0, 180, 800, 296);
        pane.callback = nullptr;
        root = uitest::Box_Of(0, 0, 0, 800, 600, &pane, 1);
        root.callback = nullptr;
        ASSERT_NE(Init_Menu_Board(&root, nullptr, nullptr), nullptr);
        // The view finds its place through these three values. They are set after Init_Menu_Board
        // because the pane's control exists only once the board is built.
        Lobby_View.lobbyOpen = 1;
        Lobby_View.activePane = LOBBY_PANE_RANKING;
        Lobby_View.paneControls[LOBBY_PANE_RANKING] =
            FindCtrl(Main_Board(), ID_STAND_IN_RANKING_PANE);
    }
    void Show_View() {
        Open_Stand_In_Lobby();
        ASSERT_EQ(Fill_Ranking_List(0), 1);
        ASSERT_NE(FindCtrl(Main_Board(), ID_RANKING_VIEW), nullptr);
    }
    // Looks the control up afresh on every call, so no test holds a pointer across a rebuild of
    // the view.
    static Control* Ctrl(u16 id) { return FindCtrl(Main_Board(), id); }
    // Row r as the list on the screen shows it: after the list's frame and
    // its eight headers, eight cells a row.
    static std::vector<std::string> Shown_Row(i32 r) {
        std::vector<std::string> cells;
        Control* list = Ctrl(ID_RANKING_LIST);
        if (list == nullptr) return cells;
        Control* c = list->FirstChild();
        // For row 2 this skips 1 + 8 + 16 = 25 controls. If the list ends early the loops stop,
        // and the row comes back short or empty.
        for (i32 skip = 0; c && skip < 1 + RANKING_CELLS + r * RANKING_CELLS; ++skip) c = c->next;
        for (i32 k = 0; c && k < RANKING_CELLS; ++k, c = c->next) cells.push_back(Text_Of(c));
        return cells;
    }
    static std::string Shown_Cell(i32 r, i32 cell) {
        const auto row = Shown_Row(r);
        return row.size() == RANKING_CELLS ? row[static_cast<size_t>(cell)] : "<none>";
    }
    static std::string Range() { return Text_Of(Ctrl(ID_RANKING_RANGE)); }
    // The ranks the last page request of the type asked for.
    std::pair<i32, i32> Last_Page_Asked(u8 type) {
        const auto frames = Received_Of(type);
        // {-1, -1} stands for no request at all. Otherwise the first and last rank follow the
        // 7-byte header at 7 and 11.
        if (frames.empty()) return {-1, -1};
        const auto& f = frames.back();
        return {Peek_I32(f.data() + 7), Peek_I32(f.data() + 11)};
    }
    // Types the text on the view's search line (a click opens its box) and
    // presses Enter.
    static i32 Enter_Search(const char* text) {
        auto* line = static_cast<EditControl*>(Ctrl(ID_RANKING_SEARCH));
        // The click goes to the middle of the line, so it lands inside wherever the view places
        // it.
        InputEvent e = uitest::Event(IK_LEFT_DOWN, (line->Left() + line->Right()) / 2,
                                     (line->Top() + line->Bottom()) / 2);
        line->callback(&e, line, CODE_PASS);
        // Returns -1 if the click opened no box, which sets that apart from the callback's own
        // results, 1 and 0 in the tests below.
        if (line->editBox == nullptr) return -1;
        line->editBox->SetText(text);
        InputEvent enter;
        enter.kind = IK_KEY;
        enter.key = 28;
        return line->callback(&enter, line, CODE_PASS);
    }
    // Adds players at the foot of the player ladder up to count in all.
    void Fill_Player_Ladder(i32 count) {
        lobby.Configure([count](testlobby::World& w, testlobby::Behaviour&) {
            // The index carries on from the players already there, so ranks stay without gaps:
            // index 39 becomes "extra39" with rank 40 and 61 points. The points fall with the
            // rank, but count must not exceed 101, since 100 - i would then wrap around in the
            // u16.
            for (i32 i = static_cast<i32>(w.users.size()); i < count; ++i) {
                testlobby::User u;
                u.account = 5000 + i;
                u.id = "extra" + std::to_string(i);
                u.points = static_cast<u16>(100 - i);
                u.rank = i + 1;
                w.users.push_back(u);
            }
        });
    }

    // Members and not locals, so the descriptions outlive Open_Stand_In_Lobby, which passes their
    // addresses on.
    ControlDesc pane, root;
};

TEST_F(RankingView, WinRatesOnBothLadders) {
    LogInWithLists();
    Show_View();
    EXPECT_EQ(Range(), "1~10");
    const char* rates[] = {"0 %", "66 %", "33 %", "52 %", "29 %"};
    // The field's first five players stand below the default world's five.
    for (i32 r = 0; r < 5; ++r) {
        EXPECT_EQ(Shown_Cell(5 + r, CELL_RATE), rates[r]) << r;
        // The same text is expected in the row table and on the screen, so a difference between
        // the two shows here.
        EXPECT_STREQ(RankingRows[5 + r][CELL_RATE], rates[r]);
    }
    // Row 8 is rank 9, whose 53 wins in 100 games give 52 % for the reason shown in the rate test.
    // For alice below, 15 of 19 is 78.9 and is cut to 78 %.
    EXPECT_EQ(Shown_Row(8),
              (std::vector<std::string>{"9", "fiftytwo", "", "53", "47", "0", "52 %", "760"}));
    EXPECT_EQ(Shown_Row(0), (std::vector<std::string>{"1", "alice", "Iron Hand", "15", "3", "1",
                                                      "78 %", "1500"}));

    Click(ID_RANKING_GUILDS);
    EXPECT_EQ(RankingTab, RANKING_TAB_GUILDS);
    EXPECT_EQ(Last_Page_Asked(LOBBY_MSG_GUILD_LADDER_PAGE_0), std::make_pair(1, 10));
    const char* guildRates[] = {"66 %", "33 %", "52 %", "29 %", "0 %"};
    // On the guild ladder the field's rows with these rates begin at row 4, rank 5.
    for (i32 r = 0; r < 5; ++r) EXPECT_EQ(Shown_Cell(4 + r, CELL_RATE), guildRates[r]) << r;
    EXPECT_EQ(Shown_Row(4),
              (std::vector<std::string>{"5", "Grey Lantern", "GL", "2", "1", "0", "66 %", "970"}));
}

TEST_F(RankingView, CriteriaAndLaddersAskTheirOwnPagesAndKeepTheirRadios) {
    LogInWithLists();
    // The order matters, because criterion and ladder are remembered separately. Choosing guilds
    // after criterion 2 asks for guild page 2, and criterion 0 after that stays on the guilds. Run
    // in another order, the same buttons would ask for other pages.
    struct Case {
        u16 control;
        u8 asked;
    } cases[] = {
        {ID_RANKING_KIND_1, LOBBY_MSG_LADDER_PAGE_1},
        {ID_RANKING_KIND_2, LOBBY_MSG_LADDER_PAGE_2},
        {ID_RANKING_GUILDS, LOBBY_MSG_GUILD_LADDER_PAGE_2},
        {ID_RANKING_KIND_0, LOBBY_MSG_GUILD_LADDER_PAGE_0},
        {ID_RANKING_PLAYERS, LOBBY_MSG_LADDER_PAGE_0},
    };
    Show_View();
    for (const Case& c : cases) {
        const int before = lobby.ReceivedCount(c.asked);
        Click(c.control);
        // Exactly one more request, so a click neither fetches twice nor is answered from rows
        // already held.
        EXPECT_EQ(lobby.ReceivedCount(c.asked), before + 1) << c.control;
    }
    // A view built again shows the state values' choices.
    RankingKind = 2;
    RankingTab = RANKING_TAB_GUILDS;
    ASSERT_EQ(Fill_Ranking_List(0), 1);
    EXPECT_EQ(Find_Checked_Item(Ctrl(ID_RANKING_KINDS))->id, ID_RANKING_KIND_2);
    EXPECT_EQ(Find_Checked_Item(Ctrl(ID_RANKING_LADDERS))->id, ID_RANKING_GUILDS);
}

TEST_F(RankingView, PagingKeepsTheFirstRankInRangeAndAsksForTheNextTen) {
    LogInWithLists();
    Show_View();
    // The buttons move by ten and are held within 1 and RANKING_LAST_FIRST_RANK: from 5 back gives
    // -5 and becomes 1, and from 999985 on gives 999995 and becomes 999991. A button that can't
    // move, as in the first case, still asks for its page.
    struct Case {
        i32 from;
        u16 control;
        i32 moved;  // the first rank after the button, before the answer
        std::pair<i32, i32> asked;
    } cases[] = {
        {1, ID_RANKING_PREVIOUS, 1, {1, 10}},
        {5, ID_RANKING_PREVIOUS, 1, {1, 10}},
        {21, ID_RANKING_PREVIOUS, 11, {11, 20}},
        {11, ID_RANKING_NEXT, 21, {21, 30}},
        {999985, ID_RANKING_NEXT, RANKING_LAST_FIRST_RANK, {999991, 1000000}},
        {999991, ID_RANKING_NEXT, RANKING_LAST_FIRST_RANK, {999991, 1000000}},
        {123, ID_RANKING_TOP, 1, {1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // Set directly, without a fetch, so the button starts from this rank while the screen
        // still shows another page.
        RankingFirstRank = c.from;
        Click(c.control);
        EXPECT_EQ(Last_Page_Asked(LOBBY_MSG_LADDER_PAGE_0), c.asked);
        // Pages past the ladder's end are refused and leave the rank moved.
        if (c.moved > 30) EXPECT_EQ(RankingFirstRank, c.moved);
    }
}

TEST_F(RankingView, AShortPageFillsItsRowsAndEmptiesTheRest) {
    // Done before the login and before the view asks for a page, so that every page comes from a
    // ladder of 40. Starting at 37, it has records for four rows, 37 to 40.
    Fill_Player_Ladder(40);
    LogInWithLists();
    Show_View();
    RankingFirstRank = 37;
    ASSERT_EQ(Fill_Ranking_List(1), 1);
    EXPECT_EQ(RankingFirstRank, 37);
    for (i32 r = 0; r < 4; ++r) EXPECT_EQ(Shown_Cell(r, CELL_RANK), std::to_string(37 + r));
    EXPECT_EQ(Shown_Cell(3, CELL_NAME), "extra39");
    for (i32 r = 4; r < RANKING_ROWS; ++r)
        EXPECT_EQ(Shown_Row(r), std::vector<std::string>(RANKING_CELLS, "")) << r;
    EXPECT_EQ(Range(), "37~46") << "the label counts ten ranks whatever the rows";
}

TEST_F(RankingView, AnAnswerWithoutRecordsStartsAgainAtRankOne) {
    LogInWithLists();
    Show_View();
    RankingFirstRank = 21;
    lobby.SetDropAnswers(true);
    const int before = lobby.ReceivedCount(LOBBY_MSG_LADDER_PAGE_0);
    // The lobby's own answers are dropped, so this thread supplies one. It waits for the request
    // to arrive before it pushes, and its page runs from 21 to 20, which means no records. The
    // count is taken before the thread starts so that the view's earlier page isn't mistaken for
    // the new request.
    std::thread answer([&] {
        if (!lobby.WaitReceived(LOBBY_MSG_LADDER_PAGE_0, STATE_WAIT_MS, nullptr, before + 1))
            return;
        ByteWriter w;
        w.i32(21).i32(20);
        lobby.Push(testlobby::Frame(LOBBY_ANS_LADDER_PAGE, w));
    });
    const i32 filled = Fill_Ranking_List(1);
    // Joined before the assertion, because a failing ASSERT returns from the test, and destroying
    // a thread that is still joinable ends the program.
    answer.join();
    ASSERT_EQ(filled, 1);
    EXPECT_EQ(RankingFirstRank, 1);
    for (i32 r = 0; r < RANKING_ROWS; ++r)
        EXPECT_EQ(Shown_Row(r), std::vector<std::string>(RANKING_CELLS, "")) << r;
    EXPECT_EQ(Range(), "1~10");
}

TEST_F(RankingView, ARefusedOrUnansweredPageLeavesRowsAndLabel) {
    LogInWithLists();
    Show_View();
    const auto first = Shown_Row(0);
    ASSERT_EQ(first[CELL_NAME], "alice");
    // Both ways to fail are tried: an answer that the rank is past the ladder's end, and no answer
    // at all. RankingFirstRank keeps 51 while rows and label still show ranks 1 to 10, so after a
    // failure the variable and the screen disagree.
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silence" : "answer 147");
        lobby.SetDropAnswers(silent);
        RankingFirstRank = 51;
        EXPECT_EQ(Fill_Ranking_List(1), 0);
        EXPECT_EQ(RankingFirstRank, 51);
        EXPECT_EQ(Shown_Row(0), first);
        EXPECT_STREQ(RankingRows[0][CELL_NAME], "alice");
        EXPECT_EQ(Range(), "1~10");
    }
}

TEST_F(RankingView, AFirstRankOfZeroAsksForZeroToNine) {
    LogInWithLists();
    Show_View();
    // The lower limit of 1 belongs to the buttons. Fill_Ranking_List itself asks for whatever rank
    // is set, from first to first + 9.
    RankingFirstRank = 0;
    Fill_Ranking_List(1);
    EXPECT_EQ(Last_Page_Asked(LOBBY_MSG_LADDER_PAGE_0), std::make_pair(0, 9));
}

TEST_F(RankingView, WithoutTheRankingPaneOnlyThePageIsFetched) {
    LogInWithLists();
    Open_Stand_In_Lobby();
    // With another pane active there is no place to build the view. The page is still fetched into
    // RankingRows and the call returns 1, so success doesn't mean that the view's controls exist.
    Lobby_View.activePane = 0;
    RankingFirstRank = 4;
    EXPECT_EQ(Fill_Ranking_List(0), 1);
    EXPECT_EQ(Ctrl(ID_RANKING_VIEW), nullptr) << "the chat area stays as it is";
    EXPECT_STREQ(RankingRows[0][CELL_NAME], "carol");
}

TEST_F(RankingView, TheRankingButtonBuildsTheWholeView) {
    LogInWithLists();
    Open_Stand_In_Lobby();
    Install_Ranking_View();
    ASSERT_NE(Lobby_List_Hooks.fillRanking, nullptr);
    EXPECT_EQ(Lobby_List_Hooks.fillRanking(1), 1);
    // The hooks are global and would otherwise stay installed for later tests. They are cleared
    // only after the call that goes through them.
    Lobby_List_Hooks = LobbyListHooks{};
    EXPECT_NE(Ctrl(ID_RANKING_VIEW), nullptr);
    EXPECT_EQ(Range(), "1~10");
    EXPECT_EQ(Shown_Cell(0, CELL_NAME), "alice");
    // Closed, the window's pane is no longer the view's.
    Lobby_View.lobbyOpen = 0;
    EXPECT_EQ(Ranking_View_Container(), nullptr);
}

class RankingJumps : public RankingView {
  protected:
    void SetUp() override {
        // The base class goes first because the change to the lobby's world below builds on its
        // set-up.
        RankingView::SetUp();
        // Carol of the first channel is in the third guild of the ladder.
        lobby.Configure(
            [](testlobby::World& w, testlobby::Behaviour&) { w.FindUser("carol")->guild = 311; });
    }
};

TEST_F(RankingJumps, OwnPositionOnThePlayerLadderAsksWithTheLoginId) {
    LogInWithLists("carol", "singer3");
    // Cleared so that the jump to rank 4 must come from a fresh record and not from one already
    // held.
    Online_Records.localRanking.rank = 0;
    Show_View();
    RankingFirstRank = 21;
    const int before = lobby.ReceivedCount(LOBBY_MSG_LADDER_RECORD);
    Click(ID_RANKING_OWN);
    testlobby::Bytes asked;
    // Waits for one more than were counted before the click, so an earlier record request can't
    // satisfy it. The name follows a one-byte field at 7 and so starts at 8.
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_LADDER_RECORD, STATE_WAIT_MS, &asked, before + 1));
    EXPECT_STREQ(reinterpret_cast<const char*>(asked.data() + 8), "carol");
    EXPECT_EQ(RankingFirstRank, 4);
    EXPECT_EQ(Shown_Cell(0, CELL_NAME), "carol");
    EXPECT_EQ(Lobby_View.selectedId, 1003) << "the own entry becomes the selection";
}

TEST_F(RankingJumps, OwnPositionMissingFromTheUserListOnlyRebuilds) {
    LogInWithLists("carol", "singer3");
    Show_View();
    // The id now names nobody in the user list, so no rank can be looked up. The button asks for
    // the page at 21 again and leaves the first rank alone.
    std::snprintf(LoginUserId, sizeof LoginUserId, "ghost");
    RankingFirstRank = 21;
    const int before = lobby.ReceivedCount(LOBBY_MSG_LADDER_RECORD);
    const int pages = lobby.ReceivedCount(LOBBY_MSG_LADDER_PAGE_0);
    Click(ID_RANKING_OWN);
    EXPECT_EQ(RankingFirstRank, 21);
    EXPECT_EQ(Shown_Cell(0, CELL_RANK), "21");
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_LADDER_PAGE_0), pages + 1);
    EXPECT_EQ(Received_Of(LOBBY_MSG_LADDER_RECORD).size(), static_cast<size_t>(before + 1))
        << "only the check's own request";
}

TEST_F(RankingJumps, OwnPositionOnTheGuildLadderAndAFailedUserInformation) {
    LogInWithLists("carol", "singer3");
    // Chosen before the view is built, so the button looks for the user's guild and not the user.
    // Carol's guild stands third, and the page then starts at rank 3.
    RankingTab = RANKING_TAB_GUILDS;
    Show_View();
    RankingFirstRank = 11;
    Click(ID_RANKING_OWN);
    EXPECT_EQ(RankingFirstRank, 3);
    EXPECT_EQ(Shown_Cell(0, CELL_NAME), "Ember Court");

    // The service no longer knows the account: the first rank stays.
    lobby.Configure([](testlobby::World& w, testlobby::Behaviour&) {
        // Removes the user in the lobby only, so the client's own list can still hold her when the
        // button is pressed. The failed request leaves rank 11, and the list is still rebuilt from
        // there.
        std::erase_if(w.users, [](const testlobby::User& u) { return u.id == "carol"; });
    });
    RankingFirstRank = 11;
    Click(ID_RANKING_OWN);
    EXPECT_EQ(RankingFirstRank, 11);
    EXPECT_EQ(Shown_Cell(0, CELL_RANK), "11");
}

TEST_F(RankingJumps, SearchLineFindsAPlayersOrAGuildsRankAndKeepsTheOwnRecord) {
    LogInWithLists("carol", "singer3");
    ASSERT_EQ(Online_SendRequest2(0, "carol"), 1);
    // A copy taken after carol's own record was loaded. A search also asks for a player's record,
    // and the comparison below shows that bob's answer doesn't replace the user's own record or
    // guild.
    const RankingRecord own = Online_Records.localRanking;
    const i32 guild = Lobby_GetValue7();
    Show_View();

    EXPECT_EQ(Enter_Search("bob"), 1);
    EXPECT_EQ(RankingFirstRank, 2);
    EXPECT_STREQ(RankingSearchName, "bob");
    EXPECT_EQ(Text_Of(Ctrl(ID_RANKING_SEARCH)), "") << "the line is cleared";
    EXPECT_EQ(Shown_Cell(0, CELL_NAME), "bob");
    EXPECT_EQ(std::memcmp(&Online_Records.localRanking, &own, sizeof own), 0);
    EXPECT_EQ(Lobby_GetValue7(), guild);

    // The same search line now looks for guilds, as the ladder shown decides what a name means.
    // The text found is kept in a separate variable for each ladder.
    Click(ID_RANKING_GUILDS);
    EXPECT_EQ(Enter_Search("Red Fen"), 1);
    EXPECT_EQ(RankingFirstRank, 7);
    EXPECT_STREQ(GuildRankingSearchText, "Red Fen");
    EXPECT_EQ(Shown_Cell(0, CELL_NAME), "Red Fen");
    EXPECT_EQ(Lobby_GetValue7(), guild);
}

TEST_F(RankingJumps, AFailedSearchChangesNothingElse) {
    LogInWithLists("carol", "singer3");
    Show_View();
    RankingFirstRank = 11;
    // Fetched while the lobby still answers, so the screen really shows 11 to 20 before the search
    // fails. Otherwise the checks after it would compare with the first page.
    ASSERT_EQ(Fill_Ranking_List(1), 1);
    lobby.SetDropAnswers(true);
    EXPECT_EQ(Enter_Search("bob"), 0);
    EXPECT_EQ(RankingFirstRank, 11);
    EXPECT_EQ(Shown_Cell(0, CELL_RANK), "11");
    EXPECT_EQ(Range(), "11~20");
}

TEST_F(RankingJumps, AnEmptySearchLineDoesNothing) {
    LogInWithLists("carol", "singer3");
    Show_View();
    const int before = lobby.ReceivedCount(LOBBY_MSG_LADDER_RECORD);
    // Returns 1 like a successful search, so the result alone doesn't show that a request was
    // made. The unchanged request count does.
    EXPECT_EQ(Enter_Search(""), 1);
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_LADDER_RECORD), before);
    EXPECT_EQ(RankingFirstRank, 1);
}

}  // namespace
